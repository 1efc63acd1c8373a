// Emoji sequences drawn as one glyph of the emoji face however the text faces rank, including
// those whose parts a text face also has (♀, ♂, digits), in any locale and text style.

#include <gtest/gtest.h>

#include <string>

#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"

namespace {

using namespace ui;

const std::string kWomanWalking = "\U0001F6B6\u200D\u2640\uFE0F";          // 🚶‍♀️
const std::string kManRunning = "\U0001F3C3\u200D\u2642\uFE0F";            // 🏃‍♂️
const std::string kKeycapOne = "1\uFE0F\u20E3";                            // 1️⃣
const std::string kFlagJapan = "\U0001F1EF\U0001F1F5";                     // 🇯🇵
const std::string kWaveDarkSkin = "\U0001F44B\U0001F3FF";                  // 👋🏿
const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // 👨‍👩‍👧

struct Sequence {
    const char* name;
    std::string text;
};

const Sequence kSequences[] = {
    {"woman walking", kWomanWalking},
    {"man running", kManRunning},
    {"keycap one", kKeycapOne},
    {"flag of Japan", kFlagJapan},
    {"waving hand, dark skin", kWaveDarkSkin},
    {"family", kFamily},
};

TEST(EmojiSequences, EachIsOneGlyphWide) {
    // Every glyph of the emoji face has the same advance, so a sequence drawn whole is exactly
    // as wide as a single emoji; drawn in pieces it would be wider, or show a box.
    for (const char* locale : {"en_US", "ar_EG", "ja_JP"}) {
        const FontSession fonts = FontLibrary::shared().session(locale);
        for (const Font& font : {Font::body(), Font::headline(), Font::caption2()}) {
            const double oneEmoji =
                TextLayout(fonts, "\U0001F6B6", {font}, 1, std::nullopt).size().width;
            for (const Sequence& s : kSequences) {
                const TextLayout drawn(fonts, s.text, {font}, 1, std::nullopt);
                EXPECT_NEAR(drawn.size().width, oneEmoji, 1e-3) << s.name << " in " << locale;
                EXPECT_EQ(drawn.missingGlyphs(), 0) << s.name << " in " << locale;
                EXPECT_TRUE(drawn.hasColorGlyphs()) << s.name << " in " << locale;
            }
        }
    }
}

}  // namespace
