// The audit of one drawn widget, on rigged layouts laid out and painted for real: each case that
// breaks must be found (a cut text, a text clipped by the shape or pushed out of the widget, a
// small link, low contrast, a character no font draws), and the cases beside them that do not
// break must not be.

#include <gtest/gtest.h>

#include <set>

#include "QuellinWidgets/platform/ui/drawing/ImageWriter.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetAudit.hpp"
#include "ui/LayoutTestSupport.hpp"

namespace {

using namespace ui;
using widgetkit::AuditFinding;
using Kind = AuditFinding::Kind;
using testing_support::plainCanvas;

// Pixels per point. The painting and the audit must be given the same value, since the audit finds
// a frame given in points on a picture made of pixels.
constexpr double kScale = 3;
const widgetkit::Rgb kBackdrop{0xe8, 0xe8, 0xed};

// An opaque white background of known colour, so that the contrast of a text depends on its ink
// alone.
View onWhite(View content) {
    return content.containerBackground(ContainerBackgroundPlacement::widget, Alignment::center(),
                                       ColorView(Color::sRGB(1, 1, 1)));
}

// `grey` runs from 0, black, to 1, white. On white, 0.42 gives about 5.3:1, 0.52 about 3.7:1 and
// 0.8 about 1.6:1, to be set against the minimum of 4.5 for body text and 3 for large text.
View ink(View text, double grey) {
    return text.foregroundStyle(Color::sRGB(grey, grey, grey));
}

// With a radius of 22 the corner's arc is centred on (22, 22). A text starting at (0, 0) lies
// about 31 points from there, outside the shape; with a margin of 16 it starts about 8.5 points
// away, well inside.
WidgetCanvas roundedCanvas(double width, double height, double margin) {
    WidgetCanvas canvas = plainCanvas(width, height, margin);
    canvas.outline.kind = WidgetCanvas::Shape::roundedRectangle;
    canvas.outline.cornerRadius = 22;
    return canvas;
}

/// `text` pushed into the top-leading corner of whatever it is laid out in.
View inTheCorner(const char* text) {
    // The spacers take up the room to the right and below, and the stacks add no spacing, so the
    // text starts exactly in the corner.
    return VStack(HorizontalAlignment::leading, 0,
                  {HStack(VerticalAlignment::center, 0, {ink(Text(Verbatim{text}), 0), Spacer(0)}),
                   Spacer(0)});
}

struct Case {
    const char* name;
    View root;
    WidgetCanvas canvas;
    /// The kinds found, each with the start of the element it names.
    std::set<std::pair<Kind, std::string>> expected;
    // Kept last and with a default, so the cases that do not care about the text size can leave it
    // out.
    DynamicTypeSize textSize = DynamicTypeSize::large;
};

// Lays out, paints and audits one case. Layout and painting share the same canvas and the same
// texts, so the picture shows exactly the frames the audit is given.
std::set<std::pair<Kind, std::string>> audited(const Case& c) {
    const TextResolver texts = testing_support::textsAt(c.textSize);
    const LayoutNode layout = layoutWidget(c.root, c.canvas, texts);
    const std::optional<Picture> picture =
        paintWidgetPicture(layout, c.canvas, texts, {.scale = kScale});
    // An assertion cannot be used in a function that returns a value. The expectation records the
    // failure before the empty set is returned, which a case expecting no findings would otherwise
    // take for success.
    EXPECT_TRUE(picture) << c.name;
    if (!picture) return {};
    std::set<std::pair<Kind, std::string>> found;
    for (const AuditFinding& finding :
         widgetkit::auditWidget({layout, *picture, kScale, kBackdrop, false})) {
        // A set, so repeated findings of one kind on one element count once and their order does
        // not matter.
        found.insert({finding.kind, finding.element});
    }
    return found;
}

TEST(WidgetAudit, FindsWhatBreaksAndNothingElse) {
    const foundation::URL map = testing_support::url("quellin://map");
    const std::string longText = "Riverside loop past the old harbour and the long northern pier";
    // Most breaking cases have a neighbour that just passes, so that a rule which is too eager
    // fails as well. In the stack, 50 points hold two lines and part of a third: `Three` is
    // clipped and `Four` gets no room at all. At 15 points only bold counts as large, with a
    // minimum of 3; semibold stays at 4.5, so the same grey fails there.
    const Case cases[] = {
        {"a short black text inside a white widget",
         onWhite(ink(Text(Verbatim{"Walk"}), 0)),
         plainCanvas(160, 72, 8),
         {}},
        {"a one-line text too long for the widget is cut",
         onWhite(ink(Text(Verbatim{longText}).lineLimit(1), 0)),
         plainCanvas(160, 72, 8),
         {{Kind::cut, "Text \"" + longText + "\""}}},
        {"a text in a rounded corner is clipped by the shape",
         onWhite(inTheCorner("Corner")),
         roundedCanvas(158, 158, 0),
         {{Kind::clipped, "Text \"Corner\""}}},
        {"the same text within the margins is not",
         onWhite(inTheCorner("Corner")),
         roundedCanvas(158, 158, 16),
         {}},
        {"a text the stack leaves part of the room it needs is clipped, one it leaves none is "
         "pushed out",
         onWhite(VStack(HorizontalAlignment::leading, 0,
                        {ink(Text(Verbatim{"One"}), 0), ink(Text(Verbatim{"Two"}), 0),
                         ink(Text(Verbatim{"Three"}), 0), ink(Text(Verbatim{"Four"}), 0)})),
         plainCanvas(160, 50, 0),
         {{Kind::clipped, "Text \"Three\""}, {Kind::pushedOut, "Text \"Four\""}}},
        {"a link with a caption label is a small tap target",
         onWhite(Link(map, ink(Text(Verbatim{"Map"}).font(Font::caption()), 0))),
         plainCanvas(160, 72, 8),
         {{Kind::smallTapTarget, "Link quellin://map"}}},
        {"a link at 48 points each way is not",
         onWhite(Link(map, ink(Text(Verbatim{"Map"}).font(Font::headline()), 0))),
         plainCanvas(338, 158, 16),
         {},
         DynamicTypeSize::accessibility3},
        {"light grey on white is low contrast",
         onWhite(ink(Text(Verbatim{"Faint"}), 0.8)),
         plainCanvas(160, 72, 8),
         {{Kind::lowContrast, "Text \"Faint\""}}},
        {"grey at 5:1 on white is enough for body text",
         onWhite(ink(Text(Verbatim{"Grey"}), 0.42)),
         plainCanvas(160, 72, 8),
         {}},
        {"grey at 3.5:1 is too little for body text",
         onWhite(ink(Text(Verbatim{"Grey"}), 0.52)),
         plainCanvas(160, 72, 8),
         {{Kind::lowContrast, "Text \"Grey\""}}},
        {"grey at 3.5:1 is enough for large text",
         onWhite(ink(Text(Verbatim{"Grey"}).font(Font::system(Font::TextStyle::largeTitle)), 0.52)),
         plainCanvas(338, 158, 16),
         {}},
        // A 15-point text is large when it is bold; a custom font missing from the bundle is
        // drawn in the system face at the weight its name promises.
        {"a 15-point semibold custom font at 3.5:1 is not large text",
         onWhite(ink(Text(Verbatim{"Semi"})
                         .font(Font::custom("NoSuchFace-SemiBold", 15, Font::TextStyle::body)),
                     0.52)),
         plainCanvas(160, 72, 8),
         {{Kind::lowContrast, "Text \"Semi\""}}},
        {"a 15-point bold custom font at 3.5:1 is",
         onWhite(ink(Text(Verbatim{"Bold"})
                         .font(Font::custom("NoSuchFace-Bold", 15, Font::TextStyle::body)),
                     0.52)),
         plainCanvas(160, 72, 8),
         {}},
        {"a character no font draws",
         onWhite(ink(Text(Verbatim{"A\xF3\xB0\x80\x80"}), 0)),
         plainCanvas(160, 72, 8),
         {{Kind::missingGlyphs, "Text \"A\xF3\xB0\x80\x80\""}}},
    };
    for (const Case& c : cases) {
        const std::set<std::pair<Kind, std::string>> found = audited(c);
        std::set<std::pair<Kind, std::string>> named;
        for (const auto& [kind, element] : found) {
            // The element is named by its start; the cases give the whole of it.
            for (const auto& [expectedKind, expectedElement] : c.expected) {
                // `rfind` from position 0 matches only at the start, so this is a prefix test. The
                // expected text is collected rather than the found one, which makes the sets
                // comparable below.
                if (kind == expectedKind && element.rfind(expectedElement, 0) == 0)
                    named.insert({expectedKind, expectedElement});
            }
        }
        // `named` holds nothing but expected findings, so it equals `expected` exactly when none
        // was missed. Extra findings are caught by the count on the next line.
        EXPECT_EQ(named, c.expected) << c.name;
        EXPECT_EQ(found.size(), c.expected.size()) << c.name << ": nothing else is found";
        // Names the extra findings, since the count above only tells that there are some.
        for (const auto& [kind, element] : found) {
            if (named.count({kind, element}) == 0) {
                bool expected = false;
                for (const auto& e : c.expected)
                    expected |= e.first == kind && element.rfind(e.second, 0) == 0;
                EXPECT_TRUE(expected)
                    << c.name << ": also found " << widgetkit::auditFindingKindNames.nameOf(kind)
                    << " " << element;
            }
        }
    }
}

// The text is too long for its one line, 112 points inside the margins, and at 0.8 grey too faint
// on white, so unredacted it would be both cut and low in contrast. Once it is drawn as a
// placeholder, neither may be reported.
TEST(WidgetAudit, ARedactedPictureIsNotReadForItsTexts) {
    const View root =
        onWhite(ink(Text(Verbatim{"Riverside loop past the old harbour"}).lineLimit(1), 0.8));
    const WidgetCanvas canvas = plainCanvas(120, 40, 4);
    const TextResolver& texts = testing_support::testTexts();
    const LayoutNode layout = layoutWidget(root, canvas, texts);
    PaintOptions options{.scale = kScale};
    // Redaction is stated twice, here for the painter and as the last argument to the audit, and
    // the two must agree.
    options.placeholder = true;
    const std::optional<Picture> picture = paintWidgetPicture(layout, canvas, texts, options);
    ASSERT_TRUE(picture);
    const std::vector<AuditFinding> findings =
        widgetkit::auditWidget({layout, *picture, kScale, kBackdrop, true});
    // Only the two kinds that concern reading the text are ruled out; other findings may appear,
    // and an empty list passes.
    for (const AuditFinding& finding : findings) {
        EXPECT_NE(finding.kind, Kind::cut) << finding.element;
        EXPECT_NE(finding.kind, Kind::lowContrast) << finding.element;
    }
}

}  // namespace
