// The widget's view tree in every family and snapshot state, built the way the host builds it:
// with the family and colour scheme current in the environment.

#include <gtest/gtest.h>

#include <limits>

#include "QuellinWidgets/view/QuellinWidgetView.hpp"
#include "view/ViewTreeShape.hpp"

namespace {

using testing_support::shape;
using widgetkit::WidgetFamily;

constexpr double kReported = 787500000;
constexpr ui::Color kLightInk = ui::Color::sRGB(0.19, 0.15, 0.22);
constexpr ui::Color kDarkInk = ui::Color::sRGB(0.97, 0.95, 0.98);
constexpr ui::Color kLightAccent = ui::Color::sRGB(0.47, 0.15, 0.65);
constexpr ui::Color kDarkAccent = ui::Color::sRGB(1.0, 0.7, 0.87);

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

// The body of the view for an entry shown `secondsAfterReport` after the report.
ui::View body(const QuellinWidgetSnapshot& snapshot, WidgetFamily family,
              double secondsAfterReport = 10, ui::ColorScheme scheme = ui::ColorScheme::light) {
    ui::EnvironmentValues environment;
    environment.widgetFamily = family;
    environment.colorScheme = scheme;
    const ui::EnvironmentScope scope(environment);
    const QuellinEntry entry{snapshot.updatedAt.addingTimeInterval(secondsAfterReport), snapshot};
    return QuellinWidgetView(entry).body();
}

// The layout inside the body's group.
ui::View layout(const ui::View& body) {
    return body.children().at(0);
}

std::string time(double at) {
    return "Text\"<time " + std::to_string(at) + ">\"";
}

const std::string kHeader = R"(HStack[Text"Quellin",Spacer(0),Image"location.north.fill"])";
const std::string kLinks =
    R"(Spacer(4),Link<quellin://map>[Label"Map"/map],)"
    R"(Link<quellin://routes>[Label"Routes"/point.topleft.down.to.point.bottomright.curvepath]])";

TEST(WidgetView, HomeContentByStateAndFamily) {
    QuellinWidgetSnapshot noRemaining = running(), negativeRemaining = running(),
                          noRoute = running();
    noRemaining.remaining.reset();
    negativeRemaining.remaining = -5;
    noRoute.hasRoute = false;
    struct Case {
        const char* name;
        QuellinWidgetSnapshot snapshot;
        WidgetFamily family;
        double secondsAfterReport;
        std::string tree;
    };
    const std::string updated = R"(HStack[Text"Updated",)" + time(kReported) + "]";
    const Case cases[] = {
        {"small, empty snapshot", QuellinWidgetSnapshot::empty(), WidgetFamily::systemSmall, 10,
         "VStack[" + kHeader +
             R"(,Text"Plan a route",Text"Choose your next stop.",Spacer(0),)"
             R"(HStack[Text"Tap to open Routes"]])"},
        {"medium, empty snapshot", QuellinWidgetSnapshot::empty(), WidgetFamily::systemMedium, 10,
         "VStack[" + kHeader +
             R"(,Text"Plan a route",Text"Choose your next stop.",Spacer(0),)"
             R"(HStack[Text"Tap to open Routes"],HStack[Text"Quick access",)" +
             kLinks + "]"},
        {"small, fresh route", running(), WidgetFamily::systemSmall, 10,
         "VStack[" + kHeader +
             R"(,Text"Route running",HStack[Text"Walk · 2.40 km"],ProgressView,Spacer(0),)" +
             updated + "]"},
        {"medium, fresh route", running(), WidgetFamily::systemMedium, 10,
         "VStack[" + kHeader +
             R"(,Text"Route running",HStack[Text"Walk · 2.40 km",Spacer(4),Text"15:00 left"],)"
             R"(ProgressView,Spacer(0),)" +
             updated + R"(,HStack[Text"Spoofing",)" + kLinks + "]"},
        {"small, stale route", running(), WidgetFamily::systemSmall, 120,
         "VStack[" + kHeader +
             R"(,Text"Last: Route running",HStack[Text"Walk · 2.40 km"],ProgressView,Spacer(0),)"
             R"(HStack[Text"Refresh in app",)" +
             time(kReported) + "]]"},
        {"medium, no remaining time", noRemaining, WidgetFamily::systemMedium, 10,
         "VStack[" + kHeader +
             R"(,Text"Route running",HStack[Text"Walk · 2.40 km"],ProgressView,Spacer(0),)" +
             updated + R"(,HStack[Text"Spoofing",)" + kLinks + "]"},
        {"medium, negative remaining time", negativeRemaining, WidgetFamily::systemMedium, 10,
         "VStack[" + kHeader +
             R"(,Text"Route running",HStack[Text"Walk · 2.40 km"],ProgressView,Spacer(0),)" +
             updated + R"(,HStack[Text"Spoofing",)" + kLinks + "]"},
        {"medium, no route but remaining time", noRoute, WidgetFamily::systemMedium, 10,
         "VStack[" + kHeader + R"(,Text"Route running",Text"Choose your next stop.",Spacer(0),)" +
             updated + R"(,HStack[Text"Spoofing",)" + kLinks + "]"},
        {"a family outside the five", running(), WidgetFamily::systemLarge, 10,
         "VStack[" + kHeader +
             R"(,Text"Route running",HStack[Text"Walk · 2.40 km"],ProgressView,Spacer(0),)" +
             updated + "]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shape(layout(body(c.snapshot, c.family, c.secondsAfterReport))), c.tree)
            << c.name;
    }
}

TEST(WidgetView, EmptyTextsAreShownEmpty) {
    QuellinWidgetSnapshot blank = running();
    blank.mode = "";
    blank.distance = "";
    blank.status = "";
    const ui::View content = layout(body(blank, WidgetFamily::systemMedium));
    EXPECT_EQ(shape(content.children().at(1)), R"(Text"")");
    EXPECT_EQ(shape(content.children().at(2).children().at(0)), R"(Text" · ")");
}

TEST(WidgetView, ProgressBarShowsTheClampedProgress) {
    struct Case {
        double progress;
        double shown;
    };
    const Case cases[] = {
        {0.35, 0.35}, {std::numeric_limits<double>::quiet_NaN(), 0}, {-1, 0}, {2, 1}};
    for (const Case& c : cases) {
        QuellinWidgetSnapshot snapshot = running();
        snapshot.progress = c.progress;
        const ui::View bar = layout(body(snapshot, WidgetFamily::systemSmall)).children().at(3);
        const auto& progress = std::get<ui::ProgressViewElement>(bar.element());
        EXPECT_EQ(progress.value, c.shown) << c.progress;
        EXPECT_EQ(progress.total, 1.0);
        ASSERT_TRUE(bar.modifiers().accessibilityLabel);
        EXPECT_EQ(bar.modifiers().accessibilityLabel->key(), "Last reported route progress");
    }
}

TEST(WidgetView, TextAttributesOfTheHomeContent) {
    const ui::View content = layout(body(running(), WidgetFamily::systemMedium));
    const ui::View header = content.children().at(0);
    const ui::Modifiers& name = header.children().at(0).modifiers();
    EXPECT_EQ(name.font, ui::Font::custom("Unbounded-Black", 16, ui::Font::TextStyle::headline));
    EXPECT_EQ(name.tracking, -0.6);
    EXPECT_EQ(name.lineLimit, 1);
    EXPECT_EQ(name.minimumScaleFactor, 0.7);
    EXPECT_EQ(header.children().at(2).modifiers().widgetAccentable, true);

    const ui::Modifiers& title = content.children().at(1).modifiers();
    EXPECT_EQ(title.font, ui::Font::headline());
    EXPECT_EQ(title.lineLimit, 1);
    EXPECT_EQ(title.minimumScaleFactor, 0.75);

    const ui::View statusRow = content.children().at(2);
    EXPECT_EQ(statusRow.modifiers().font, ui::Font::caption());
    EXPECT_EQ(statusRow.modifiers().lineLimit, 1);
    EXPECT_EQ(statusRow.modifiers().minimumScaleFactor, 0.8);
    EXPECT_TRUE(statusRow.children().at(2).modifiers().monospacedDigit);
    EXPECT_FALSE(statusRow.children().at(0).modifiers().font) << "inherits the row's font";

    const ui::View footer = content.children().at(5);
    EXPECT_EQ(footer.modifiers().font, ui::Font::caption2());
    EXPECT_EQ(footer.modifiers().minimumScaleFactor, 0.75);
    EXPECT_EQ(std::get<ui::HStackElement>(footer.element()).spacing, 3.0);

    const ui::View quickAccess = content.children().at(6);
    EXPECT_FALSE(quickAccess.modifiers().font);
    EXPECT_EQ(quickAccess.children().at(0).modifiers().font, ui::Font::caption());
    const ui::Font semibold = ui::Font::caption().weight(ui::Font::Weight::semibold);
    EXPECT_EQ(quickAccess.children().at(2).children().at(0).modifiers().font, semibold);
    EXPECT_EQ(quickAccess.children().at(3).children().at(0).modifiers().font, semibold);

    // Only the header symbol joins the accent group.
    int accentable = 0;
    std::function<void(const ui::View&)> count = [&](const ui::View& v) {
        if (v.modifiers().widgetAccentable == true) ++accentable;
        for (const ui::View& child : v.children()) count(child);
    };
    count(content);
    EXPECT_EQ(accentable, 1);
}

TEST(WidgetView, PaletteFollowsAppearanceAndHostScheme) {
    struct Case {
        const char* appearance;
        ui::ColorScheme host;
        bool dark;
    };
    const Case cases[] = {
        {"dark", ui::ColorScheme::light, true},   {"system", ui::ColorScheme::light, false},
        {"system", ui::ColorScheme::dark, true},  {"", ui::ColorScheme::dark, false},
        {"Dark", ui::ColorScheme::dark, false},   {"light", ui::ColorScheme::dark, false},
        {"System", ui::ColorScheme::dark, false},
    };
    for (const Case& c : cases) {
        QuellinWidgetSnapshot snapshot = running();
        snapshot.appearance = c.appearance;
        const ui::View widget = body(snapshot, WidgetFamily::systemSmall, 10, c.host);
        const ui::View content = layout(widget);
        EXPECT_EQ(content.modifiers().foregroundStyle, c.dark ? kDarkInk : kLightInk)
            << c.appearance;
        EXPECT_EQ(content.children().at(0).children().at(2).modifiers().foregroundStyle,
                  c.dark ? kDarkAccent : kLightAccent)
            << c.appearance;
        EXPECT_EQ(content.children().at(3).modifiers().tint, c.dark ? kDarkAccent : kLightAccent)
            << c.appearance;

        const auto& gradient = std::get<ui::LinearGradientElement>(
            widget.modifiers().containerBackground->content->element());
        EXPECT_EQ(gradient.colors.front(),
                  c.dark ? ui::Color::sRGB(0.23, 0.17, 0.28) : ui::Color::sRGB(1.0, 0.99, 0.96))
            << c.appearance;
        EXPECT_EQ(gradient.colors.size(), 3u);
        EXPECT_EQ(gradient.startPoint, ui::UnitPoint::topLeading());
        EXPECT_EQ(gradient.endPoint, ui::UnitPoint::bottomTrailing());
    }
}

TEST(WidgetView, EveryFamilyHasBackgroundTapTargetAndPrivacyMarking) {
    for (WidgetFamily family : widgetkit::allFamilies()) {
        const ui::View widget = body(QuellinWidgetSnapshot::empty(), family);
        const std::string name(contract::widgetFamilyNames.nameOf(family));
        EXPECT_TRUE(std::holds_alternative<ui::GroupElement>(widget.element())) << name;
        EXPECT_EQ(widget.children().size(), 1u) << name;
        ASSERT_TRUE(widget.modifiers().widgetURL) << name;
        EXPECT_EQ(widget.modifiers().widgetURL->absoluteString(), "quellin://routes") << name;
        EXPECT_EQ(widget.modifiers().privacySensitive, true) << name;
        ASSERT_TRUE(widget.modifiers().containerBackground) << name;
        const ui::View& background = *widget.modifiers().containerBackground->content;
        const bool home =
            family == WidgetFamily::systemSmall || family == WidgetFamily::systemMedium;
        if (home) {
            EXPECT_TRUE(std::holds_alternative<ui::LinearGradientElement>(background.element()))
                << name;
        } else {
            ASSERT_TRUE(std::holds_alternative<ui::ColorElement>(background.element())) << name;
            EXPECT_EQ(std::get<ui::ColorElement>(background.element()).color, ui::Color::clear())
                << name;
        }
    }
}

TEST(WidgetView, AccessoryLayoutsByState) {
    QuellinWidgetSnapshot dark = running();
    dark.appearance = "dark";
    struct Case {
        const char* name;
        QuellinWidgetSnapshot snapshot;
        WidgetFamily family;
        double secondsAfterReport;
        std::string tree;
    };
    const Case cases[] = {
        {"inline, empty", QuellinWidgetSnapshot::empty(), WidgetFamily::accessoryInline, 10,
         R"(Label"Open Quellin"/location.north.fill)"},
        {"inline, fresh", running(), WidgetFamily::accessoryInline, 10,
         R"(Label"Route running"/location.north.fill)"},
        {"inline, stale", running(), WidgetFamily::accessoryInline, 600,
         R"(Label"Open to refresh"/location.north.fill)"},
        {"circular, empty", QuellinWidgetSnapshot::empty(), WidgetFamily::accessoryCircular, 10,
         R"(VStack[Image"location.north.fill",Text"Open"])"},
        {"circular, fresh", running(), WidgetFamily::accessoryCircular, 10,
         R"(VStack[Image"location.north.fill",Text"Route"])"},
        {"circular, stale", running(), WidgetFamily::accessoryCircular, 120,
         R"(VStack[Image"arrow.clockwise",Text"Open"])"},
        {"rectangular, empty", QuellinWidgetSnapshot::empty(), WidgetFamily::accessoryRectangular,
         10, R"(VStack[Text"Quellin",Text"Open routes"])"},
        {"rectangular, fresh", running(), WidgetFamily::accessoryRectangular, 10,
         R"(VStack[Text"Quellin",Text"Route running",)" + time(kReported) + "]"},
        {"rectangular, stale", dark, WidgetFamily::accessoryRectangular, 120,
         R"(VStack[Text"Quellin",Text"Open to refresh",)" + time(kReported) + "]"},
    };
    for (const Case& c : cases) {
        const ui::View widget = body(c.snapshot, c.family, c.secondsAfterReport);
        EXPECT_EQ(shape(layout(widget)), c.tree) << c.name;
        EXPECT_EQ(
            std::get<ui::ColorElement>(widget.modifiers().containerBackground->content->element())
                .color,
            ui::Color::clear())
            << c.name << ": accessory families are clear whatever the appearance";
    }
}

TEST(WidgetView, AccessoryAttributes) {
    const ui::View circular = layout(body(running(), WidgetFamily::accessoryCircular));
    EXPECT_EQ(circular.modifiers().widgetAccentable, true);
    EXPECT_EQ(std::get<ui::VStackElement>(circular.element()).spacing, 3.0);
    EXPECT_EQ(std::get<ui::VStackElement>(circular.element()).alignment,
              ui::HorizontalAlignment::center);
    EXPECT_EQ(circular.children().at(1).modifiers().font, ui::Font::caption2());

    const ui::View rectangular = layout(body(running(), WidgetFamily::accessoryRectangular));
    EXPECT_EQ(std::get<ui::VStackElement>(rectangular.element()).spacing, 2.0);
    EXPECT_EQ(std::get<ui::VStackElement>(rectangular.element()).alignment,
              ui::HorizontalAlignment::leading);
    EXPECT_EQ(rectangular.children().at(0).modifiers().font, ui::Font::headline());
    EXPECT_EQ(rectangular.children().at(1).modifiers().font, ui::Font::caption());
    EXPECT_EQ(rectangular.children().at(2).modifiers().font, ui::Font::caption2());
    EXPECT_TRUE(std::holds_alternative<ui::Verbatim>(
        std::get<ui::TextElement>(rectangular.children().at(1).element()).content));

    const ui::View inlineLabel = layout(body(running(), WidgetFamily::accessoryInline));
    EXPECT_TRUE(std::holds_alternative<ui::Verbatim>(
        std::get<ui::LabelElement>(inlineLabel.element()).title));
    EXPECT_FALSE(inlineLabel.modifiers().font);
    EXPECT_FALSE(inlineLabel.modifiers().foregroundStyle);
}

TEST(WidgetView, SameSnapshotFreshThenStaleAcrossTwoEntries) {
    const ui::View fresh = layout(body(running(), WidgetFamily::accessoryRectangular, 119));
    const ui::View stale = layout(body(running(), WidgetFamily::accessoryRectangular, 120));
    EXPECT_EQ(shape(fresh.children().at(1)), R"(Text"Route running")");
    EXPECT_EQ(shape(stale.children().at(1)), R"(Text"Open to refresh")");
}

}  // namespace
