// Text pictures keep the sizes and layout labels have always had: screens place labels by
// their size, so a change of line height or width moves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/file_utils.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "test_env.h"

using engine::RefPtr;
using engine::Texture;

namespace {

std::string asset(const char* name) { return testing_support::TestEnv::assetsDir() + name; }

// Columns of the rows [top, bottom) that hold ink: the first and one past the last.
std::pair<int, int> inkColumns(const Texture& text, int top, int bottom) {
    int first = text.width(), last = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < text.width(); ++x)
            if (text.pixels()[(size_t(y) * size_t(text.width()) + size_t(x)) * 4 + 3] > 64) {
                first = std::min(first, x);
                last = std::max(last, x + 1);
            }
    return {first, last};
}

}  // namespace

TEST(TextLayout, PicturesKeepTheirSizes) {
    testing_support::TestEnv env;
    struct Case {
        const char* text;
        const char* font;
        int points;
        int width, height;
    } cases[] = {
        {"Tumble", "fonts/en.ttf", 32, 107, 38},
        {"Tumble\nfold", "fonts/en.ttf", 32, 107, 76},  // a line skip further down
        {"金币不足！\n快去获取更多金币吧。", "fonts/en.ttf", 40, 400, 94},
        {"Game paused", "fonts/en.ttf", 24, 150, 29},
        {"20", "font/fzzzh.ttf", 50, 58, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RefPtr<Texture> text(Texture::createFromText(c.text, asset(c.font), c.points));
        EXPECT_EQ(text->width(), c.width);
        EXPECT_EQ(text->height(), c.height);
    }
    EXPECT_EQ(engine::FileUtils::instance().missingAssetCount(), 0);
}

TEST(TextLayout, LinesAreCentredAndATrailingBreakAddsNoLine) {
    testing_support::TestEnv env;
    const std::string font = asset("fonts/en.ttf");
    RefPtr<Texture> two(Texture::createFromText("Tumble\nfold", font, 32));
    ASSERT_FALSE(two->isEmpty());
    const auto [left, right] = inkColumns(*two.get(), two->height() / 2, two->height());
    ASSERT_LT(left, right) << "the second line has ink";
    EXPECT_GT(left, 10) << "the shorter line is not flush left";
    // Centred by the line's box, which holds the glyphs' bearings: the ink may lean a little.
    EXPECT_NEAR(left, two->width() - right, 6) << "the shorter line sits in the middle";

    RefPtr<Texture> one(Texture::createFromText("Tumble", font, 32));
    RefPtr<Texture> broken(Texture::createFromText("Tumble\n", font, 32));
    EXPECT_EQ(broken->height(), one->height());
}
