// The texts a laid-out widget shows, as the live host's accessibility label reads them:
// tree order, as drawn, and without what a redacted picture hides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/ShownTexts.hpp"
#include "ui/LayoutTestSupport.hpp"

namespace {

using namespace ui;

// A header, a privacy-sensitive title cut short, and a footer whose caption opts out of the
// privacy marking that its row sets.
View mixedWidget() {
    return VStack(HorizontalAlignment::leading, 4,
                  {
                      Text(Verbatim{"Quellin"}),
                      Text(Verbatim{"A very long route title that cannot fit"})
                          .lineLimit(1)
                          .privacySensitive(),
                      HStack(VerticalAlignment::center, 3,
                             {Text(Verbatim{"Updated"}).privacySensitive(false),
                              Text(Verbatim{"2:00 PM"})})
                          .privacySensitive(),
                      Label(Verbatim{"Map"}, "map"),
                  })
        .containerBackground(ContainerBackgroundPlacement::widget, {}, Text(Verbatim{"scenery"}));
}

TEST(ShownTexts, ReadsTheDrawnTextsInTreeOrderAndLeavesOutWhatRedactionHides) {
    const View root = mixedWidget();
    const LayoutNode layout =
        layoutWidget(root, testing_support::plainCanvas(200, 90), testing_support::testTexts());
    const std::string cutTitle = layout.children[1].drawnText.value_or("");
    ASSERT_NE(cutTitle.find("…"), std::string::npos) << "the title is cut: " << cutTitle;
    ASSERT_EQ(layout.children[2].children[0].drawnText, "Updated");
    struct Case {
        const char* name;
        bool redacted;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"plain", false, {"Quellin", cutTitle, "Updated", "2:00 PM", "Map"}},
        {"redacted", true, {"Quellin", "Updated", "Map"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownTexts(layout, c.redacted ? Redaction::privateContent : Redaction::none),
                  c.texts)
            << c.name;
}

}  // namespace
