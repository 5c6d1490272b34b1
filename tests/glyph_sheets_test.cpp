// The packaged digit sheets: every glyph keeps its cell's outermost pixels clear, so
// that a filtered sample at a glyph's edge takes in nothing of the glyph beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_files.h"
#include "test_env.h"

namespace {

struct Sheet {
    const char* file;
    int cell_width, cell_height, glyphs;
};

TEST(GlyphSheets, EveryCellHasAClearEdge) {
    const Sheet sheets[] = {{"num.png", 10, 13, 10}, {"gamepage/num.png", 32, 42, 11}};
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.file);
        int width = 0, height = 0;
        std::vector<unsigned char> rgba;
        ASSERT_TRUE(testing_support::readPngFile(testing_support::TestEnv::assetsDir() + sheet.file, width, height, rgba));
        // The size is asserted, not just expected, because the pixel reads below index the buffer
        // by these numbers.
        ASSERT_EQ(width, sheet.cell_width * sheet.glyphs);
        ASSERT_EQ(height, sheet.cell_height);
        // Alpha is the fourth byte of each pixel: in a sheet 100 wide, x = 12, y = 1 reads byte
        // (100 + 12) * 4 + 3 = 451.
        auto alpha = [&](int x, int y) { return int(rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]); };
        for (int glyph = 0; glyph < sheet.glyphs; ++glyph) {
            // Both edges are inclusive: glyph 2 of num.png covers columns 20 to 29.
            const int left = glyph * sheet.cell_width, right = left + sheet.cell_width - 1;
            int inked = 0;
            for (int y = 0; y < height; ++y) {
                EXPECT_EQ(alpha(left, y), 0) << "glyph " << glyph << ", left edge, row " << y;
                EXPECT_EQ(alpha(right, y), 0) << "glyph " << glyph << ", right edge, row " << y;
                for (int x = left; x <= right; ++x) inked += alpha(x, y) > 0;
            }
            for (int x = left; x <= right; ++x) {
                EXPECT_EQ(alpha(x, 0), 0) << "glyph " << glyph << ", top edge";
                EXPECT_EQ(alpha(x, height - 1), 0) << "glyph " << glyph << ", bottom edge";
            }
            // An empty cell would pass every edge check, so each glyph also needs more visible
            // pixels than its cell is wide, at least 11 in num.png.
            EXPECT_GT(inked, sheet.cell_width) << "glyph " << glyph << " is drawn";
        }
    }
}

}  // namespace
