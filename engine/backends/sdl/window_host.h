#pragma once
// The desktop window: SDL video, input events passed on to the host, the paced frame loop.
#include <SDL.h>

#include <map>
#include <memory>

#include "engine/host.h"
#include "engine/renderer.h"

namespace engine {

class SdlWindow : public HostWindow {
public:
    // See openSdlWindow (sdl/sdl_backend.h).
    static std::unique_ptr<SdlWindow> open(const HostOptions& options, std::unique_ptr<Renderer>& renderer);
    ~SdlWindow() override;

    int run(Host& host) override;

private:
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
