#pragma once
// PNG and JPEG pictures read straight into RGBA bytes (libpng, libjpeg-turbo), and their
// size read from the header alone, so a texture can be made at once and decoded when it
// is first drawn.
#include <string>
#include <vector>

namespace engine {

// True when path holds a readable header of that format.
bool readPngSize(const std::string& path, int& width, int& height);
bool readJpegSize(const std::string& path, int& width, int& height);

// The whole picture as RGBA bytes (a JPEG's alpha is 255), rows top to bottom; false with
// the reason in error.
bool readPngPixels(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height,
                   std::string& error);
bool readJpegPixels(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height,
                    std::string& error);

}  // namespace engine
