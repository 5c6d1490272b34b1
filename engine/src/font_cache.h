#pragma once
// Fonts by file and size, for the text rasteriser. A font file is read once, whole,
// through FileUtils (so it may live wherever the assets do); each size gets a FreeType
// face of its own on those bytes and the HarfBuzz font that shapes with it. Everything
// is kept for the life of the process and used on the game thread only.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <map>
#include <string>
#include <vector>

namespace engine {

// A glyph's coverage, one byte a pixel, placed by its left and top bearings (pixels
// right of and above the pen position).
struct GlyphImage {
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<unsigned char> coverage;
};

struct SizedFont {
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    // Whole pixels, rounded up from the font's own metrics.
    int ascent = 0;
    int height = 0;     // ascent to descent
    int lineSkip = 0;   // baseline to baseline
    // Rendered on first use; an outline the rasteriser cannot draw gives an empty image.
    const GlyphImage& glyph(unsigned index) const;

private:
    mutable std::map<unsigned, GlyphImage> glyphs_;
};

// nullptr after one log line when the file is missing (counted as a missing asset) or
// is not a font. A miss is not kept, so a file that appears later is found.
const SizedFont* sizedFont(const std::string& fullPath, int pointSize);

}  // namespace engine
