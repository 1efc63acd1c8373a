// The view-tree document (JSON) and outline that the host prints for `render --format tree`
// and `--format outline`.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/ResolvedTree.hpp"
#include "QuellinWidgets/platform/ui/ViewTreeDocument.hpp"
#include "foundation/Bundle.hpp"
#include "foundation/URL.hpp"
#include "ui/LocalizedTestBundle.hpp"

namespace {

using nlohmann::json;

// 2025-12-15T14:00:00Z.
constexpr double kAfternoon = 787500000;

// The channels are written as bytes over 255 so that the outline can print them back as hex: 120,
// 38, 166 becomes #7826A6.
constexpr ui::Color kPurple = ui::Color::sRGB(120 / 255.0, 38 / 255.0, 166 / 255.0);
constexpr ui::Color kNight = ui::Color::sRGB(30 / 255.0, 27 / 255.0, 46 / 255.0);
// Half opacity makes the outline add a fourth pair of digits. 0.25, 0.5, 0.75 and 0.5 times 255
// round to 64, 128, 191 and 128, hence #4080BF80.
constexpr ui::Color kDusk = ui::Color::sRGB(0.25, 0.5, 0.75, 0.5);

// Unwraps the parsed URL at once, so callers have to pass well-formed text.
foundation::URL url(const char* text) {
    return foundation::URL::fromString(text).value();
}

// Opacity is written even when it is 1. Channels are compared as exact doubles, so a value such as
// 120 / 255.0 must survive being printed and parsed again.
json colorJSON(const ui::Color& c) {
    return json{{"red", c.red}, {"green", c.green}, {"blue", c.blue}, {"opacity", c.opacity}};
}

// A set makes the comparison independent of key order while still exposing an extra or a missing
// key.
std::set<std::string> keysOf(const json& object) {
    std::set<std::string> keys;
    for (const auto& item : object.items()) keys.insert(item.key());
    return keys;
}

/// `view` resolved, with the frames and fitted texts of `geometry`, a hand-made layout parallel
/// to the view, laid over its nodes: what layout would have left on them.
void layOver(ui::LayoutNode& node, const ui::LayoutNode& geometry) {
    node.frame = geometry.frame;
    node.drawnText = geometry.drawnText;
    node.scale = geometry.scale;
    node.pointSize = geometry.pointSize;
    node.missingGlyphs = geometry.missingGlyphs;
    // Nodes are paired by position, and the walk stops at the shorter list. A hand-made layout
    // therefore has to list children as they stand after splicing, with no entry for an absent
    // optional child; one entry too many would shift the geometry of its later siblings.
    for (std::size_t i = 0; i < node.children.size() && i < geometry.children.size(); ++i)
        layOver(node.children[i], geometry.children[i]);
    // The background is kept in a list of its own, so its geometry needs a second walk.
    for (std::size_t i = 0; i < node.background.size() && i < geometry.background.size(); ++i)
        layOver(node.background[i], geometry.background[i]);
}

ui::LayoutNode laidOut(const ui::View& view, const ui::TextResolver& texts,
                       const ui::LayoutNode& geometry) {
    // Structure, modifiers and resolved texts come from the view; the geometry replaces just the
    // five fields copied by layOver. A field left unset in the geometry therefore overwrites
    // whatever resolving had put there.
    ui::LayoutNode node = ui::resolvedTree(view, texts);
    layOver(node, geometry);
    return node;
}

/// A tree with one of each kind of child slot: a view, an optional one, and a spliced list.
ui::View sampleTree(std::optional<ui::View> optionalChild) {
    // Tests address these children by index. Without the optional child they run from 0, the
    // headline text, to 7, the link, with the two images at 2 and 3; with it, everything from 2 on
    // moves up by one. Two fonts are set on the first text on purpose, to show which one is kept.
    return ui::VStack(
               ui::HorizontalAlignment::leading, 6,
               {
                   ui::Text("Route paused")
                       .font(ui::Font::headline().weight(ui::Font::Weight::semibold))
                       .font(ui::Font::caption()),
                   ui::Text(ui::Verbatim{"Walk"}),
                   std::move(optionalChild),
                   std::vector<ui::View>{
                       ui::Image("figure.walk"),
                       ui::Image("location.north.fill").foregroundStyle(kPurple).widgetAccentable(),
                   },
                   ui::Text(foundation::Date{kAfternoon}, ui::DateStyle::time).monospacedDigit(),
                   ui::HStack(ui::VerticalAlignment::center, std::nullopt,
                              {ui::Spacer(), ui::ProgressView(0.4, 1).tint(kPurple)}),
                   ui::Label("Route paused", "pause.fill"),
                   ui::Link(url("quellin://map"), ui::Text("Map")),
               })
        .font(ui::Font::caption())
        .lineLimit(1)
        .privacySensitive()
        .widgetURL(url("quellin://routes"))
        .containerBackground(ui::ContainerBackgroundPlacement::widget, ui::Alignment::center(),
                             ui::LinearGradient({kNight, kDusk}, ui::UnitPoint::topLeading(),
                                                ui::UnitPoint::bottomTrailing()));
}

// Gives the tests a German string table, locale and time zone, so that a translated text differs
// visibly from its key and a time from its UTC value. document() builds a resolver from this
// environment and hands back the parsed JSON.
class ViewTreeDocumentTest : public ::testing::Test {
  protected:
    ViewTreeDocumentTest() {
        // "Quellin" is left out of the table so that tests can also show a localized text that has
        // no translation.
        folder.writeTable("de", R"(
            "Route paused" = "Route pausiert";
            "Map" = "Karte";
        )");
        bundle = folder.bundle();
        // The environment holds a pointer to the fixture's own bundle, so the bundle has to stay
        // in place as long as resolvers made from the environment are in use.
        environment.bundle = &bundle;
        environment.locale = "de_DE";
        environment.timeZone = "Europe/Berlin";
    }

