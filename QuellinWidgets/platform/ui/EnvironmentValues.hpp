#pragma once
// The values a host supplies to the views it renders: family, colour scheme, locale, time
// zone, the bundle whose string tables texts are looked up in, the user's text size and the
// layout direction. The host makes them current
// for the duration of a render with an `EnvironmentScope`; views read them through
// `Environment<...>` at that time. The current environment is per thread, so hosts on several
// threads never see each other's values.

#include <optional>
#include <string>

#include "QuellinWidgets/platform/ui/Font.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"
#include "contract/ColorScheme.hpp"
#include "contract/LayoutDirection.hpp"
#include "foundation/Bundle.hpp"
#include "foundation/NameTable.hpp"

namespace ui {

using ColorScheme = contract::ColorScheme;
inline constexpr const auto& colorSchemeNames = contract::colorSchemeNames;

using LayoutDirection = contract::LayoutDirection;
inline constexpr const auto& layoutDirectionNames = contract::layoutDirectionNames;

struct EnvironmentValues {
    widgetkit::WidgetFamily widgetFamily = widgetkit::WidgetFamily::systemSmall;
    ColorScheme colorScheme = ColorScheme::light;
    /// An ICU locale identifier such as "en_US" or "de_DE".
    std::string locale = "en_US";
    /// An IANA time zone identifier such as "Europe/Berlin".
    std::string timeZone = "UTC";
    /// Where localizable texts are looked up; null means the main bundle.
    const foundation::Bundle* bundle = nullptr;
    /// The user's text-size setting (widgets draw the steps below large as large).
    DynamicTypeSize dynamicTypeSize = DynamicTypeSize::large;
    /// Forced by a preview; absent, it follows the localization the bundle chose for `locale`.
    std::optional<LayoutDirection> layoutDirection;

    /// The values current on this thread; the defaults above when no scope is open.
    [[nodiscard]] static const EnvironmentValues& current();
};

/// Makes `values` current on this thread until the scope ends; scopes nest.
class EnvironmentScope {
  public:
    explicit EnvironmentScope(const EnvironmentValues& values);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

  private:
    const EnvironmentValues* previous_;
};

/// A view's binding to one environment value, read afresh at each use:
/// `Environment<&EnvironmentValues::widgetFamily> family;` then `family()`.
template <auto Member>
struct Environment {
    [[nodiscard]] decltype(auto) operator()() const { return EnvironmentValues::current().*Member; }
};

}  // namespace ui
