#pragma once
// PNG files written fast: the game saves a share screenshot on entering every screen,
// so speed matters more than the last few percent of size.
#include <string>

namespace engine {

// rgba: width × height pixels of four bytes (R, G, B, A), rows pitch bytes apart, top
// row first. Written beside path and renamed over it, so a reader sees the old file or
// the new one, never half of one. False after one log line.
bool replaceWithPng(const std::string& path, const unsigned char* rgba, int width, int height, int pitch);

}  // namespace engine
