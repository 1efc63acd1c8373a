// What the widget shows on the home screen: header, route title, route section, footer and,
// in the medium family, the quick-access links.

#include "QuellinWidgets/view/QuellinWidgetView.hpp"

using widgetkit::WidgetFamily;

namespace {

constexpr double kOuterSpacing = 6;
constexpr double kFooterSpacing = 3;
// Shared by the status row and the quick-access row: the least gap kept before the trailing
// content.
constexpr double kTrailingSpacerMinimum = 4;

}  // namespace

// The zero-minimum spacer takes up the spare height, which keeps the footer, and in the medium
// family the links below it, at the bottom. quickAccess stays empty in the other families.
ui::View QuellinWidgetView::homeContent() const {
    std::optional<ui::View> quickAccess;
    if (family() == WidgetFamily::systemMedium) quickAccess = quickAccessRow();
    return ui::VStack(ui::HorizontalAlignment::leading, kOuterSpacing,
                      {
                          headerRow(),
                          routeTitleLine(),
                          routeSection(),
                          ui::Spacer(0),
                          footerRow(),
                          quickAccess,
                      });
}

// The name may shrink to 0.7 of its size before it is cut, so 16 points can go down to 11.2. The
// spacer pushes the symbol to the trailing edge.
ui::View QuellinWidgetView::headerRow() const {
    return ui::HStack(
        ui::VerticalAlignment::center, std::nullopt,
        {
            ui::Text(ui::LocalizedStringKey("Quellin"))
                .font(ui::Font::custom("Unbounded-Black", 16, ui::Font::TextStyle::headline))
                .tracking(-0.6)
                .lineLimit(1)
                .minimumScaleFactor(0.7),
            ui::Spacer(0),
            // The only element of the home content that joins the host's accent group.
            ui::Image("location.north.fill").foregroundStyle(accent()).widgetAccentable(true),
        });
}

ui::View QuellinWidgetView::routeTitleLine() const {
    // A snapshot that never reported is stale too, but there is no earlier route to point at.
    const bool showLast = snapshot().hasUpdate() && isStale();
    // A running route with the status "Driving" reads "Driving" while fresh and "Last: Driving"
    // once stale.
    const std::string title =
        showLast ? "Last: " + snapshot().routeTitle() : snapshot().routeTitle();
    // Verbatim because the title is put together at run time and is no key to look up.
    return ui::Text(ui::Verbatim{title})
        .font(ui::Font::headline())
        .lineLimit(1)
        .minimumScaleFactor(0.75);
}

// Returns a list so that the section can be one line without a route, or a status row and a
// progress bar with one, as children of the outer stack.
std::vector<ui::View> QuellinWidgetView::routeSection() const {
    const QuellinWidgetSnapshot& s = snapshot();
    if (!s.hasRoute) {
        return {
            ui::Text(ui::LocalizedStringKey("Choose your next stop.")).font(ui::Font::caption())};
    }
    // Spacer and text are set together or not at all: a family other than medium, or a snapshot
    // without a remaining time, leaves no lone spacer in the row.
    std::optional<ui::View> remainingSpacer, remaining;
    if (family() == WidgetFamily::systemMedium) {
        if (std::optional<std::string> text = s.remainingText()) {
            remainingSpacer = ui::Spacer(kTrailingSpacerMinimum);
            remaining = ui::Text(ui::Verbatim{*text}).monospacedDigit();
        }
    }
    // Mode and distance fill the pattern in that order, so "Walk" and "2.40 km" give "Walk · 2.40
    // km". The font, line limit and scale factor are set on the row and so cover the remaining
    // time as well.
    ui::View statusRow =
        ui::HStack(
            ui::VerticalAlignment::center, std::nullopt,
            {
                ui::Text(ui::LocalizedStringKey::interpolated("%@ · %@", {s.mode, s.distance})),
                remainingSpacer,
                remaining,
            })
            .font(ui::Font::caption())
            .lineLimit(1)
            .minimumScaleFactor(0.8);
    // The bar runs to a total of 1.0, so a progress of 0.35 fills 35 percent of it. It shows no
    // text of its own, hence the label for screen readers.
    ui::View progress =
        ui::ProgressView(s.safeProgress(), 1.0)
            .tint(accent())
            .accessibilityLabel(ui::LocalizedStringKey("Last reported route progress"));
    return {std::move(statusRow), std::move(progress)};
}

ui::View QuellinWidgetView::footerRow() const {
    const QuellinWidgetSnapshot& s = snapshot();
    // The missing report is tested first, since such a snapshot is also stale and would otherwise
    // ask for a refresh instead of a first opening.
    const char* caption = !s.hasUpdate() ? "Tap to open Routes"
                          : isStale()    ? "Refresh in app"
                                         : "Updated";
    std::optional<ui::View> time;
    // The time follows the caption whenever there was a report, stale or not, so "Refresh in app"
    // still shows how old the data is.
    if (s.hasUpdate()) time = ui::Text(s.updatedAt, ui::DateStyle::time);
    return ui::HStack(ui::VerticalAlignment::center, kFooterSpacing,
                      {
                          ui::Text(ui::LocalizedStringKey(caption)),
                          time,
                      })
        .font(ui::Font::caption2())
        .lineLimit(1)
        .minimumScaleFactor(0.75);
}

// Shows the app's reported status, or "Quick access" before the first report, beside two links.
// Map is the one tap area with a destination of its own; Routes opens the same place as a tap
// elsewhere on the widget.
ui::View QuellinWidgetView::quickAccessRow() const {
    const QuellinWidgetSnapshot& s = snapshot();
    // One font for both links keeps them alike and sets them apart from the regular caption beside
    // them.
    const ui::Font linkFont = ui::Font::caption().weight(ui::Font::Weight::semibold);
    return ui::HStack(ui::VerticalAlignment::center, std::nullopt,
                      {
                          ui::Text(ui::Verbatim{s.hasUpdate() ? s.status : "Quick access"})
                              .font(ui::Font::caption())
                              .lineLimit(1),
                          ui::Spacer(kTrailingSpacerMinimum),
                          ui::Link(QuellinWidgetDestination(QuellinWidgetDestination::map).url(),
                                   ui::Label(ui::LocalizedStringKey("Map"), "map").font(linkFont)),
                          ui::Link(QuellinWidgetDestination(QuellinWidgetDestination::routes).url(),
                                   ui::Label(ui::LocalizedStringKey("Routes"),
                                             "point.topleft.down.to.point.bottomright.curvepath")
                                       .font(linkFont)),
                      });
}
