#include "text_raster.h"

#include <hb.h>

#include <algorithm>

namespace engine {

namespace {

constexpr int kMaxSide = 16384;  // pixels; a label past this is a mistake, not a text

int floorPixels(int value) { return (value & -64) / 64; }  // 26.6 fixed point

struct PlacedGlyph {
    unsigned index;
    int x, y;  // pen position of the glyph, 26.6, y down from the line's top
};

// One shaped run of text and the box of its ink, in pixels from its pen origin.
struct ShapedLine {
    std::vector<PlacedGlyph> glyphs;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int width() const { return maxX - minX; }
    int height() const { return maxY - minY; }
};

ShapedLine shape(const SizedFont& font, const char* text, int length, bool rightToLeft) {
    ShapedLine line;
    line.maxY = font.height;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, rightToLeft ? HB_SCRIPT_ARABIC : HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(buffer, text, length, 0, length);
    hb_shape(font.shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    int x = 0, y = 0;
    line.glyphs.reserve(count);
    for (unsigned g = 0; g < count; ++g) {
        PlacedGlyph placed{infos[g].codepoint, x + positions[g].x_offset, y + font.ascent * 64 - positions[g].y_offset};
        x += positions[g].x_advance;
        y += positions[g].y_advance;
        const GlyphImage& image = font.glyph(placed.index);
        const int left = floorPixels(placed.x) + image.left;
        const int top = floorPixels(placed.y) - image.top;
        line.minX = std::min(line.minX, left);
        line.maxX = std::max(line.maxX, left + image.width);
        line.minY = std::min(line.minY, top);
        line.maxY = std::max(line.maxY, top + image.rows);
        line.glyphs.push_back(placed);
    }
    line.maxX = std::max(line.maxX, floorPixels(x));  // a line of spaces still has its width
    hb_buffer_destroy(buffer);
    return line;
}

// Coverage is kept at its highest where glyphs overlap (joined letters do).
void drawGlyph(const GlyphImage& image, int left, int top, TextPixels& out) {
    for (int row = 0; row < image.rows; ++row) {
        const int y = top + row;
        if (y < 0 || y >= out.height) continue;
        for (int column = 0; column < image.width; ++column) {
            const int x = left + column;
            if (x < 0 || x >= out.width) continue;
            unsigned char& alpha = out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + 3];
            alpha = std::max(alpha, image.coverage[size_t(row) * size_t(image.width) + size_t(column)]);
        }
    }
}

}  // namespace

bool rasteriseText(const SizedFont& font, const std::string& text, bool rightToLeft, TextPixels& out) {
    out = TextPixels();
    // The whole text as one run sets the row height, so a label's height does not
    // depend on which of its lines holds the tallest glyph.
    const ShapedLine whole = shape(font, text.data(), int(text.size()), rightToLeft);
    if (whole.width() <= 0) return false;

    std::vector<ShapedLine> lines;
    const bool oneLine = text.find('\n') == std::string::npos;
    if (oneLine) lines.push_back(whole);  // shaped already
    for (size_t start = 0; !oneLine && start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(shape(font, text.data() + start, int(end - start), rightToLeft));
        start = end + 1;  // a text ending in '\n' has no empty last line
    }
    int width = whole.width();
    if (lines.size() > 1) {
        width = 0;
        for (const ShapedLine& line : lines) width = std::max(width, line.width());
    }
    const int rowHeight = std::max(whole.height(), font.lineSkip);
    const long height = long(rowHeight) + long(font.lineSkip) * long(lines.size() - 1);
    if (width <= 0 || width > kMaxSide || height <= 0 || height > kMaxSide) return false;

    out.width = width;
    out.height = int(height);
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ShapedLine& line = lines[i];
        const int originX = -std::min(line.minX, 0) + width / 2 - line.width() / 2;
        const int originY = -std::min(line.minY, 0) + int(i) * font.lineSkip;
        for (const PlacedGlyph& placed : line.glyphs) {
            const GlyphImage& image = font.glyph(placed.index);
            drawGlyph(image, originX + floorPixels(placed.x) + image.left, originY + floorPixels(placed.y) - image.top,
                      out);
        }
    }
    return true;
}

}  // namespace engine
