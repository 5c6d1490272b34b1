#pragma once
// Picture files for test fixtures, written and read with libpng and libjpeg directly, so
// the engine's own readers and writer are checked against the libraries' plain use.
#include <string>
#include <vector>

namespace testing_support {

// rgba: width × height pixels, rows top to bottom. False when the file cannot be written.
bool writePngFile(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);
bool writeJpegFile(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
                   int quality);
// The picture as RGBA bytes; false when it cannot be read.
bool readPngFile(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba);

}  // namespace testing_support
