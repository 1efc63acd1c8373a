// The widget's own tree laid out in every family at every text size (and right to left), held
// against a record of its frames, styles and fitted texts: a change to how layout resolves or
// places anything shows here as the lines that moved. The record is
// tests/ui/data/widget-trees.txt; QUELLIN_RECORD_WIDGET_TREES=1 writes it afresh from the
// code under test, for a change that means to move things.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"
#include "QuellinWidgets/view/QuellinWidgetView.hpp"
#include "contract/WidgetFamily.hpp"
#include "foundation/NumberText.hpp"
#include "ui/LayoutTestSupport.hpp"

namespace {

using namespace ui;
using contract::WidgetFamily;

// A fixed report time, so the trees don't depend on when the test runs.
constexpr double kReported = 787500000;

// The fields are filled by position, so a change to their order in QuellinWidgetSnapshot has to be
// matched here. The fresh and the stale cases share these values and differ in how long after the
// report the entry is dated.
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

/// Shortest text that reads back as the same double, so the record holds exact values.
std::string number(double value) {
    return foundation::shortestNumberText(value);
}

std::string colour(const Color& c) {
    return "(" + number(c.red) + "," + number(c.green) + "," + number(c.blue) + "," +
           number(c.opacity) + ")";
}

// Builds style, then ".weight", then "/name@size", leaving out the parts the font doesn't set. A
// font with a custom name must also carry a custom size, since the size is read without a check of
// its own.
std::string fontText(const Font& font) {
    std::string text = std::string(textStyleNames.nameOf(font.style));
    if (font.explicitWeight) text += "." + std::string(weightNames.nameOf(*font.explicitWeight));
    if (font.customName) text += "/" + *font.customName + "@" + number(*font.customSize);
    return text;
}

/// One line per node, in document order (the view, its background, then its children).
void describe(const LayoutNode& node, int depth, std::ostringstream& out) {
    const ResolvedStyle& style = node.style;
    // Two spaces per level, so a node at depth 2 starts after four. Depth is the record's sole
    // sign of nesting.
    out << std::string(static_cast<std::size_t>(2 * depth), ' ')
        << elementTypeName(node.view.element()) << " @" << number(node.frame.x) << ","
        << number(node.frame.y) << "," << number(node.frame.width) << ","
        << number(node.frame.height) << " font=" << fontText(style.resolvedFont())
        << " size=" << number(style.resolvedPointSize());
    // Optional values are written only when set, so a style that goes from unset to an explicit
    // value changes the line even if the drawing stays the same. The values without a condition
    // are the resolved ones and appear for every node.
    if (style.lineLimit) out << " lines=" << *style.lineLimit;
    out << " minScale=" << number(style.resolvedMinimumScale());
    if (style.tracking) out << " tracking=" << number(*style.tracking);
    if (style.monospacedDigit) out << " monospacedDigit";
    if (style.foregroundStyle) out << " fg=" << colour(*style.foregroundStyle);
    if (style.tint) out << " tint=" << colour(*style.tint);
    if (style.accentGroup) out << " accent";
    if (style.privacySensitive) out << " private";
    // The text goes out unescaped. A line break inside it would spread the node over two lines of
    // the record, which readRecord joins again unless the second starts with "== ".
    if (node.drawnText) out << " drawn=\"" << *node.drawnText << "\"";
    if (node.scale) out << " scale=" << number(*node.scale);
    if (node.pointSize) out << " pt=" << number(*node.pointSize);
    if (node.missingGlyphs > 0) out << " missing=" << node.missingGlyphs;
    out << '\n';
    // Backgrounds and children are both written one level deeper with no mark between them, so
    // their order is what tells them apart.
    for (const LayoutNode& background : node.background) describe(background, depth + 1, out);
    for (const LayoutNode& child : node.children) describe(child, depth + 1, out);
}

// One layout to check. The name is the key in the record, so renaming a case means recording
// again, and two cases with one name would have their trees joined under it.
struct Case {
    std::string name;
    QuellinWidgetSnapshot snapshot;
    double secondsAfterReport;
    WidgetFamily family;
    DynamicTypeSize textSize;
    LayoutDirection direction;
};

std::vector<Case> cases() {
    const WidgetFamily families[] = {
        WidgetFamily::systemSmall,          WidgetFamily::systemMedium,
        WidgetFamily::systemLarge,          WidgetFamily::accessoryCircular,
        WidgetFamily::accessoryRectangular, WidgetFamily::accessoryInline};
    std::vector<Case> all;
    for (WidgetFamily family : families) {
        for (const std::string_view sizeName : dynamicTypeSizeNames.names()) {
            // The name comes from the same table that looks it up, so the result is there to
            // dereference.
            const DynamicTypeSize size = *dynamicTypeSizeNames.valueNamed(sizeName);
            all.push_back({std::string(contract::widgetFamilyNames.nameOf(family)) + " " +
                               std::string(sizeName),
                           running(), 10, family, size, LayoutDirection::leftToRight});
        }
        // Without a route the home families show a text with no line limit, which wraps.
        all.push_back(
            {std::string(contract::widgetFamilyNames.nameOf(family)) + " empty accessibility2",
             QuellinWidgetSnapshot::empty(), 10, family, DynamicTypeSize::accessibility2,
             LayoutDirection::leftToRight});
        // Differs from the family's plain "large" case in two ways, 600 seconds after the report
        // instead of 10 and the direction, so a change seen only here may come from either.
        all.push_back(
            {std::string(contract::widgetFamilyNames.nameOf(family)) + " stale rightToLeft large",
             running(), 600, family, DynamicTypeSize::large, LayoutDirection::rightToLeft});
    }
    return all;
}

std::string describeCase(const Case& c) {
    // The case's values are set before the resolver and the scope are built, so both work from the
    // same environment.
    EnvironmentValues environment = testing_support::testEnvironment();
    environment.widgetFamily = c.family;
    environment.dynamicTypeSize = c.textSize;
    environment.layoutDirection = c.direction;
    const TextResolver texts(environment);
    // The scope covers just the call to body() and ends with the lambda. Layout runs after it and
    // gets the environment through the resolver.
    const View view = [&] {
        const EnvironmentScope scope(environment);
        return QuellinWidgetView(
                   QuellinEntry{c.snapshot.updatedAt.addingTimeInterval(c.secondsAfterReport),
                                c.snapshot})
            .body();
    }();
    const WidgetCanvas canvas =
        widgetkit::canvasFor(c.family, widgetkit::DeviceProfile::defaultProfile());
    std::ostringstream out;
    describe(layoutWidget(view, canvas, texts), 0, out);
    return out.str();
}

/// The record's cases: "== name" lines, each followed by its tree.
std::map<std::string, std::string> readRecord(const std::filesystem::path& path) {
    std::map<std::string, std::string> record;
    std::ifstream in(path);
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0) {
            // "== systemSmall large" gives the key "systemSmall large".
            name = line.substr(3);
            // Makes the entry even if no tree lines follow, so an empty tree is still found as a
            // recorded case.
            record[name];
        } else if (!name.empty()) {
            // getline strips the line break; putting it back makes the text equal to what describe
            // writes, which ends each node with one.
            record[name] += line + "\n";
        }
    }
    return record;
}

