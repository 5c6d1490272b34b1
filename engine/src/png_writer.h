#pragma once
// PNG files written fast and whole: the game saves a share screenshot on entering every
// screen, so speed matters more than the last few percent of size, and the Java side may
// read the file at any moment.
#include <string>

#include "engine/renderer.h"

namespace engine {

// Writes pixels to a temporary file beside path and renames it over path, so a reader
// sees the old file or the new one, never part of one. An opaque picture is stored as
// RGB. False, with the reason in error and no file left behind, on failure. The first
// write to a path in a process removes the temporary files that killed processes left
// beside it.
bool writePngAtomically(const std::string& path, const PixelBuffer& pixels, std::string& error);

}  // namespace engine
