/*
 * Keeps fonts ready for measuring and drawing: for each path and size a FreeType face, a HarfBuzz
 * font over it, line metrics in whole pixels, and glyph images rendered when first asked for.
 * sizedFont() needs the library and the file's bytes before it can make a face, and all sizes of
 * one font share those bytes. Loaded fonts are never erased, so the pointers handed out last as
 * long as the process. A font that fails to load is not remembered and is tried again on the next
 * call.
 */
#include "font_cache.h"

#include <hb-ft.h>

#include <memory>
#include <utility>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

namespace {

// FreeType's 26.6 fixed point to whole pixels.
int floorPixels(long value) { return int((value & -64) / 64); }
// Adding 63 before rounding down lifts any fraction: 65 becomes 128 and gives 2, while 64 becomes
// 127 and gives 1.
int ceilPixels(long value) { return floorPixels(value + 63); }

FT_Library library() {
    // Tried once; a failed start stays null, and sizedFont() then returns null for any font not
    // yet cached.
    static FT_Library shared = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            log("text: cannot start FreeType");
            made = nullptr;
        }
        return made;
    }();
    return shared;
}

// Font bytes by path; a face reads them for as long as it lives, which is for ever.
const std::vector<unsigned char>* fontBytes(const std::string& fullPath) {
    // Never deleted, so faces can still read their bytes while other statics are destroyed at
    // exit.
    static auto* files = new std::map<std::string, std::unique_ptr<std::vector<unsigned char>>>();
    auto found = files->find(fullPath);
    if (found != files->end()) return found->second.get();
    auto bytes = std::make_unique<std::vector<unsigned char>>(FileUtils::instance().getFileData(fullPath));
    if (bytes->empty()) return nullptr;  // getFileData has logged and counted it
    return files->emplace(fullPath, std::move(bytes)).first->second.get();
}

// Rendering and measuring must agree with the shaper's advances: hinted, as FreeType's
// default hinting does it.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

}  // namespace

const GlyphImage& SizedFont::glyph(unsigned index) const {
    auto found = glyphs_.find(index);
    if (found != glyphs_.end()) return found->second;
    // Stored before loading, so a glyph that fails stays cached as an empty image and is not tried
    // again.
    GlyphImage& image = glyphs_[index];
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return image;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return image;
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!gray && !mono) return image;  // colour bitmaps: no such font is shipped
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.width = int(bitmap.width);
    image.rows = int(bitmap.rows);
    image.coverage.resize(size_t(image.width) * size_t(image.rows));
    for (int y = 0; y < image.rows; ++y) {
        // The pitch is the step between rows and may exceed the width; the copy drops that
        // padding.
        const unsigned char* row = bitmap.buffer + long(y) * bitmap.pitch;
        unsigned char* out = &image.coverage[size_t(y) * size_t(image.width)];
        // A mono row packs eight pixels to a byte, highest bit first: x = 10 reads byte 1 with
        // mask 0x20.
        for (int x = 0; x < image.width; ++x)
            out[x] = gray ? row[x] : (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
    return image;
}

const SizedFont* sizedFont(const std::string& fullPath, int pointSize) {
    static auto* fonts = new std::map<std::pair<std::string, int>, std::unique_ptr<SizedFont>>();
    auto key = std::make_pair(fullPath, pointSize);
    auto found = fonts->find(key);
    if (found != fonts->end()) return found->second.get();
    if (!library()) return nullptr;
    const std::vector<unsigned char>* bytes = fontBytes(fullPath);
    if (!bytes) return nullptr;

    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library(), bytes->data(), FT_Long(bytes->size()), 0, &face) != 0) {
        FileUtils::instance().reportMissingAsset(fullPath, "font, unreadable");
        return nullptr;
    }
    // The size is in 64ths, so 12 is passed as 768. Resolution 0 means 72 dots an inch, which
    // makes a point one pixel.
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, FT_F26Dot6(pointSize) * 64, 0, 0) != 0) {
        // No SizedFont holds the face yet, so it is freed by hand.
        FT_Done_Face(face);
        FileUtils::instance().reportMissingAsset(fullPath, "font, no scalable outlines");
        return nullptr;
    }
    auto font = std::make_unique<SizedFont>();
    font->face = face;
    font->shaper = hb_ft_font_create(face, nullptr);
    hb_ft_font_set_load_flags(font->shaper, kLoadFlags);
    const FT_Fixed scale = face->size->metrics.y_scale;
    font->ascent = ceilPixels(FT_MulFix(face->ascender, scale));
    // The descender is negative below the baseline, so subtracting it adds. At size 12 with 1000
    // units to the em, 800 and -200 give a height of 12 pixels, and the ascent of 9.6 becomes 10.
    font->height = ceilPixels(FT_MulFix(face->ascender - face->descender, scale));
    font->lineSkip = ceilPixels(FT_MulFix(face->height, scale));
    return fonts->emplace(key, std::move(font)).first->second.get();
}

}  // namespace engine
