#pragma once
// What `preview` draws, before anything is drawn: the sheet's sections, each a list of
// variants (an entry in one family, scheme, text size, direction and locale) with the file a
// picture of it goes to. The states come from the widget's own previews (its placeholder and
// gallery entry after them), or, for a request that names a document (--snapshot), from the
// timeline of that document; the rows after them show the first state at every text size, in
// the other layout direction and in every localization the bundle ships. Pure apart from asking
// the provider and listing the bundle's localizations.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/widgetkit/ServedRequest.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"

namespace widgetkit {

struct SheetVariant {
    /// The row of the sheet it belongs to, by name ("states", "textSizes"): the same settings
    /// drawn in two rows are two variants.
    std::string row;
    /// The state's name ("paused · fresh", "entry 1").
    std::string state;
    AnyTimelineEntry entry;
    WidgetFamily family = WidgetFamily::systemSmall;
    ui::ColorScheme scheme = ui::ColorScheme::light;
    ui::DynamicTypeSize textSize = ui::DynamicTypeSize::large;
    /// Absent: the direction of the localization the bundle chose for `locale`.
    std::optional<ui::LayoutDirection> layoutDirection;
    std::string locale;
    /// What tells it from the others of its section, for a caption ("light", "xxxLarge", "de").
    std::string distinction;
    /// The picture's file name ("state3-systemSmall-light.png").
    std::string file;

    /// The request that draws this variant: `base` with its text size, direction and locale.
    [[nodiscard]] ServedRequest requestFrom(const ServedRequest& base) const;
    /// Its row and every field that decides the picture but the entry itself, by name, in a
    /// fixed order: what a record of references keeps of each variant. An absent direction is
    /// "localization".
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> fields() const;
    /// The fields as one text, "row=states|state=...|locale=en_US": the variant's identity in a
    /// record of references.
    [[nodiscard]] std::string key() const;
};

struct SheetSection {
    enum class Kind { states, textSizes, layoutDirection, localizations, audit };
    Kind kind = Kind::states;
    std::string title;
    /// One sentence on what the section shows.
    std::string description;
    std::vector<SheetVariant> variants;
};

struct SheetPlan {
    std::vector<SheetSection> sections;

    [[nodiscard]] std::size_t variantCount() const;
};

/// The plan for `request` (families, schemes, locale and time zone already filled in).
[[nodiscard]] SheetPlan planSheet(const ServedRequest& request, const WidgetConfiguration& widget);

/// What an audit draws: the first state (each entry of a document named with --snapshot) in
/// every family, at every text size a widget draws at, in both layout directions, in every
/// scheme asked for, in the request's locale and every localization the bundle ships; the text
/// size outermost, so that an issue is first met at the smallest size it is found at.
[[nodiscard]] SheetSection planAudit(const ServedRequest& request,
                                     const WidgetConfiguration& widget);

/// The `.lproj` localizations of the bundle the extension runs from, by name, in order.
[[nodiscard]] std::vector<std::string> shippedLocalizations();

}  // namespace widgetkit
