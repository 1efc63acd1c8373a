// Where the keyboard and screen readers tap a widget picture: each link at a point where a click
// opens that link (the centre of the point holding its centre when nothing hides it there),
// links that nothing could open left out, and the widget as a whole at a point no link covers,
// with as many links as a picture may carry.

#include <gtest/gtest.h>

#include "contract/AnswerLimits.hpp"
#include "contract/WidgetShape.hpp"
#include "host/window/KeyboardTaps.hpp"

namespace {

using contract::AnsweredPicture;
using contract::Frame;
using contract::LinkRegion;
using contract::WidgetFamily;

// Builds a picture at one pixel per point, so link frames and tap points share its coordinates. It
// has no image bytes, as only its links and URLs matter here. Links later in the list lie over
// earlier ones.
AnsweredPicture pictureOf(WidgetFamily family, std::vector<LinkRegion> links,
                          std::optional<std::string> widgetURL = "quellin://routes") {
    const contract::PointSize size = contract::defaultDeviceSizes().widgetSize(family);
    AnsweredPicture picture;
    picture.family = family;
    picture.width = static_cast<int>(size.width);
    picture.height = static_cast<int>(size.height);
    picture.widgetURL = std::move(widgetURL);
    picture.links = std::move(links);
    return picture;
}

// Whether a point lies on the widget's outline and not just in its rectangle: a circular widget
// leaves out the corners. Uses the same device sizes as pictureOf, so the two agree on
// coordinates.
bool onShape(WidgetFamily family, contract::Point point) {
    return contract::widgetShapeContains(family, contract::defaultDeviceSizes(), point.x, point.y);
}

TEST(KeyboardTapsTest, EachLinkTapsWhereAClickOpensIt) {
    // Frames are x, y, width, height. The centre of this one is 180 + 35 = 215 across and 90 + 20
    // = 110 down; the point holding it spans 215 to 216 and 110 to 111, hence the expected 215.5,
    // 110.5.
    const LinkRegion map{"Map", "quellin://map", Frame{180, 90, 70, 40}};
    const LinkRegion routes{"Routes", "quellin://routes", Frame{260, 90, 70, 40}};
    // Its centre, 70, 70, lies inside the inner link, which spans 50 to 90 both ways, so a tap
    // there would open the inner one and another point has to be found.
    const LinkRegion outer{"Trip", "quellin://trip", Frame{20, 20, 100, 100}};
    const LinkRegion inner{"Stop", "quellin://stop", Frame{50, 50, 40, 40}};
    // Spans 55 to 65 both ways, wholly inside the inner link, so no point is left to it when the
    // inner one comes later in the list.
    const LinkRegion hidden{"Hidden", "quellin://hidden", Frame{55, 55, 10, 10}};
    const LinkRegion corner{"Corner", "quellin://corner", Frame{0, 0, 8, 8}};
    struct Case {
        const char* name;
        AnsweredPicture picture;
        WidgetFamily family;
        std::vector<std::string> reached;
        /// Where the first reached link taps, when that is the centre of the point holding its
        /// centre.
        std::optional<std::pair<double, double>> firstPoint;
    };
    const Case cases[] = {
        {"side by side: at their centres",
         pictureOf(WidgetFamily::systemMedium, {map, routes}),
         WidgetFamily::systemMedium,
         {"Map", "Routes"},
         {{215.5, 110.5}}},
        {"nested: the outer one beside the inner one",
         pictureOf(WidgetFamily::systemMedium, {outer, inner}),
         WidgetFamily::systemMedium,
         {"Trip", "Stop"},
         std::nullopt},
        {"hidden under a later link: left out",
         pictureOf(WidgetFamily::systemMedium, {hidden, inner}),
         WidgetFamily::systemMedium,
         {"Stop"},
         {{70.5, 70.5}}},
        {"off the circle: left out",
         pictureOf(WidgetFamily::accessoryCircular, {corner}),
         WidgetFamily::accessoryCircular,
         {},
         std::nullopt},
        {"no links",
         pictureOf(WidgetFamily::systemSmall, {}),
         WidgetFamily::systemSmall,
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        const host::KeyboardTargets targets = host::keyboardTargets(c.picture, c.family);
        std::vector<std::string> reached;
        for (const host::KeyboardLink& link : targets.links) {
            reached.push_back(link.label);
            // Finds the picture's link by its label, which works because labels are unique within
            // each case. The ASSERT below guards the uses of the iterator.
            const auto region =
                std::find_if(c.picture.links.begin(), c.picture.links.end(),
                             [&](const LinkRegion& r) { return r.label == link.label; });
            ASSERT_NE(region, c.picture.links.end()) << c.name;
            EXPECT_EQ(link.frame, region->frame) << c.name << ": " << link.label;
            // Needed beside the URL check: the Routes link has the same URL as the widget itself,
            // so a point outside its frame could pass that check alone.
            EXPECT_TRUE(region->frame.contains(link.point.x, link.point.y))
                << c.name << ": " << link.label;
            // Asks the picture what a click at this point opens. A tap for the outer link that
            // fell on the inner one would give the inner one's URL here.
            EXPECT_EQ(c.picture.urlAt(link.point.x, link.point.y), region->url)
                << c.name << ": " << link.label;
            EXPECT_TRUE(onShape(c.family, link.point)) << c.name << ": " << link.label;
        }
        // The loop above passes when no links come back, so this is what catches a missing one.
        // The order has to match too.
        EXPECT_EQ(reached, c.reached) << c.name;
        // The point belongs to the first link reached, not the first in the picture: in the hidden
        // case that is Stop, at 50 + 20 = 70, so 70.5. The emptiness check keeps front() off an
        // empty list.
        if (c.firstPoint && !targets.links.empty()) {
            EXPECT_DOUBLE_EQ(targets.links.front().point.x, c.firstPoint->first) << c.name;
            EXPECT_DOUBLE_EQ(targets.links.front().point.y, c.firstPoint->second) << c.name;
        }
    }
}

TEST(KeyboardTapsTest, EachLinkIsNamedByItsTextOrElseByItsPlace) {
    // Side by side as the medium widget draws them; the texts vary, the frames do not.
    const auto sideBySide = [](std::vector<std::string> labels) {
        std::vector<LinkRegion> links;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Frames start 80 apart and are 70 wide, so the first spans 20 to 90 and the second
            // 100 to 170: neither hides the other. The index keeps URLs distinct when the labels
            // are alike.
            links.push_back({labels[i], "quellin://link" + std::to_string(i),
                             Frame{20 + 80 * static_cast<double>(i), 90, 70, 40}});
        }
        return pictureOf(WidgetFamily::systemMedium, std::move(links));
    };
    const LinkRegion hidden{"", "quellin://hidden", Frame{55, 55, 10, 10}};
    const LinkRegion over{"", "quellin://over", Frame{50, 50, 40, 40}};
    const LinkRegion beside{"", "quellin://beside", Frame{200, 50, 40, 40}};
    struct Case {
        const char* name;
        AnsweredPicture picture;
        std::vector<std::string> names;
    };
    // The number is the link's place among all those reached, not among the nameless ones, so a
    // blank link after Map is 2 of 2. With the first of three links hidden, the other two are
    // counted 1 and 2 of 2.
    const Case cases[] = {
        {"texts of their own: read as they are", sideBySide({"Map", "Routes"}), {"Map", "Routes"}},
        {"redacted, no text left: by their place",
         sideBySide({"", ""}),
         {"Link 1 of 2", "Link 2 of 2"}},
        {"one hidden beside one shown", sideBySide({"Map", ""}), {"Map", "Link 2 of 2"}},
        {"spaces alone show no text", sideBySide({" ", "\t\n"}), {"Link 1 of 2", "Link 2 of 2"}},
        {"a text that only starts with a space: as it is", sideBySide({" Map"}), {" Map"}},
        {"counted among the links the keyboard reaches, the hidden one not",
         pictureOf(WidgetFamily::systemMedium, {hidden, over, beside}),
         {"Link 1 of 2", "Link 2 of 2"}},
    };
    for (const Case& c : cases) {
        const host::KeyboardTargets targets =
            host::keyboardTargets(c.picture, WidgetFamily::systemMedium);
        std::vector<std::string> names;
        for (const host::KeyboardLink& link : targets.links) names.push_back(link.name);
        EXPECT_EQ(names, c.names) << c.name;
    }
}

TEST(KeyboardTapsTest, TheWidgetTapsWhereNoLinkLies) {
    // Spans 100 to 238 across and 50 to 108 down, which covers the medium widget's centre at 169,
    // 79 but leaves room all round.
    const LinkRegion centre{"Middle", "quellin://middle", Frame{100, 50, 138, 58}};
    const LinkRegion everything{"All", "quellin://all", Frame{0, 0, 338, 158}};
    struct Case {
        const char* name;
        AnsweredPicture picture;
        WidgetFamily family;
        /// Where it taps, when that is known beforehand.
        std::optional<contract::Point> point;
    };
    // A free centre is moved to the middle of its point: a small widget 158 wide has its centre at
    // 79, so 79.5. When links cover everything the plain centre is expected instead, 338 / 2 = 169
    // and 158 / 2 = 79, with no half added.
    const Case cases[] = {
        {"no links: the point at its centre", pictureOf(WidgetFamily::systemSmall, {}),
         WidgetFamily::systemSmall, contract::Point{79.5, 79.5}},
        {"a link in the middle: beside it", pictureOf(WidgetFamily::systemMedium, {centre}),
         WidgetFamily::systemMedium, std::nullopt},
        {"a circle: on it", pictureOf(WidgetFamily::accessoryCircular, {}),
         WidgetFamily::accessoryCircular, contract::Point{36.5, 36.5}},
        {"links everywhere: its centre, which opens what lies there",
         pictureOf(WidgetFamily::systemMedium, {everything}), WidgetFamily::systemMedium,
         contract::Point{169, 79}},
    };
    for (const Case& c : cases) {
        const contract::Point point = host::keyboardTargets(c.picture, c.family).widgetPoint;
        if (c.point) {
            EXPECT_DOUBLE_EQ(point.x, c.point->x) << c.name;
            EXPECT_DOUBLE_EQ(point.y, c.point->y) << c.name;
            // Cases with a known point stop here, since the checks below would not hold for the
            // one whose links cover everything.
            continue;
        }
        EXPECT_TRUE(onShape(c.family, point)) << c.name;
        for (const LinkRegion& link : c.picture.links) {
            EXPECT_FALSE(link.frame.contains(point.x, point.y))
                << c.name << ": under " << link.label;
        }
        // Where no link lies, a click falls through to the widget's own URL.
        EXPECT_EQ(c.picture.urlAt(point.x, point.y), c.picture.widgetURL) << c.name;
    }
}

TEST(KeyboardTapsTest, AsManyLinksAsAPictureMayCarryKeepTheirRule) {
    // The most links a picture may carry, stacked and sliced so that only some show anywhere:
    // every link reached opens where it taps, every link left out is hidden everywhere.
    std::vector<LinkRegion> links;
    // The four kinds take a quarter of the limit each, the last also taking any remainder.
    const std::size_t quarter = contract::kLinkLimit / 4;
    for (std::size_t i = 0; i < contract::kLinkLimit; ++i) {
        const double step = static_cast<double>(i);
        const std::string number = std::to_string(i);
        if (i < quarter) {  // the whole widget, each under the next
            links.push_back({"Whole" + number, "quellin://whole" + number, {0, 0, 338, 158}});
        } else if (i < 2 * quarter) {  // a column of its own, over them
            // Columns are 4 wide and start 5 apart, so a strip 1 wide stays free between
            // neighbours, where the whole-widget link beneath can still be tapped.
            links.push_back(
                {"Column" + number, "quellin://column" + number, {step * 5, 0, 4, 158}});
        } else if (i < 3 * quarter) {  // no size at all
            // A frame without size holds no point, so it can neither be tapped nor hide what lies
            // under it.
            links.push_back({"Empty" + number, "quellin://empty" + number, {step, step, 0, 0}});
        } else {  // under a point across, between the points' centres
            // Spans from 0.6 to 0.9 within its point, missing the centre at 0.5. It lies over the
            // other links, yet hides none of them at a point's centre.
            links.push_back(
                {"Sliver" + number, "quellin://sliver" + number, {step + 0.6, 10, 0.3, 10}});
        }
    }
    const AnsweredPicture picture = pictureOf(WidgetFamily::systemMedium, links);
    const host::KeyboardTargets targets =
        host::keyboardTargets(picture, WidgetFamily::systemMedium);
    std::size_t columns = 0;
    for (const host::KeyboardLink& link : targets.links) {
        EXPECT_FALSE(link.label.starts_with("Empty")) << link.label;
        EXPECT_FALSE(link.label.starts_with("Sliver"))
            << link.label << ": no point's centre lies in it";
        columns += link.label.starts_with("Column") ? 1 : 0;
        // The label tells apart the whole-widget links, whose frames are all equal; comparing the
        // frame as well checks that it came through unchanged.
        const auto region = std::find_if(links.begin(), links.end(), [&](const LinkRegion& r) {
            return r.frame == link.frame && r.label == link.label;
        });
        ASSERT_NE(region, links.end());
        EXPECT_EQ(picture.urlAt(link.point.x, link.point.y), region->url) << link.label;
    }
    EXPECT_EQ(columns, quarter) << "every column shows";
    // Together with the URL check above, one is enough to show it is the topmost: a tap for any
    // earlier one would open a later link's URL.
    EXPECT_EQ(std::count_if(
                  targets.links.begin(), targets.links.end(),
                  [](const host::KeyboardLink& link) { return link.label.starts_with("Whole"); }),
              1)
        << "only the last whole-widget link shows, beside the columns";
}

}  // namespace