    // Without a layout the view is printed directly; with one it is first resolved and given the
    // frames, then printed from the nodes. Parsing throws on malformed output, so tests that go
    // through here also require valid JSON.
    [[nodiscard]] json document(const ui::View& view,
                                const ui::LayoutNode* layout = nullptr) const {
        const ui::TextResolver texts(environment);
        const std::string text = layout != nullptr ? ui::viewTreeJSON(laidOut(view, texts, *layout))
                                                   : ui::viewTreeJSON(view, texts);
        return json::parse(text);
    }

    // Members are destroyed in reverse order, so the environment goes before the bundle it points
    // to, and the bundle before the folder it was made from.
    testing_support::LocalizedTestBundle folder;
    foundation::Bundle bundle;
    ui::EnvironmentValues environment;
};

// Every node carries "modifiers" and "children", so consumers never special-case a leaf.
void expectUniformNodes(const json& node, const std::string& path, bool expectFrames) {
    // A fatal failure leaves just this call; the caller's walk goes on with the siblings.
    ASSERT_TRUE(node.is_object()) << path;
    EXPECT_TRUE(node.at("type").is_string()) << path;
    EXPECT_TRUE(node.at("modifiers").is_object()) << path;
    EXPECT_TRUE(node.at("children").is_array()) << path;
    // Frames are all or nothing: a tree printed with a layout has one on each node visited here,
    // and a tree printed without has none.
    EXPECT_EQ(node.contains("frame"), expectFrames) << path;
    for (std::size_t i = 0; i < node.at("children").size(); ++i) {
        expectUniformNodes(node["children"][i], path + "/" + std::to_string(i), expectFrames);
    }
    // The background's content is a full node but hangs below the modifiers, so the walk over the
    // children would not reach it.
    if (node["modifiers"].contains("containerBackground")) {
        expectUniformNodes(node["modifiers"]["containerBackground"]["content"],
                           path + "/background", expectFrames);
    }
}

TEST_F(ViewTreeDocumentTest, DescribesElementsWithTextsAsShown) {
    const json root = document(sampleTree(std::nullopt));
    expectUniformNodes(root, "root", false);

    EXPECT_EQ(root["type"], "VStack");
    EXPECT_EQ(root["alignment"], "leading");
    EXPECT_EQ(root["spacing"], 6);

    const json& children = root["children"];
    std::vector<std::string> types;
    for (const json& child : children) types.push_back(child["type"].get<std::string>());
    // The absent optional child takes no place; the list is spliced in where it was written.
    EXPECT_EQ(types, (std::vector<std::string>{"Text", "Text", "Image", "Image", "Text", "HStack",
                                               "Label", "Link"}));

    // "text" is what the reader sees in German, while "key" keeps the string looked up in the
    // table. A verbatim text, such as the next child, has no key because nothing is looked up.
    EXPECT_EQ(children[0]["text"], "Route pausiert");
    EXPECT_EQ(children[0]["textKind"], "localized");
    EXPECT_EQ(children[0]["key"], "Route paused");

    EXPECT_EQ(children[1]["text"], "Walk");
    EXPECT_EQ(children[1]["textKind"], "verbatim");
    EXPECT_FALSE(children[1].contains("key"));

    EXPECT_EQ(children[2]["systemName"], "figure.walk");
    EXPECT_EQ(children[3]["systemName"], "location.north.fill");

    // 14:00 UTC in December is 15:00 in Berlin, and the German locale writes it on a 24-hour
    // clock.
    EXPECT_EQ(children[4]["text"], "15:00");
    EXPECT_EQ(children[4]["textKind"], "time");
    EXPECT_FALSE(children[4].contains("key"));

    const json& row = children[5];
    EXPECT_EQ(row["alignment"], "center");
    // A spacing that was not given is printed as null. Leaving it out would make the fields vary,
    // and 0 would read as a spacing that was asked for; the spacer's minLength below follows the
    // same rule.
    EXPECT_TRUE(row["spacing"].is_null());
    EXPECT_EQ(row["children"][0]["type"], "Spacer");
    EXPECT_TRUE(row["children"][0]["minLength"].is_null());
    EXPECT_EQ(row["children"][1]["type"], "ProgressView");
    EXPECT_EQ(row["children"][1]["value"], 0.4);
    EXPECT_EQ(row["children"][1]["total"], 1.0);

    // A label puts its string under "title" and "titleKind" rather than "text" and "textKind", but
    // shares "key" with localized texts.
    EXPECT_EQ(children[6]["title"], "Route pausiert");
    EXPECT_EQ(children[6]["titleKind"], "localized");
    EXPECT_EQ(children[6]["key"], "Route paused");
    EXPECT_EQ(children[6]["systemImage"], "pause.fill");

    EXPECT_EQ(children[7]["url"], "quellin://map");
    // The link's text is a child node of its own and is translated like a text elsewhere in the
    // tree.
    EXPECT_EQ(children[7]["children"][0]["text"], "Karte");
}

TEST_F(ViewTreeDocumentTest, PresentOptionalChildTakesItsPlace) {
    const json root = document(sampleTree(ui::Text(ui::Verbatim{"Stale"})));
    // The eight children of the tree without the optional one, plus one. The count is fatal
    // because the lines below index into the array.
    ASSERT_EQ(root["children"].size(), 9U);
    EXPECT_EQ(root["children"][2]["text"], "Stale");
    EXPECT_EQ(root["children"][3]["systemName"], "figure.walk");
}

TEST_F(ViewTreeDocumentTest, ModifiersHoldOnlyWhatIsSetOnTheNode) {
    const json root = document(sampleTree(std::nullopt));
    const json& children = root["children"];

    // The whole key set is compared, so a modifier printed although it was not set would fail
    // here. Alignment and spacing are missing because they are fields of the element.
    EXPECT_EQ(keysOf(root["modifiers"]),
              (std::set<std::string>{"widgetURL", "privacySensitive", "containerBackground", "font",
                                     "lineLimit"}));
    EXPECT_EQ(root["modifiers"]["widgetURL"], "quellin://routes");
    EXPECT_EQ(root["modifiers"]["privacySensitive"], true);
    // No weight was set on this font, so the object holds the style alone.
    EXPECT_EQ(root["modifiers"]["font"], (json{{"style", "caption"}}));
    EXPECT_EQ(root["modifiers"]["lineLimit"], 1);

    const json& background = root["modifiers"]["containerBackground"];
    EXPECT_EQ(background["placement"], "widget");
    EXPECT_EQ(background["alignment"], "center");
    EXPECT_EQ(background["content"]["type"], "LinearGradient");
    // The braces make an array here, since the elements are objects; nlohmann builds an object
    // just when each element is a pair that starts with a string.
    EXPECT_EQ(background["content"]["colors"], (json{colorJSON(kNight), colorJSON(kDusk)}));
    // Unit points run from 0, 0 at the top leading corner to 1, 1 at the bottom trailing one, so y
    // grows downwards.
    EXPECT_EQ(background["content"]["startPoint"], (json{{"x", 0.0}, {"y", 0.0}}));
    EXPECT_EQ(background["content"]["endPoint"], (json{{"x", 1.0}, {"y", 1.0}}));

    // The first (innermost) font holds: headline with its weight, not the caption set after.
    EXPECT_EQ(children[0]["modifiers"],
              (json{{"font", {{"style", "headline"}, {"weight", "semibold"}}}}));
    // Inherited values are not repeated on children: the document shows what was written.
    EXPECT_EQ(children[1]["modifiers"], json::object());
    EXPECT_EQ(children[2]["modifiers"], json::object());
    // The colour belongs to the second image alone; the first image, spliced in from the same
    // list, stays without modifiers.
    EXPECT_EQ(children[3]["modifiers"],
              (json{{"widgetAccentable", true}, {"foregroundStyle", colorJSON(kPurple)}}));
    EXPECT_EQ(children[4]["modifiers"], (json{{"monospacedDigit", true}}));
    // A tint has its own key and is not folded into foregroundStyle.
    EXPECT_EQ(children[5]["children"][1]["modifiers"], (json{{"tint", colorJSON(kPurple)}}));
}

TEST_F(ViewTreeDocumentTest, TextModifiersAndExplicitFalseFlags) {
    const ui::View text =
        ui::Text("Quellin")
            .font(ui::Font::custom("Unbounded-Black", 16, ui::Font::TextStyle::headline))
            .tracking(-0.6)
            .lineLimit(2)
            .minimumScaleFactor(0.7)
            .accessibilityLabel("Route paused")
            .privacySensitive(false)
            .widgetAccentable(false);
    const json node = document(text);
    const json& modifiers = node["modifiers"];
    // For a custom font "style" is the one it scales with, and "size" is its size at large, before
    // scaling. No weight appears although the name ends in "Black": the document lists what was
    // set, not what drawing takes from the name.
    EXPECT_EQ(modifiers["font"],
              (json{{"style", "headline"}, {"custom", "Unbounded-Black"}, {"size", 16}}));
    EXPECT_EQ(modifiers["tracking"], -0.6);
    EXPECT_EQ(modifiers["lineLimit"], 2);
    EXPECT_EQ(modifiers["minimumScaleFactor"], 0.7);
    // Resolved like a localized text, so a screen reader hears the translation.
    EXPECT_EQ(modifiers["accessibilityLabel"], "Route pausiert");
    // Set to false is still set: it must not look the same as "not set here".
    EXPECT_EQ(modifiers["privacySensitive"], false);
    EXPECT_EQ(modifiers["widgetAccentable"], false);
    // A flag never set is absent, which is what tells it apart from the explicit false above.
    EXPECT_FALSE(modifiers.contains("monospacedDigit"));
    EXPECT_FALSE(modifiers.contains("foregroundStyle"));
    EXPECT_EQ(node["text"], "Quellin");  // no entry in the table: shown as written
}

TEST_F(ViewTreeDocumentTest, ElementFieldsOfTheRemainingTypes) {
    struct Case {
        const char* name;
        ui::View view;
        json expectedFields;
    };
    // The interpolated text is not in the table, so its format serves as the text and the
    // arguments fill it in: "%@ · %@" with "Walk" and "2.40 km". "key" keeps the placeholders. The
    // verbatim label uses a string that does have a translation, to show that it is not looked up.
    const Case cases[] = {
        {"clear colour", ui::ColorView(ui::Color::clear()),
         json{{"color", {{"red", 0.0}, {"green", 0.0}, {"blue", 0.0}, {"opacity", 0.0}}}}},
        {"spacer with a minimum", ui::Spacer(4), json{{"minLength", 4.0}}},
        {"trailing stack", ui::VStack(ui::HorizontalAlignment::trailing, 0, {}),
         json{{"alignment", "trailing"}, {"spacing", 0.0}}},
        {"bottom row", ui::HStack(ui::VerticalAlignment::bottom, 2.5, {}),
         json{{"alignment", "bottom"}, {"spacing", 2.5}}},
        {"group", ui::Group({}), json::object()},
        {"verbatim label", ui::Label(ui::Verbatim{"Route paused"}, "map"),
         json{{"title", "Route paused"}, {"titleKind", "verbatim"}, {"systemImage", "map"}}},
        {"interpolated text",
         ui::Text(ui::LocalizedStringKey::interpolated("%@ \u00B7 %@", {"Walk", "2.40 km"})),
         json{{"text", "Walk \u00B7 2.40 km"}, {"textKind", "localized"}, {"key", "%@ \u00B7 %@"}}},
    };
    for (const auto& c : cases) {
        const json node = document(c.view);
        for (const auto& field : c.expectedFields.items()) {
            EXPECT_EQ(node[field.key()], field.value()) << c.name << ": " << field.key();
        }
        // The 3 stands for "type", "modifiers" and "children", which a node has whatever its kind.
        // An empty group thus has 3 fields and the verbatim label 3 + 3 = 6, so a stray "key" on
        // that label would be caught.
        EXPECT_EQ(node.size(), c.expectedFields.size() + 3) << c.name << " has unexpected fields";
    }
}

TEST_F(ViewTreeDocumentTest, BackgroundAlignmentsUseTheToolkitNames) {
    using H = ui::HorizontalAlignment;
    using V = ui::VerticalAlignment;
    struct Case {
        ui::Alignment alignment;
        const char* expected;
    };
    // Three horizontal by three vertical positions give nine names. The vertical part comes first,
    // and a centred axis is dropped from the name unless both are centred: leading with center is
    // "leading", leading with top is "topLeading".
    const Case cases[] = {
        {{H::center, V::center}, "center"},
        {{H::leading, V::top}, "topLeading"},
        {{H::center, V::top}, "top"},
        {{H::trailing, V::top}, "topTrailing"},
        {{H::leading, V::center}, "leading"},
        {{H::trailing, V::center}, "trailing"},
        {{H::leading, V::bottom}, "bottomLeading"},
        {{H::center, V::bottom}, "bottom"},
        {{H::trailing, V::bottom}, "bottomTrailing"},
    };
    for (const auto& c : cases) {
        // An empty group is enough to carry the modifier, so nothing else in the document varies
        // between cases.
        const ui::View view = ui::Group({}).containerBackground(
            ui::ContainerBackgroundPlacement::widget, c.alignment, ui::ColorView(kNight));
        EXPECT_EQ(document(view)["modifiers"]["containerBackground"]["alignment"], c.expected)
            << c.expected;
    }
}

TEST_F(ViewTreeDocumentTest, InvalidUTF8InATextIsReplacedNotFatal) {
    // The byte FF cannot occur in UTF-8, and nlohmann's dump throws on such input in its default
    // mode, which would lose the whole document over one text. The space after \xFF also ends the
    // escape; a letter b there would be read as another hex digit.
    const std::string text =
        ui::viewTreeJSON(ui::Text(ui::Verbatim{"bad \xFF byte"}), ui::TextResolver(environment));
    const json node = json::parse(text);
    EXPECT_EQ(node["text"], "bad \uFFFD byte");
}

// Parallel to sampleTree without its optional child: eight children in the same order, two below
// the row and one below the link. Adding a child to that tree means adding a box here at the same
// place.
ui::LayoutNode sampleLayout() {
    auto box = [](double x, double y, double w, double h) {
        ui::LayoutNode node;
        node.frame = ui::Rect{x, y, w, h};
        return node;
    };
    ui::LayoutNode root = box(0, 0, 158, 158);
    // The width of 126 is the 158 of the widget less a margin of 16 on both sides. The title is
    // the one text here that is both cut and shrunk.
    ui::LayoutNode title = box(16, 16, 126, 22.5);
    title.drawnText = "Route pau\u2026";
    title.scale = 0.85;
    title.pointSize = 17 * 0.85;
    ui::LayoutNode row = box(16, 100, 126, 4);
    // The spacer takes 8 and the progress bar 118, together the row's 126. Frames count from the
    // widget's corner, not the parent's, so the bar starts at 16 + 8 = 24.
    row.children = {box(16, 100, 8, 4), box(24, 100, 118, 4)};
    ui::LayoutNode label = box(16, 110, 126, 16);
    label.drawnText = "Route pausiert";
    label.scale = 1;
    ui::LayoutNode link = box(16, 130, 40, 16);
    link.children = {box(16, 130, 40, 16)};
    root.children = {title,
                     box(16, 40, 30, 16),
                     box(16, 60, 16, 16),
                     box(36, 60, 16, 16),
                     box(16.06, 80.46, 30, 16),
                     row,
                     label,
                     link};
    // The background fills the widget to its edges, outside the margins that the children keep.
    root.background = {box(0, 0, 158, 158)};
    return root;
}

TEST_F(ViewTreeDocumentTest, LayoutAddsFramesAndDrawnTexts) {
    const ui::LayoutNode layout = sampleLayout();
    const json root = document(sampleTree(std::nullopt), &layout);
    expectUniformNodes(root, "root", true);

    EXPECT_EQ(root["frame"], (json{{"x", 0.0}, {"y", 0.0}, {"width", 158.0}, {"height", 158.0}}));
    const json& title = root["children"][0];
    EXPECT_EQ(title["frame"], (json{{"x", 16.0}, {"y", 16.0}, {"width", 126.0}, {"height", 22.5}}));
    EXPECT_EQ(title["drawnText"], "Route pau\u2026");
    EXPECT_EQ(title["scale"], 0.85);
    // Written as the same product as in the layout, because the comparison is exact.
    EXPECT_EQ(title["pointSize"], 17 * 0.85);
    // The second text was given no drawn text in the layout, so the key is left out instead of
    // being null or empty.
    EXPECT_FALSE(root["children"][1].contains("drawnText"));
    // 24 is the position in the widget; relative to its row the bar would be at 8.
    EXPECT_EQ(root["children"][5]["children"][1]["frame"]["x"], 24.0);
    EXPECT_EQ(root["children"][6]["drawnText"], "Route pausiert");
    EXPECT_EQ(root["children"][7]["children"][0]["frame"]["y"], 130.0);
    EXPECT_EQ(root["modifiers"]["containerBackground"]["content"]["frame"]["width"], 158.0);
}

TEST_F(ViewTreeDocumentTest, TextsLackingGlyphsSayHowManyAndOthersSayNothing) {
    ui::LayoutNode layout = sampleLayout();
    // Index 0 is a text and index 6 a label, so the count is expected on both kinds of node.
    layout.children[0].missingGlyphs = 2;
    layout.children[6].missingGlyphs = 1;
    const json root = document(sampleTree(std::nullopt), &layout);
    EXPECT_EQ(root["children"][0]["missingGlyphs"], 2);
    EXPECT_EQ(root["children"][6]["missingGlyphs"], 1);
    EXPECT_FALSE(root["children"][1].contains("missingGlyphs"));
    // With nothing set on the layout, even the node that had a count above must come out without
    // the key, not with a 0.
    const ui::LayoutNode complete = sampleLayout();
    EXPECT_FALSE(
        document(sampleTree(std::nullopt), &complete)["children"][0].contains("missingGlyphs"));
    // People see it in the outline as well.
    const ui::TextResolver texts(environment);
    EXPECT_NE(ui::viewTreeOutline(laidOut(sampleTree(std::nullopt), texts, layout))
                  .find("missingGlyphs=2"),
              std::string::npos);
}

TEST_F(ViewTreeDocumentTest, OutlineShowsOneIndentedLinePerElement) {
    const ui::View tree =
        ui::VStack(
            ui::HorizontalAlignment::leading, 6,
            {
                ui::Text("Quellin")
                    .font(ui::Font::custom("Unbounded-Black", 16, ui::Font::TextStyle::headline))
                    .tracking(-0.6),
                ui::Image("location.north.fill").foregroundStyle(kPurple).widgetAccentable(),
                ui::HStack(ui::VerticalAlignment::top, std::nullopt,
                           {ui::Label("Route paused", "pause.fill")
                                .font(ui::Font::caption().weight(ui::Font::Weight::semibold)),
                            ui::Spacer(4), ui::ProgressView(0.25, 1).tint(kDusk)}),
                ui::Text(ui::Verbatim{"say \"hi\"\nbye"}).privacySensitive(false),
                ui::Link(url("quellin://map"), ui::Text("Map")),
            })
            .font(ui::Font::caption())
            .lineLimit(1);
    // A level of depth adds two spaces, and two spaces part an element from its modifiers. The key
    // follows "localized" only where it differs from the text shown, so "Quellin" stands without
    // one. A true flag is its bare name, a false one is spelled out. Quotes and line breaks inside
    // a text are escaped.
    const std::string expected =
        "VStack(alignment: leading, spacing: 6)  font=caption lineLimit=1\n"
        "  Text \"Quellin\" [localized]  font=custom(Unbounded-Black, 16, relativeTo: headline) "
        "tracking=-0.6\n"
        "  Image \"location.north.fill\"  foregroundStyle=#7826A6 widgetAccentable\n"
        "  HStack(alignment: top, spacing: default)\n"
        "    Label \"Route pausiert\" [localized \"Route paused\"] systemImage: \"pause.fill\"  "
        "font=caption.weight(semibold)\n"
        "    Spacer(minLength: 4)\n"
        "    ProgressView(value: 0.25, total: 1)  tint=#4080BF80\n"
        "  Text \"say \\\"hi\\\"\\nbye\" [verbatim]  privacySensitive=false\n"
        "  Link(destination: quellin://map)\n"
        "    Text \"Karte\" [localized \"Map\"]\n";
    EXPECT_EQ(ui::viewTreeOutline(tree, ui::TextResolver(environment)), expected);
}

TEST_F(ViewTreeDocumentTest, OutlineKeepsEveryHardLineBreakOnItsLine) {
    const std::string outline =
        ui::viewTreeOutline(ui::Text(ui::Verbatim{"a\nb\rc\vd\fe\u0085f\u2028g\u2029h"}),
                            ui::TextResolver(environment));
    // The one real line break is the last character, so a reader can still count one line per
    // element.
    EXPECT_EQ(outline, "Text \"a\\nb\\rc\\vd\\fe\\u0085f\\u2028g\\u2029h\" [verbatim]\n");
}

TEST_F(ViewTreeDocumentTest, OutlineWithLayoutAndBackground) {
    const ui::View tree =
        ui::VStack(ui::HorizontalAlignment::leading, std::nullopt,
                   {ui::Text("Route paused"),
                    ui::Text(foundation::Date{kAfternoon}, ui::DateStyle::time).monospacedDigit()})
            .widgetURL(url("quellin://routes"))
            .containerBackground(ui::ContainerBackgroundPlacement::widget, ui::Alignment::center(),
                                 ui::ColorView(kNight));
    ui::LayoutNode layout;
    layout.frame = {0, 0, 158, 158};
    layout.background.resize(1);
    layout.background[0].frame = {0, 0, 158, 158};
    layout.children.resize(2);
    // Layouts are filled in by position: index 0 is the translated text and index 1 the time.
    layout.children[0].frame = {16, 16, 126, 22.5};
    layout.children[0].drawnText = "Route pau\u2026";
    layout.children[0].scale = 0.85;
    // 20 * 0.85 is 17, printed as pt=17: the size after scaling, without trailing decimals.
    layout.children[0].pointSize = 20 * 0.85;
    // Chosen to show rounding to one decimal: 16.06 becomes 16.1 and 40.46 becomes 40.5.
    layout.children[1].frame = {16.06, 40.46, 30, 16};
    layout.children[1].drawnText = "15:00";  // drawn in full: nothing to point out
    layout.children[1].scale = 1;

    // The background comes before the children, with its content one level deeper. Frames stand
    // last but for what fitting changed: the drawn text, scale and points follow for the cut title
    // alone, since the time has a scale of 1 and its full text.
    const std::string expected =
        "VStack(alignment: leading, spacing: default)  widgetURL=quellin://routes  "
        "@ (0, 0, 158\u00D7158)\n"
        "  background: (widget, center)\n"
        "    Color #1E1B2E  @ (0, 0, 158\u00D7158)\n"
        "  Text \"Route pausiert\" [localized \"Route paused\"]  @ (16, 16, 126\u00D722.5) "
        "drawn=\"Route pau\u2026\" scale=0.85 pt=17\n"
        "  Text \"15:00\" [time]  monospacedDigit  @ (16.1, 40.5, 30\u00D716)\n";
    const ui::TextResolver texts(environment);
    EXPECT_EQ(ui::viewTreeOutline(laidOut(tree, texts, layout)), expected);
    // Without a layout there are no frames at all.
    EXPECT_EQ(ui::viewTreeOutline(tree, ui::TextResolver(environment)).find('@'),
              std::string::npos);
}

}  // namespace
