#pragma once
// PNG pictures read straight into RGBA bytes, and their size read from the header alone,
// so a texture can be made at once and decoded when it is first drawn.
#include <string>
#include <vector>

namespace engine {

// True when path starts with a PNG signature and a readable header.
bool readPngSize(const std::string& path, int& width, int& height);

// The whole picture as RGBA bytes, rows top to bottom; false with the reason in error.
bool readPngPixels(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height,
                   std::string& error);

}  // namespace engine
