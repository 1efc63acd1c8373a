// Which of the widget's texts are localization keys and which are shown verbatim, for every
// text of every family. A string table translates every key the widget uses and also lists the
// composed texts as traps, so a caption that turned verbatim stays untranslated here, and a
// composed text that turned into a key shows its trap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/timeline/QuellinRouteWidget.hpp"
#include "QuellinWidgets/view/QuellinWidgetView.hpp"
#include "ui/LocalizedTestBundle.hpp"

namespace {

using widgetkit::WidgetFamily;

constexpr double kReported = 787500000;

// Translations are marked «…»; the traps would show as ⚠.
constexpr const char* kGermanTable = R"t(
    "Quellin" = "«Quellin»";
    "Open" = "«Öffnen»";
    "Route" = "«Route»";
    "Last reported route progress" = "«Zuletzt gemeldeter Fortschritt»";
    "Choose your next stop." = "«Wähle deinen nächsten Halt.»";
    "Tap to open Routes" = "«Tippen öffnet Routen»";
    "Refresh in app" = "«In der App aktualisieren»";
    "Updated" = "«Aktualisiert»";
    "Map" = "«Karte»";
    "Routes" = "«Routen»";
    "%@ · %@" = "«%@ – %@»";
    "Quellin route" = "«Quellin-Route»";
    "Quick access to Map and Routes. Shared status is available in builds with widget sharing enabled." = "«Beschreibung»";

    "Route running" = "⚠";
    "Last: Route running" = "⚠";
    "Plan a route" = "⚠";
    "Open routes" = "⚠";
    "Open to refresh" = "⚠";
    "Open Quellin" = "⚠";
    "Quick access" = "⚠";
    "Spoofing" = "⚠";
    "15:00 left" = "⚠";
    "Walk" = "⚠";
    "2.40 km" = "⚠";
)t";

QuellinWidgetSnapshot running() {
    return QuellinWidgetSnapshot{foundation::Date{kReported},
                                 "Spoofing",
                                 "running",
                                 true,
                                 "2.40 km",
                                 "Walk",
                                 0.35,
                                 900.0,
                                 "system"};
}

class WidgetTexts : public ::testing::Test {
  protected:
    WidgetTexts() {
        folder.writeTable("de", kGermanTable);
        bundle = folder.bundle();
    }

    [[nodiscard]] ui::EnvironmentValues environment(WidgetFamily family) const {
        ui::EnvironmentValues values;
        values.widgetFamily = family;
        values.locale = "de_DE";
        values.bundle = &bundle;
        return values;
    }

    /// Every text of the widget as shown, in reading order; accessibility labels are marked
    /// "a11y:" and times "<time>", since their wording is not what this test is about.
    [[nodiscard]] std::vector<std::string> shownTexts(const QuellinWidgetSnapshot& snapshot,
                                                      WidgetFamily family,
                                                      double secondsAfterReport) const {
        const ui::EnvironmentValues values = environment(family);
        const ui::EnvironmentScope scope(values);
        const ui::TextResolver texts(values);
        const QuellinEntry entry{snapshot.updatedAt.addingTimeInterval(secondsAfterReport),
                                 snapshot};
        std::vector<std::string> shown;
        collect(QuellinWidgetView(entry).body(), texts, shown);
        return shown;
    }

    static void collect(const ui::View& view, const ui::TextResolver& texts,
                        std::vector<std::string>& shown) {
        if (const auto* text = std::get_if<ui::TextElement>(&view.element())) {
            shown.push_back(std::holds_alternative<ui::DateText>(text->content)
                                ? "<time>"
                                : texts.resolve(text->content));
        } else if (const auto* label = std::get_if<ui::LabelElement>(&view.element())) {
            shown.push_back(texts.resolve(label->title));
        }
        if (const auto& accessibility = view.modifiers().accessibilityLabel) {
            shown.push_back("a11y:" + texts.resolve(*accessibility));
        }
        for (const ui::View& child : view.children()) collect(child, texts, shown);
    }

    testing_support::LocalizedTestBundle folder;
    foundation::Bundle bundle;
};

TEST_F(WidgetTexts, KeysAreTranslatedAndComposedTextsAreShownAsWritten) {
    using Texts = std::vector<std::string>;
    struct Case {
        const char* name;
        QuellinWidgetSnapshot snapshot;
        WidgetFamily family;
        double secondsAfterReport;
        Texts texts;
    };
    const Case cases[] = {
        {"small, empty",
         QuellinWidgetSnapshot::empty(),
         WidgetFamily::systemSmall,
         10,
         {"«Quellin»", "Plan a route", "«Wähle deinen nächsten Halt.»", "«Tippen öffnet Routen»"}},
        {"small, fresh",
         running(),
         WidgetFamily::systemSmall,
         10,
         {"«Quellin»", "Route running", "«Walk – 2.40 km»", "a11y:«Zuletzt gemeldeter Fortschritt»",
          "«Aktualisiert»", "<time>"}},
        {"small, stale",
         running(),
         WidgetFamily::systemSmall,
         120,
         {"«Quellin»", "Last: Route running", "«Walk – 2.40 km»",
          "a11y:«Zuletzt gemeldeter Fortschritt»", "«In der App aktualisieren»", "<time>"}},
        {"medium, empty",
         QuellinWidgetSnapshot::empty(),
         WidgetFamily::systemMedium,
         10,
         {"«Quellin»", "Plan a route", "«Wähle deinen nächsten Halt.»", "«Tippen öffnet Routen»",
          "Quick access", "«Karte»", "«Routen»"}},
        {"medium, fresh",
         running(),
         WidgetFamily::systemMedium,
         10,
         {"«Quellin»", "Route running", "«Walk – 2.40 km»", "15:00 left",
          "a11y:«Zuletzt gemeldeter Fortschritt»", "«Aktualisiert»", "<time>", "Spoofing",
          "«Karte»", "«Routen»"}},
        {"inline, empty",
         QuellinWidgetSnapshot::empty(),
         WidgetFamily::accessoryInline,
         10,
         {"Open Quellin"}},
        {"inline, fresh", running(), WidgetFamily::accessoryInline, 10, {"Route running"}},
        {"inline, stale", running(), WidgetFamily::accessoryInline, 120, {"Open to refresh"}},
        {"circular, fresh", running(), WidgetFamily::accessoryCircular, 10, {"«Route»"}},
        {"circular, stale", running(), WidgetFamily::accessoryCircular, 120, {"«Öffnen»"}},
        {"rectangular, empty",
         QuellinWidgetSnapshot::empty(),
         WidgetFamily::accessoryRectangular,
         10,
         {"«Quellin»", "Open routes"}},
        {"rectangular, fresh",
         running(),
         WidgetFamily::accessoryRectangular,
         10,
         {"«Quellin»", "Route running", "<time>"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownTexts(c.snapshot, c.family, c.secondsAfterReport), c.texts) << c.name;
    }
}

TEST_F(WidgetTexts, GalleryNameAndDescriptionAreKeys) {
    const widgetkit::WidgetConfiguration widget = QuellinRouteWidget().body().erased();
    const ui::TextResolver texts(environment(WidgetFamily::systemSmall));
    EXPECT_EQ(texts.resolve(widget.displayName), "«Quellin-Route»");
    EXPECT_EQ(texts.resolve(widget.description), "«Beschreibung»");
}

}  // namespace
