// The list of widgets on show that the widget center gives apps, from the host's state: one
// per family and scheme whose picture is on show and still asked for, with the timeline's kind,
// request and text size and the entry on show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/WidgetsOnShow.hpp"

namespace {

using contract::ColorScheme;
using contract::WidgetFamily;
using host::HostState;
using host::WidgetOnShow;

/// A timeline of request 4 with two entries, pictures of small and circular in light and dark,
/// drawn at xLarge; the second entry on show.
HostState showingTwoFamilies() {
    HostState state;
    host::ShownTimeline timeline;
    timeline.request = 4;
    timeline.kind = "QuellinRouteWidget";
    timeline.settings.families = {WidgetFamily::systemSmall, WidgetFamily::accessoryCircular};
    timeline.settings.schemes = {ColorScheme::light, ColorScheme::dark};
    timeline.settings.textSize = contract::DynamicTypeSize::xLarge;
    // Two entries 120 s apart, so a test can tell by the date which of them was listed.
    for (const double date : {787'500'000.0, 787'500'120.0}) {
        contract::AnsweredEntry entry;
        entry.date = foundation::Date{date};
        // Families outside, schemes inside: the order of the pictures is small light, small dark,
        // circular light, circular dark, and the first test expects the list in that order.
        for (const WidgetFamily family : timeline.settings.families) {
            for (const ColorScheme scheme : timeline.settings.schemes) {
                contract::AnsweredPicture picture;
                picture.family = family;
                picture.scheme = scheme;
                entry.pictures.push_back(picture);
            }
        }
        timeline.entries.push_back(entry);
    }
    // The state holds the settings twice: what is asked for now, and what the timeline was made
    // with. They start equal; a test that changes the first leaves the timeline and its pictures
    // as they were.
    state.settings = timeline.settings;
    state.timeline = timeline;
    state.entryOnShow = 1;
    return state;
}

// Turns each widget into a name such as "systemSmall-light" and keeps the order, so comparing the
// result checks family, scheme, order and duplicates at once.
std::vector<std::string> picturesOf(const std::vector<WidgetOnShow>& widgets) {
    std::vector<std::string> names;
    for (const WidgetOnShow& widget : widgets)
        names.push_back(contract::pictureName(widget.family, widget.scheme));
    return names;
}

TEST(WidgetsOnShowTest, OneForEachPictureOnShowWithTheEntryOnShow) {
    const std::vector<WidgetOnShow> widgets = host::widgetsOnShow(showingTwoFamilies());
    EXPECT_EQ(picturesOf(widgets),
              (std::vector<std::string>{"systemSmall-light", "systemSmall-dark",
                                        "accessoryCircular-light", "accessoryCircular-dark"}));
    for (const WidgetOnShow& widget : widgets) {
        EXPECT_EQ(widget.kind, "QuellinRouteWidget");
        EXPECT_EQ(widget.textSize, contract::DynamicTypeSize::xLarge);
        EXPECT_EQ(widget.request, 4);
        EXPECT_EQ(widget.entry, 1u);
        // The date of the second entry; 787,500,000 here would mean that the first entry was
        // listed.
        EXPECT_EQ(widget.entryDate, foundation::Date{787'500'120});
    }
}

TEST(WidgetsOnShowTest, WhatASurfaceNoLongerAsksForIsNotOnShow) {
    struct Case {
        const char* name;
        std::vector<WidgetFamily> families;
        std::vector<ColorScheme> schemes;
        std::vector<std::string> onShow;
    };
    // A picture is listed when two things hold: the entry on show has it and the current settings
    // ask for it. In the third case systemMedium is asked for but has no picture yet, so it is
    // left out, and systemSmall is listed in light alone.
    const Case cases[] = {
        {"a family hidden",
         {WidgetFamily::accessoryCircular},
         {ColorScheme::light, ColorScheme::dark},
         {"accessoryCircular-light", "accessoryCircular-dark"}},
        {"a scheme no longer asked for",
         {WidgetFamily::systemSmall, WidgetFamily::accessoryCircular},
         {ColorScheme::dark},
         {"systemSmall-dark", "accessoryCircular-dark"}},
        {"a family shown again before its picture comes",
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium},
         {ColorScheme::light},
         {"systemSmall-light"}},
        {"every family hidden", {}, {ColorScheme::light}, {}},
    };
    for (const Case& c : cases) {
        HostState state = showingTwoFamilies();
        // Only the current settings change here. The timeline still has all four pictures, so what
        // disappears from the list does so because it is no longer asked for.
        state.settings.families = c.families;
        state.settings.schemes = c.schemes;
        EXPECT_EQ(picturesOf(host::widgetsOnShow(state)), c.onShow) << c.name;
    }
}

TEST(WidgetsOnShowTest, NothingBeforeTheFirstTimeline) {
    EXPECT_TRUE(host::widgetsOnShow(HostState{}).empty());
    // The second way to have nothing on show: a timeline with pictures is there, but no entry of
    // it has been chosen.
    HostState noEntry = showingTwoFamilies();
    noEntry.entryOnShow.reset();
    EXPECT_TRUE(host::widgetsOnShow(noEntry).empty());
}

}  // namespace
