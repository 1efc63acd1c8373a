#pragma once
// Turns the texts of a view tree into the strings that are shown, for one environment:
// localizable keys are looked up in `<language>.lproj/Localizable.strings` of the bundle (the
// full locale first, then its language and script such as "zh-Hans", then its language, then
// the bundle's development region) and shown as
// written without an entry; interpolated values replace "%@" in order, or "%1$@"-style
// positions in a translation (one that would come to more than `kFormattedTextLimit` bytes is
// taken for a broken entry, and the key shows as written); verbatim texts are never looked up;
// times use the locale's short time style in the environment's time zone. The localization chosen
// that way also decides the layout direction when the environment forces none. String tables are
// read once per resolver, on the first key it looks up; the time formatter of a locale and zone is
// made once per process and shared. A resolver may be shared by threads, but the host normally
// makes one per render.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"

namespace ui {

class TextResolver {
  public:
    explicit TextResolver(const EnvironmentValues& environment);
    ~TextResolver();
    TextResolver(TextResolver&&) noexcept;
    TextResolver& operator=(TextResolver&&) noexcept;

    [[nodiscard]] std::string resolve(const TextContent& text) const;
    [[nodiscard]] std::string resolve(const LocalizedStringKey& key) const;
    [[nodiscard]] std::string resolve(const DateText& date) const;
    /// The locale the texts are resolved for, so that they are also shaped for its language.
    [[nodiscard]] const std::string& locale() const;
    /// The environment the texts are resolved in.
    [[nodiscard]] const EnvironmentValues& environment() const;
    /// The text size texts are drawn at: the environment's, raised to large as widgets do.
    [[nodiscard]] DynamicTypeSize textSize() const {
        return widgetTextSize(environment().dynamicTypeSize);
    }
    /// The `.lproj` name the bundle chose for the locale ("ar", "en"), or empty when it has
    /// no localization and names no development region.
    [[nodiscard]] std::string chosenLocalization() const;
    /// The environment's direction, or else that of the chosen localization.
    [[nodiscard]] LayoutDirection layoutDirection() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// True for a localization written right to left: Arabic, Hebrew, Persian or Urdu.
[[nodiscard]] bool isRightToLeftLocalization(std::string_view localization);

/// The most bytes a text filled with values may come to: four times the largest snapshot file,
/// which holds every value a widget's text is filled with, so a translation may use each value
/// in several places; past it, a translation is repeating a placeholder (one "%1$@" fifty
/// thousand times made a gigabyte of a status), and the text is shown as if it had none.
inline constexpr std::size_t kFormattedTextLimit = 64 * 1024;

/// Fills a format with string values: "%@" takes the next value, "%N$@" the N-th, "%%" is a
/// percent sign. A placeholder without a value is shown as written. Nothing when the text
/// would come to more than `limit` bytes; it is never built past that.
[[nodiscard]] std::optional<std::string> formatWithStrings(std::string_view format,
                                                           const std::vector<std::string>& values,
                                                           std::size_t limit = kFormattedTextLimit);

}  // namespace ui
