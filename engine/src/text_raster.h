#pragma once
// Lays out and draws a text in one font: lines broken at '\n' only, each line shaped by
// HarfBuzz in one direction, lines centred on the widest and stacked a line skip apart.
// A line's box holds every glyph's ink and at least the font's ascent to descent, so
// texts of one font and size line up when labels stand side by side.
#include <string>
#include <vector>

#include "font_cache.h"

namespace engine {

struct TextPixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // white, the coverage in alpha; rows top to bottom
};

// rightToLeft shapes every line right to left in Arabic script (the text must be in the
// order engine/bidi_text.h arranges). False when the text has no width (nothing to draw)
// or would make an absurdly large picture.
bool rasteriseText(const SizedFont& font, const std::string& text, bool rightToLeft, TextPixels& out);

}  // namespace engine
