// The widget's body: one layout per family over its container background, one tap target for
// the whole widget, and the whole widget marked privacy-sensitive.

#include "QuellinWidgets/view/QuellinWidgetView.hpp"

using widgetkit::WidgetFamily;

// The group gives the modifiers one view to hold on to, so background, tap target and privacy mark
// apply whichever layout was chosen. The links in the medium family's quick-access row carry their
// own destinations.
ui::View QuellinWidgetView::body() const {
    return ui::Group({layout()})
        .containerBackground(ui::ContainerBackgroundPlacement::widget, ui::Alignment::center(),
                             background())
        .widgetURL(QuellinWidgetDestination(QuellinWidgetDestination::routes).url())
        .privacySensitive(true);
}

ui::View QuellinWidgetView::layout() const {
    switch (family()) {
        case WidgetFamily::accessoryInline:
            return inlineLayout();
        case WidgetFamily::accessoryCircular:
            return circularLayout();
        case WidgetFamily::accessoryRectangular:
            return rectangularLayout();
        // Every family but the three accessory ones lands here, including those the widget does
        // not declare, so a host may still draw them. The ink colour is set here alone; the
        // accessory layouts set no foreground style.
        default:
            return homeContent().foregroundStyle(ink());
    }
}

ui::View QuellinWidgetView::background() const {
    const WidgetFamily current = family();
    // The gradient belongs to the small and medium families. Any other family, larger home screen
    // ones included, gets a clear background.
    if (current != WidgetFamily::systemSmall && current != WidgetFamily::systemMedium) {
        return ui::ColorView(ui::Color::clear());
    }
    // Three stops, listed from the top leading corner to the bottom trailing one.
    const std::vector<ui::Color> colors =
        isDark() ? std::vector<ui::Color>{ui::Color::sRGB(0.23, 0.17, 0.28),
                                          ui::Color::sRGB(0.38, 0.20, 0.32),
                                          ui::Color::sRGB(0.14, 0.35, 0.30)}
                 : std::vector<ui::Color>{ui::Color::sRGB(1.0, 0.99, 0.96),
                                          ui::Color::sRGB(1.0, 0.77, 0.89),
                                          ui::Color::sRGB(0.78, 1.0, 0.90)};
    return ui::LinearGradient(colors, ui::UnitPoint::topLeading(), ui::UnitPoint::bottomTrailing());
}

ui::View QuellinWidgetView::inlineLayout() const {
    // Until the app has reported there is no status to word, so a fixed invitation takes its
    // place.
    const std::string title = snapshot().hasUpdate() ? statusTitle() : "Open Quellin";
    // The status is composed wording, never a key of the string table.
    return ui::Label(ui::Verbatim{title}, "location.north.fill");
}

ui::View QuellinWidgetView::circularLayout() const {
    // Symbol and word are chosen by different tests, because a snapshot that never reported also
    // counts as stale. Fresh gives the location symbol with "Route", stale after a report gives
    // the arrow with "Open", and no report gives the location symbol with "Open": there is nothing
    // to refresh yet.
    const bool showRefresh = snapshot().hasUpdate() && isStale();
    return ui::VStack(ui::HorizontalAlignment::center, 3,
                      {
                          ui::Image(showRefresh ? "arrow.clockwise" : "location.north.fill"),
                          ui::Text(ui::LocalizedStringKey(isStale() ? "Open" : "Route"))
                              .font(ui::Font::caption2()),
                      })
        .widgetAccentable(true);
}

ui::View QuellinWidgetView::rectangularLayout() const {
    // Stays empty without a report, so that the date of an empty snapshot is never shown as an
    // update time.
    std::optional<ui::View> updateTime;
    if (snapshot().hasUpdate()) {
        updateTime = ui::Text(snapshot().updatedAt, ui::DateStyle::time).font(ui::Font::caption2());
    }
    return ui::VStack(ui::HorizontalAlignment::leading, 2,
                      {
                          ui::Text(ui::LocalizedStringKey("Quellin")).font(ui::Font::headline()),
                          ui::Text(ui::Verbatim{statusTitle()}).font(ui::Font::caption()),
                          updateTime,
                      });
}
