#pragma once
// PNG and JPEG pictures read from their file's bytes straight into RGBA bytes (libpng,
// libjpeg-turbo), and their size read from the header alone (the first bytes of the file
// are enough), so a texture can be made at once and decoded when it is first drawn.
#include <string>
#include <vector>

namespace engine {

using FileBytes = std::vector<unsigned char>;

// True when the bytes start with a readable header of that format.
bool readPngSize(const FileBytes& file, int& width, int& height);
bool readJpegSize(const FileBytes& file, int& width, int& height);

// The whole picture as RGBA bytes (a JPEG's alpha is 255), rows top to bottom; false with
// the reason in error.
bool readPngPixels(const FileBytes& file, std::vector<unsigned char>& rgba, int& width, int& height,
                   std::string& error);
bool readJpegPixels(const FileBytes& file, std::vector<unsigned char>& rgba, int& width, int& height,
                    std::string& error);

}  // namespace engine
