#pragma once
// The desktop window behind engine::Host.
#include <SDL.h>

#include <map>
#include <memory>

#include "engine/host.h"
#include "engine/renderer.h"

namespace engine {

struct Host::Window {
    // Starts SDL video, opens a window fitted to the display and a renderer for it.
    // nullptr (after one log line) when there is no display.
    static std::unique_ptr<Window> open(const HostOptions& options, std::unique_ptr<Renderer>& renderer);
    ~Window();

    // Window coordinates to pixels of the renderer's output (they differ on HiDPI).
    Vec2 toFramePixels(float x, float y, const Size& framePixels) const;
    int touchIdFor(SDL_FingerID finger);
    // With --gles: context attributes before the window opens, then the context and
    // the GL ES renderer on it (nullptr after one log line).
    static void requestGlesContext();
    std::unique_ptr<Renderer> openGlesRenderer();
    // A GL ES window shows the frame now; an SDL renderer has shown it at endFrame.
    void present();
    // Passes one event on to the host; false when the window is closing.
    bool handle(const SDL_Event& event, Host& host);
    void goBackground(Host& host);
    void goForeground(Host& host);

    SDL_Window* window = nullptr;
    SDL_GLContext gl_context = nullptr;  // with --gles; outlived by the renderer on it
    bool mouse_down = false;
    bool in_background = false;
    std::map<SDL_FingerID, int> fingers;
};

}  // namespace engine
