#pragma once
// PNG and JPEG pictures read from their file's bytes straight into RGBA bytes (libpng,
// libjpeg-turbo), and their size read from the header alone (the first bytes of the file
// are enough), so a texture can be made at once and decoded when it is first drawn.
//
// A header may claim any size: a picture wider or taller than kMaxPictureSide is
// refused by the pixel readers before anything is allocated for it (the size readers
// report what the header says). A failed read leaves rgba empty, its memory released.
#include <string>
#include <vector>

namespace engine {

using FileBytes = std::vector<unsigned char>;

// Four times the largest picture the game draws (1200 × 800), and within what every
// GL ES device takes as a texture.
constexpr int kMaxPictureSide = 4096;

// True when the bytes start with a readable header of that format.
bool readPngSize(const FileBytes& file, int& width, int& height);
bool readJpegSize(const FileBytes& file, int& width, int& height);

// Why a picture of that size is refused; empty when it is within the limit.
std::string pictureTooLarge(unsigned long width, unsigned long height);

// The whole picture as RGBA bytes (a JPEG's alpha is 255), rows top to bottom; false with
// the reason in error.
bool readPngPixels(const FileBytes& file, std::vector<unsigned char>& rgba, int& width, int& height,
                   std::string& error);
bool readJpegPixels(const FileBytes& file, std::vector<unsigned char>& rgba, int& width, int& height,
                    std::string& error);

}  // namespace engine
