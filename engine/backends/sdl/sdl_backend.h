#pragma once
// The desktop's back ends on SDL2: the window (SDL's renderer, or OpenGL ES 2 through the
// GL ES back end), the software renderer off screen, and sound through SDL_mixer.
#include <memory>

#include "engine/audio_engine.h"
#include "engine/host.h"
#include "engine/renderer.h"

namespace engine {

// An off-screen software renderer of the given pixel size.
std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height);
// SDL_mixer; nullptr when no audio device can be opened.
std::unique_ptr<AudioBackend> createMixerAudioBackend();
// Starts SDL video, opens a window fitted to the display and a renderer for it.
// nullptr (after one log line) when there is no display.
std::unique_ptr<HostWindow> openSdlWindow(const HostOptions& options, std::unique_ptr<Renderer>& renderer);

// Fills in the window, the off-screen renderer and the sound.
void addSdlBackends(HostBackends& backends);

}  // namespace engine
