// The fallback faces on demand: a widget whose texts the system's and the bundle's own faces
// draw alone is laid out and painted without the fallback faces, and comes out frame for frame
// and pixel for pixel as it does with them; a text that needs one, a Latin text with Chinese in
// it among them, brings them in, and from then on the process keeps them. The real widget in
// every family, laid out and painted in this process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/ResolvedTree.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/ImageWriter.hpp"
#include "QuellinWidgets/platform/ui/drawing/WidgetLayout.hpp"
#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"
#include "QuellinWidgets/view/QuellinWidgetView.hpp"

namespace {

using namespace ui;
using widgetkit::WidgetFamily;

// Draws the same widgets twice in one process, once before and once after the shared font library
// takes on its fallback faces, and compares the recorded text frames and pixels. Each case is
// built in each family with fixed dates and time zone, so the loaded faces are what differs
// between the passes. Laying out one text with Chinese in it makes the switch, which cannot be
// undone here, so the first recording has to come before it. Both passes walk the same tables in
// the same order, and an equal index stands for the same case and family.
struct Case {
    const char* name;
    const char* locale;
    std::string status, mode, distance;
    // Last, because the rows fill the fields by position and may leave this one out; such a row is
    // drawn light.
    ColorScheme scheme = ColorScheme::light;
};

// Every row has to need the own faces alone in all families, or the first pass would bring the
// others in. A locale counts through the characters it produces: ja_JP with Latin texts belongs
// here, while ar_EG with the same texts stands among the needing cases for its digits. The first
// row also serves as the probe of the library's state.
const Case kOwnFacesCases[] = {
    {"Latin", "en_US", "Spoofing", "Walk", "2.40 km"},
    {"Latin, dark", "en_US", "Spoofing", "Walk", "2.40 km", ColorScheme::dark},
    {"accents and a 24-hour time", "de_DE", "Stra\u00DFe am Fl\u00FC\u00DFchen", "Gehen",
     "2,40 km"},
    {"Greek", "el_GR", "\u0394\u03B9\u03B1\u03B4\u03C1\u03BF\u03BC\u03AE",
     "\u03A0\u03B5\u03C1\u03C0\u03AC\u03C4\u03B7\u03BC\u03B1", "2,40 \u03C7\u03BB\u03BC"},
    {"Cyrillic", "ru_RU", "\u041C\u0430\u0440\u0448\u0440\u0443\u0442",
     "\u041F\u0435\u0448\u043A\u043E\u043C", "2,40 \u043A\u043C"},
    {"Latin in a Japanese locale", "ja_JP", "Spoofing", "Walk", "2.40 km"},
    {"too long for any family", "en_US",
     "A status far too long to show whole in any family of the widget at all", "Walk", "2.40 km"},
};

const WidgetFamily kFamilies[] = {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                  WidgetFamily::accessoryInline, WidgetFamily::accessoryCircular,
                                  WidgetFamily::accessoryRectangular};

struct Drawn {
    std::string what;
    std::vector<std::string> texts;  // each drawn text with its frame
    // Stays empty when painting gives no picture.
    std::vector<std::uint8_t> pixels;
};

struct Widget {
    TextResolver texts;
    WidgetCanvas canvas;
    View view;
};

Widget widget(const Case& c, WidgetFamily family) {
    EnvironmentValues environment;
    environment.widgetFamily = family;
    environment.locale = c.locale;
    environment.timeZone = "UTC";
    environment.colorScheme = c.scheme;
    const QuellinWidgetSnapshot snapshot{foundation::Date{787500000},
                                         c.status,
                                         "running",
                                         true,
                                         c.distance,
                                         c.mode,
                                         0.35,
                                         900.0,
                                         "system"};
    // Has to be a named local that lives until the return value is built, so that body() below
    // runs inside this environment.
    const EnvironmentScope scope(environment);
    return {TextResolver(environment),
            widgetkit::canvasFor(family, widgetkit::DeviceProfile::defaultProfile()),
            QuellinWidgetView(QuellinEntry{foundation::Date{787500030}, snapshot}).body()};
}

// Visits a node before its children, so two layouts of the same shape list their texts in the same
// order. Position and size go into the string, so a text that moved or was cut differently shows
// up as a mismatch by itself, apart from the pixels.
void collectTexts(const LayoutNode& node, std::vector<std::string>& texts) {
    if (node.drawnText) {
        texts.push_back(*node.drawnText + " @ " + std::to_string(node.frame.x) + "," +
                        std::to_string(node.frame.y) + " " + std::to_string(node.frame.width) +
                        "x" + std::to_string(node.frame.height));
    }
    for (const LayoutNode& child : node.children) collectTexts(child, texts);
}

// Gives 7 cases times 5 families, 35 entries, in table order.
std::vector<Drawn> drawEveryCase() {
    std::vector<Drawn> drawn;
    for (const Case& c : kOwnFacesCases) {
        for (const WidgetFamily family : kFamilies) {
            const Widget w = widget(c, family);
            Drawn d;
            d.what = std::string(c.name) + ", " +
                     std::string(contract::widgetFamilyNames.nameOf(family));
            const LayoutNode layout = layoutWidget(w.view, w.canvas, w.texts);
            collectTexts(layout, d.texts);
            PaintOptions options;
            // The scheme is passed twice: through the environment for the view and here for the
            // painter.
            options.colorScheme = c.scheme;
            if (const auto picture = paintWidgetPicture(layout, w.canvas, w.texts, options))
                d.pixels = picture->rgba;
            drawn.push_back(std::move(d));
        }
    }
    return drawn;
}

TEST(FallbackFaces, TextsTheOwnFacesCoverAreDrawnAlikeWithoutThem) {
    FontLibrary& library = FontLibrary::shared();
    const Widget latin = widget(kOwnFacesCases[0], WidgetFamily::systemSmall);
    // Plain Latin needs no fallback face, so another answer means that something earlier in this
    // process has brought them in, and nothing is left to compare against.
    if (library.facesFor(resolvedTree(latin.view, latin.texts)) != FaceSet::own)
        GTEST_SKIP() << "this process already draws with the fallback faces";

    // Asked of every case before the first is drawn, so a row that would bring the faces in is
    // named here.
    for (const Case& c : kOwnFacesCases) {
        for (const WidgetFamily family : kFamilies) {
            const Widget w = widget(c, family);
            EXPECT_EQ(library.facesFor(resolvedTree(w.view, w.texts)), FaceSet::own)
                << c.name << ", " << contract::widgetFamilyNames.nameOf(family);
        }
    }
    const std::vector<Drawn> alone = drawEveryCase();

    // Asking which faces a tree needs brings none in.
    const Case needing[] = {
        {"Latin and Chinese in one text", "en_US", "Riverside \u6CBF\u6CB3 loop", "Walk",
         "2.40 km"},
        {"an emoji", "en_US", "Spoofing", "Walk \U0001F6B6", "2.40 km"},
        {"Arabic", "en_US", "\u0645\u0633\u0627\u0631", "Walk", "2.40 km"},
        {"Arabic digits in the time", "ar_EG", "Spoofing", "Walk", "2.40 km"},
    };
    for (const Case& c : needing) {
        const Widget w = widget(c, WidgetFamily::systemSmall);
        EXPECT_EQ(library.facesFor(resolvedTree(w.view, w.texts)), FaceSet::everyScript) << c.name;
    }
    EXPECT_EQ(library.facesFor(resolvedTree(latin.view, latin.texts)), FaceSet::own);

    // Drawing the Latin and Chinese text brings them in for good.
    const Widget mixed = widget(needing[0], WidgetFamily::systemSmall);
    // Layout alone makes the switch; this widget is not painted.
    const LayoutNode mixedLayout = layoutWidget(mixed.view, mixed.canvas, mixed.texts);
    // The same tree was answered with own a few lines up: the answer depends on what the process
    // has loaded as well as on the tree.
    EXPECT_EQ(library.facesFor(resolvedTree(latin.view, latin.texts)), FaceSet::everyScript);
    std::vector<std::string> mixedTexts;
    collectTexts(mixedLayout, mixedTexts);
    bool found = false;
    // A substring search, as each entry also holds the rest of the text and its frame.
    for (const std::string& text : mixedTexts)
        found = found || text.find("\u6CBF\u6CB3") != std::string::npos;
    EXPECT_TRUE(found) << "the mixed text is shown";

    const std::vector<Drawn> withFallbacks = drawEveryCase();
    // Stops here on a mismatch, as the loop indexes both lists by the first one's size.
    ASSERT_EQ(alone.size(), withFallbacks.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i].texts, withFallbacks[i].texts) << alone[i].what;
        // Two empty buffers would compare equal and pass without anything having been painted.
        ASSERT_FALSE(alone[i].pixels.empty()) << alone[i].what;
        // Compared as a bool, so a failure prints the case's name and not pixel bytes.
        EXPECT_TRUE(alone[i].pixels == withFallbacks[i].pixels)
            << alone[i].what << ": the same pixels with the fallback faces";
    }
}

}  // namespace
