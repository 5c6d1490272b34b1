#pragma once
// Pictures compared the way a person would see a difference: by the mean colour
// difference over the whole picture and over each small tile, so that one missing
// label or a shifted edge stands out even though most pixels agree.
#include <string>
#include <vector>

namespace testing_support {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // top row first
    bool valid() const { return width > 0 && height > 0; }
};

// A PNG decoded by the engine's own loader; invalid when it cannot be read.
Picture loadPicture(const std::string& path);

struct PictureDifference {
    bool sameSize = false;
    double mean = 0;       // mean absolute difference of R, G and B, 0..255
    double worstTile = 0;  // the same over the worst 16 × 16 tile
    int tileX = 0, tileY = 0;  // that tile's top-left pixel
    std::string describe() const;
};

PictureDifference comparePictures(const Picture& a, const Picture& b);

// How many distinct colours, counting each channel in steps of 16: a frame that drew
// nothing has one.
int colourCount(const Picture& picture);

}  // namespace testing_support
