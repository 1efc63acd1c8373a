/*
 * Declares the widget and starts the process on it. The declaration joins the provider, which
 * supplies entries, to a view built from each entry, and adds the gallery texts, families and
 * previews. Control comes in through extension::main and passes by way of QuellinRouteWidget::main
 * to the toolkit's Widget::main.
 */
#include "QuellinWidgets/timeline/QuellinRouteWidget.hpp"

#include "QuellinWidgets/platform/widgetkit/ExtensionEntry.hpp"
#include "QuellinWidgets/platform/widgetkit/Widget.hpp"
#include "QuellinWidgets/timeline/QuellinPreviews.hpp"
#include "QuellinWidgets/view/QuellinWidgetView.hpp"

widgetkit::StaticConfiguration<QuellinProvider> QuellinRouteWidget::body() const {
    using widgetkit::WidgetFamily;
    const std::string& kind = QuellinWidgetSnapshot::kind();
    // The previews are handed over as a function, not as a finished list, so their entries take
    // their dates from the clock when it is called.
    return widgetkit::StaticConfiguration<QuellinProvider>(
               kind, QuellinProvider(),
               [](const QuellinEntry& entry) { return QuellinWidgetView(entry); })
        .configurationDisplayName("Quellin route")
        .description(
            "Quick access to Map and Routes. Shared status is available in builds with widget "
            "sharing enabled.")
        .supportedFamilies({WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                            WidgetFamily::accessoryInline, WidgetFamily::accessoryCircular,
                            WidgetFamily::accessoryRectangular})
        .previews(QuellinPreviews::states);
}

void QuellinRouteWidget::main() {
    widgetkit::Widget::main<QuellinRouteWidget>();
}

// The library's process entry: the platform's extension entry calls it once the launcher has
// loaded the library.
int extension::main() {
    QuellinRouteWidget::main();
    return 0;
}
