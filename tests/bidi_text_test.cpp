// Right-to-left lines arranged for the shaper's right-to-left pass: what comes out must
// be the bidirectional algorithm's visual order once the pass reverses it.
#include <gtest/gtest.h>

#include "engine/bidi_text.h"

TEST(BidiText, LinesComeOutInTheOrderARightToLeftPassDrawsCorrectly) {
    struct Case {
        const char* name;
        std::string text;
        bool rightToLeft;
        std::string arranged;
    } cases[] = {
        {"left-to-right text is left alone", "Game paused", false, "Game paused"},
        {"Persian stays in logical order, for joining", "بازی متوقف شد", true, "بازی متوقف شد"},
        {"digits keep reading left to right", "هر ۱۰ دقیقه", true, "هر ۰۱ دقیقه"},
        {"a Latin word inside Persian", "بازی Tumblefold", true, "بازی dlofelbmuT"},
        {"a left-to-right line with a Persian word; its brackets pre-mirrored", "x (y) بمب", true,
         "بمب (y) x"},
        {"each line on its own", "هر ۱۰\n۵ بمب", true, "هر ۰۱\n۵ بمب"},
        {"not UTF-8", std::string("\xd8\xa8\xff"), false, std::string("\xd8\xa8\xff")},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(engine::arrangeForRightToLeft(text), c.rightToLeft) << c.name;
        EXPECT_EQ(text, c.arranged) << c.name;
    }
}