TEST(ResolvedTree, EveryFamilyAndTextSizeKeepsItsFramesStylesAndTexts) {
    const char* source = std::getenv("QUELLIN_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "the test runs from ctest, which names the source folder";
    const std::filesystem::path path =
        std::filesystem::path(source) / "tests/ui/data/widget-trees.txt";
    // Only the variable's presence counts, so setting it to 0 records as well.
    if (std::getenv("QUELLIN_RECORD_WIDGET_TREES") != nullptr) {
        std::ofstream out(path, std::ios::trunc);
        for (const Case& c : cases()) out << "== " << c.name << "\n" << describeCase(c);
        ASSERT_TRUE(out.good()) << "cannot write " << path;
        // Skipping also leaves the test here, so a recording run shows as skipped and never
        // compares the code with what it has just written.
        GTEST_SKIP() << "recorded " << path;
    }
    const std::map<std::string, std::string> record = readRecord(path);
    ASSERT_FALSE(record.empty()) << "no record at " << path;
    for (const Case& c : cases()) {
        const auto recorded = record.find(c.name);
        // Stops the test, because the next line reads through the iterator. The comparison itself
        // is an EXPECT, so one run lists every case that moved.
        ASSERT_NE(recorded, record.end()) << c.name << " is not in the record";
        EXPECT_EQ(describeCase(c), recorded->second) << c.name;
    }
}

}  // namespace
