#pragma once
// PNG files written fast: the game saves a share screenshot on entering every screen,
// so speed matters more than the last few percent of size.
#include <SDL.h>

#include <string>

namespace engine {

// An RGBA32 surface to a PNG file at path; false with the reason in error.
bool writePngFile(const std::string& path, SDL_Surface* rgba, std::string& error);

}  // namespace engine
