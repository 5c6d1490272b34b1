/*
 * Loads pictures into plain RGBA buffers and measures how far two of them differ. comparePictures
 * makes one pass over the tiles, feeding both the overall mean and the worst tile, and describe
 * turns the result into text for a failing test. Alpha is ignored both here and in the colour
 * count.
 */
#include "picture_compare.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/ref.h"
#include "engine/texture.h"

namespace testing_support {

namespace {
constexpr int kTile = 16;
}

Picture loadPicture(const std::string& path) {
    Picture picture;
    engine::RefPtr<engine::Texture> texture = engine::Texture::createFromFile(path, path);
    // A header read is not a picture: decoding may still refuse it.
    if (!texture || texture->isEmpty() || !texture->pixels()) return picture;
    picture.width = texture->width();
    picture.height = texture->height();
    // The pixels are copied because the texture is released when this function returns.
    picture.rgba.assign(texture->pixels(), texture->pixels() + size_t(picture.width) * picture.height * 4);
    return picture;
}

PictureDifference comparePictures(const Picture& a, const Picture& b) {
    PictureDifference d;
    // Only a is checked for validity, as equal sizes then cover b. Two empty pictures therefore
    // count as not the same size.
    d.sameSize = a.valid() && a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size();
    if (!d.sameSize) return d;
    double total = 0;
    for (int ty = 0; ty < a.height; ty += kTile) {
        for (int tx = 0; tx < a.width; tx += kTile) {
            double tile = 0;
            int pixels = 0;
            for (int y = ty; y < std::min(ty + kTile, a.height); ++y) {
                for (int x = tx; x < std::min(tx + kTile, a.width); ++x) {
                    size_t at = (size_t(y) * a.width + x) * 4;
                    for (int c = 0; c < 3; ++c) tile += std::abs(int(a.rgba[at + c]) - int(b.rgba[at + c]));
                    ++pixels;
                }
            }
            total += tile;
            // Tiles on the right and bottom edges can be smaller, so each is divided by its own
            // pixel count: in a picture 20 wide, the second column's tiles are 4 wide. The total
            // above takes the raw sum, before this division.
            tile /= 3.0 * pixels;
            // The strict comparison keeps the first of equally bad tiles; identical pictures stay
            // at 0 and (0, 0).
            if (tile > d.worstTile) {
                d.worstTile = tile;
                d.tileX = tx;
                d.tileY = ty;
            }
        }
    }
    d.mean = total / (3.0 * a.width * a.height);
    return d;
}

std::string PictureDifference::describe() const {
    if (!sameSize) return "the pictures differ in size";
    return "mean difference " + std::to_string(mean) + ", worst tile " + std::to_string(worstTile) + " at (" +
           std::to_string(tileX) + ", " + std::to_string(tileY) + ")";
}

// Packs four bits of each channel into one number: (255, 128, 0) gives 15 × 256 + 8 × 16 + 0 =
// 3968. An empty picture has no colours and gives 0.
int colourCount(const Picture& picture) {
    std::set<int> colours;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        colours.insert(picture.rgba[i] / 16 * 256 + picture.rgba[i + 1] / 16 * 16 + picture.rgba[i + 2] / 16);
    return int(colours.size());
}

}  // namespace testing_support
