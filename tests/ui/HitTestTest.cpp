// Which URL a tap opens, on laid-out trees: links, nested widget URLs and the root's, answered
// from the flat link regions a picture carries to the live host, which must answer every point
// as the tree around it says.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/LinkRegions.hpp"
#include "ui/LayoutTestSupport.hpp"

namespace {

using namespace ui;
using testing_support::plainCanvas;
using testing_support::url;

// Builds the tree whose layout the tests below address by index. The Group's node is the root,
// children[0] is the VStack, and children[2] of that is the bottom row, where 0 is the status
// text, 1 the spacer, 2 the Map link and 3 the Routes link. Adding or reordering a view here
// shifts those indices in each test that reads them.
View quickAccessWidget(bool withWidgetURL) {
    const Font linkFont = Font::caption().weight(Font::Weight::semibold);
    View content =
        VStack(HorizontalAlignment::leading, 6,
               {Text(Verbatim{"Riverside loop"}).font(Font::headline()), Spacer(0),
                HStack(VerticalAlignment::center, std::nullopt,
                       {Text(Verbatim{"Running"}).font(Font::caption()), Spacer(4),
                        Link(url("quellin://map"), Label("Map", "map").font(linkFont)),
                        Link(url("quellin://routes"),
                             Label("Routes", "point.topleft.down.to.point.bottomright.curvepath")
                                 .font(linkFont))})});
    View root = Group({content}).privacySensitive(true);
    // The widget URL goes on the outermost view, so it stands for the whole canvas, margins
    // included, and not just for the stack's frame.
    if (withWidgetURL) root = root.widgetURL(url("quellin://routes?from=widget"));
    return root;
}

Point centreOf(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Covers the two levels of the answer on one layout: a point on a link gives the link's
// destination, and a point elsewhere falls back to the root's widget URL.
TEST(HitTest, InnermostLinkElseWidgetURL) {
    const View root = quickAccessWidget(true);
    const LayoutNode layout =
        layoutWidget(root, plainCanvas(338, 158, 16), testing_support::testTexts());
    // children[0] is the VStack inside the Group, and its children[2] is the row that follows the
    // title and the spacer.
    const LayoutNode& row = layout.children[0].children[2];
    const Rect map = row.children[2].frame;
    const Rect routes = row.children[3].frame;
    struct Case {
        const char* name;
        Point point;
        const char* expected;
    };
    // Points are derived from the laid-out frames, so the cases don't depend on font metrics. The
    // last point of Routes is 0.1 inside the far corner, which keeps it clear of the question
    // whether the edge itself belongs to the frame. Map's maxX plus 4 falls in the gap of 8 that
    // the row's default spacing leaves between the links. The margin point (2, 2) lies outside the
    // content, which begins at 16.
    const Case cases[] = {
        {"centre of Map", centreOf(map), "quellin://map"},
        {"Map's symbol", {map.x + 2, map.y + map.height / 2}, "quellin://map"},
        {"centre of Routes", centreOf(routes), "quellin://routes"},
        {"last point of Routes", {routes.maxX() - 0.1, routes.maxY() - 0.1}, "quellin://routes"},
        {"between the links",
         {map.maxX() + 4, map.y + map.height / 2},
         "quellin://routes?from=widget"},
        {"the title", centreOf(layout.children[0].children[0].frame),
         "quellin://routes?from=widget"},
        {"the margin", {2, 2}, "quellin://routes?from=widget"},
        {"the status text", centreOf(row.children[0].frame), "quellin://routes?from=widget"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(urlAt(layout, c.point), c.expected) << c.name;
    }
}

TEST(HitTest, NothingWithoutALinkOrWidgetURL) {
    const View root = quickAccessWidget(false);
    const LayoutNode layout =
        layoutWidget(root, plainCanvas(338, 158, 16), testing_support::testTexts());
    // With no widget URL on the root, a point off the links must give an empty answer, both in the
    // margin and on the title.
    EXPECT_FALSE(urlAt(layout, {2, 2}));
    EXPECT_FALSE(urlAt(layout, centreOf(layout.children[0].children[0].frame)));
    // A link answers for itself and needs no widget URL around it.
    EXPECT_EQ(urlAt(layout, centreOf(layout.children[0].children[2].children[2].frame)),
              "quellin://map");
}

// Puts one widget URL inside another. The first text carries its own, the second inherits the
// stack's, so the two must answer differently although both lie in the same stack.
TEST(HitTest, NearestWidgetURLAroundThePointWins) {
    const View inner =
        Text(Verbatim{"Inner"}).font(Font::headline()).widgetURL(url("quellin://map"));
    const View root = VStack(HorizontalAlignment::leading, 0,
                             {inner, Text(Verbatim{"Outer"}).font(Font::headline())})
                          .widgetURL(url("quellin://routes"));
    const LayoutNode layout =
        layoutWidget(root, plainCanvas(200, 100), testing_support::testTexts());
    EXPECT_EQ(urlAt(layout, centreOf(layout.children[0].frame)), "quellin://map");
    EXPECT_EQ(urlAt(layout, centreOf(layout.children[1].frame)), "quellin://routes");
    // The stack is two headline lines high and centred in a canvas 100 high, so (1, 99) is below
    // it. The root's URL still answers there.
    EXPECT_EQ(urlAt(layout, {1, 99}), "quellin://routes");
}

// What the tree says a tap opens, walked as a person reads it: down through the views that hold
// the point, the innermost link there, else the nearest view around it with a widget URL (the
// root's covers the whole widget). The flat regions must give the same answer everywhere.
struct TreeAnswer {
    // Both pointers refer into the View tree that is walked, so that tree must outlive the answer.
    // Null means nothing was found yet.
    const foundation::URL* link = nullptr;
    const foundation::URL* widgetURL = nullptr;
};

// Walks from the outside in and overwrites the answer at each view that holds the point, so the
// last value written comes from the deepest one. A frame that misses the point ends its whole
// branch. Where siblings overlap, the later one wins.
void walkToPoint(const View& view, const LayoutNode& node, Point point, TreeAnswer& answer) {
    if (!node.frame.contains(point)) return;
    if (const auto& url = view.modifiers().widgetURL) answer.widgetURL = &*url;
    // The link is kept apart from the widget URL, so a widget URL met deeper in the walk can't
    // displace a link found above it.
    if (const auto* link = std::get_if<LinkElement>(&view.element()))
        answer.link = &link->destination;
    // The bound takes the shorter list, since a view and its node need not have equally many
    // children. Pairing by index relies on both lists keeping the same order with nothing skipped,
    // which holds for the trees here because none has an absent child.
    for (std::size_t i = 0; i < view.children().size() && i < node.children.size(); ++i)
        walkToPoint(view.children()[i], node.children[i], point, answer);
}

std::optional<std::string> treeURLAt(const View& root, const LayoutNode& layout, Point point) {
    TreeAnswer answer;
    // Set before the walk, because the walk returns at once for a point in the margin, outside the
    // root's frame, where the root's URL must still answer.
    if (const auto& url = root.modifiers().widgetURL) answer.widgetURL = &*url;
    walkToPoint(root, layout, point, answer);
    // A link takes precedence over a widget URL, whichever of them lies deeper.
    const foundation::URL* opened = answer.link != nullptr ? answer.link : answer.widgetURL;
    if (opened == nullptr) return std::nullopt;
    return opened->absoluteString();
}

// Compares the flat regions with the tree walk over a grid of points, then checks the regions'
// labels.
TEST(LinkRegions, AnswerEveryPointAsTheTreeDoes) {
    const View nested =
        VStack(HorizontalAlignment::leading, 0,
               {Text(Verbatim{"Inner"}).font(Font::headline()).widgetURL(url("quellin://map")),
                Link(url("quellin://routes?from=link"), Label("Routes", "map"))})
            .widgetURL(url("quellin://routes"));
    struct Case {
        const char* name;
        View root;
        WidgetCanvas canvas;
    };
    const Case cases[] = {
        {"links and the root's widget URL", quickAccessWidget(true), plainCanvas(338, 158, 16)},
        {"links without a widget URL", quickAccessWidget(false), plainCanvas(338, 158, 16)},
        {"a nested widget URL beside a link", nested, plainCanvas(200, 100)}};
    for (const Case& c : cases) {
        const LayoutNode layout = layoutWidget(c.root, c.canvas, testing_support::testTexts());
        int points = 0;
        // Starting at 0.25 with steps of 1.5 puts each coordinate a quarter point from a whole
        // one, away from edges at whole points. On 338 by 158 that gives 226 columns and 106 rows,
        // 23956 points; on 200 by 100 it gives 134 by 67, 8978.
        for (double y = 0.25; y < c.canvas.size().height; y += 1.5) {
            for (double x = 0.25; x < c.canvas.size().width; x += 1.5) {
                // An assertion and not an expectation, so the first point that differs ends the
                // test instead of reporting thousands.
                ASSERT_EQ(urlAt(layout, {x, y}), treeURLAt(c.root, layout, {x, y}))
                    << c.name << " at " << x << "," << y;
                ++points;
            }
        }
        // Guards the loops themselves: with an empty canvas they would compare nothing and still
        // pass.
        EXPECT_GT(points, 1000) << c.name;
    }
    const LayoutNode layout = layoutWidget(quickAccessWidget(true), plainCanvas(338, 158, 16),
                                           testing_support::testTexts());
    const std::vector<contract::LinkRegion> regions = linkRegions(layout, Redaction::none);
    // Two regions for two links: the root's widget URL adds none of its own. The size is asserted
    // because the next lines index into the list.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].label, "Map") << "a link's label is the text it shows";
    EXPECT_EQ(regions[1].label, "Routes");
}

// A hidden label must not leave its text in the region, while the region itself stays in the list
// as an empty string in its place.
TEST(LinkRegions, LabelsLeaveOutWhatRedactionHides) {
    // The whole widget is private, as the real one is; one variant lets its Map link opt out.
    const Font linkFont = Font::caption().weight(Font::Weight::semibold);
    // The Map link's own setting is nearer to it than the Group's, so it overrides the Group for
    // that link alone. Routes has none and stays private.
    const View openMap =
        Group({HStack(VerticalAlignment::center, std::nullopt,
                      {Link(url("quellin://map"), Label("Map", "map").font(linkFont))
                           .privacySensitive(false),
                       Link(url("quellin://routes"), Label("Routes", "map").font(linkFont))})})
            .privacySensitive(true);
    struct Case {
        const char* name;
        View root;
        Redaction redaction;
        std::vector<std::string> labels;
    };
    // Redaction of private content spares the link that opted out, giving "Map" and an empty
    // label. Redaction of everything ignores the opt-out and empties both.
    const Case cases[] = {
        {"not redacted", quickAccessWidget(true), Redaction::none, {"Map", "Routes"}},
        {"redacted: the private widget's links say nothing",
         quickAccessWidget(true),
         Redaction::privateContent,
         {"", ""}},
        {"placeholder", quickAccessWidget(true), Redaction::everything, {"", ""}},
        {"redacted, a link marked not private", openMap, Redaction::privateContent, {"Map", ""}},
        {"placeholder, a link marked not private", openMap, Redaction::everything, {"", ""}},
    };
    for (const Case& c : cases) {
        const LayoutNode layout =
            layoutWidget(c.root, plainCanvas(338, 158, 16), testing_support::testTexts());
        std::vector<std::string> labels;
        for (const contract::LinkRegion& region : linkRegions(layout, c.redaction))
            labels.push_back(region.label);
        // Comparing whole lists checks the number of regions and their order as well as the texts.
        EXPECT_EQ(labels, c.labels) << c.name;
    }
}

}  // namespace
