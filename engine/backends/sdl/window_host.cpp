// The desktop window: SDL video, input events and the paced frame loop.
#include "sdl/window_host.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/view.h"
#include "gles/gles_backend.h"
#include "sdl/sdl_backend.h"
#include "sdl/sdl_renderer.h"

namespace engine {

namespace {

// Room kept for the title bar and panels when the window is fitted to the display.
constexpr int kDecorationAllowance = 48;
// Finger ids start above this one, so mouse and fingers can be down together without sharing an
// id.
constexpr int kMouseTouchId = 0;

// The requested size scaled down, keeping its shape, until it fits the usable area.
void fitToDisplay(int& width, int& height) {
    // The room in height is the usable height less the allowance, but never less than half of it,
    // which matters on displays under 96 high. For 1200 by 1600 on a usable 1280 by 848, the room
    // is 1280 by 800, the scale is 0.5 and the window becomes 600 by 800. Sizes are never scaled
    // up, and if the display cannot be queried the request stands.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    double roomW = usable.w, roomH = std::max(usable.h - kDecorationAllowance, usable.h / 2);
    double scale = std::min({1.0, roomW / width, roomH / height});
    if (scale >= 1.0) return;
    width = std::max(1, int(std::floor(width * scale)));
    height = std::max(1, int(std::floor(height * scale)));
}

}  // namespace

// Until the SdlWindow object holds the SDL window, each failure has to shut the subsystems down by
// hand; after that its destructor does it. The renderer comes back through the parameter, and is
// null when the last step fails.
std::unique_ptr<SdlWindow> SdlWindow::open(const HostOptions& options, std::unique_ptr<Renderer>& renderer) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("window: cannot start video: %s", SDL_GetError());
        return nullptr;
    }
    // Textures made without a scale mode of their own take linear filtering from this hint, so it
    // is set before any renderer creates one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Fingers arrive as finger events and the mouse as the mouse: no copies of either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    int width = options.width, height = options.height;
    fitToDisplay(width, height);
    // The GL ES renderer keeps the surface size it was made with, as on a phone: that
    // window does not resize.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.glesWindow ? SDL_WINDOW_OPENGL : SDL_WINDOW_RESIZABLE);
    // Must come before the window is created: SDL uses the GL attributes when it makes the window
    // and its context, and setting them later would not change either.
    if (options.glesWindow) requestGlesContext();
    SDL_Window* sdlWindow =
        SDL_CreateWindow("Tumblefold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdlWindow) {
        log("window: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(sdlWindow, 160, 240);
    auto window = std::make_unique<SdlWindow>();
    window->window = sdlWindow;
    if (options.glesWindow) renderer = window->openGlesRenderer();
    else renderer = SdlRenderer::forWindow(sdlWindow);
    if (!renderer) return nullptr;  // the window closes with its own destructor
    return window;
}

void SdlWindow::requestGlesContext() {
    // EGL, as on a phone, rather than GLX.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The renderer works on whichever context is current, so the context is made current before it is
// created. On failure a context already made stays in gl_context for the destructor. Missing vsync
// is only logged, as run paces the frames anyway.
std::unique_ptr<Renderer> SdlWindow::openGlesRenderer() {
    gl_context = SDL_GL_CreateContext(window);
    if (!gl_context || SDL_GL_MakeCurrent(window, gl_context) != 0) {
        log("window: no OpenGL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    if (SDL_GL_SetSwapInterval(1) != 0) log("window: no vsync for OpenGL ES");
    int w = 0, h = 0;
    // The drawable size is in pixels, which on a HiDPI display is more than the window size.
    SDL_GL_GetDrawableSize(window, &w, &h);
    return createCurrentContextRenderer(w, h);
}

void SdlWindow::present() {
    if (gl_context) SDL_GL_SwapWindow(window);
}

// The context goes before the window it was made for, and the subsystems last. An object that
// never got a window has nothing to undo, because open has then already shut them down.
SdlWindow::~SdlWindow() {
    if (!window) return;
    if (gl_context) SDL_GL_DeleteContext(gl_context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Scales by the ratio of the two sizes. In a 400 by 300 window with an 800 by 600 frame, the point
// 100, 50 becomes 200, 100. A window without a size leaves the point as it is, which avoids
// dividing by zero.
Vec2 SdlWindow::toFramePixels(float x, float y, const Size& framePixels) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return Vec2(x, y);
    return Vec2(x * framePixels.width / float(w), y * framePixels.height / float(h));
}

// Finds the finger's touch id, or gives it one and remembers it, so calling this for an unknown
// finger registers it.
int SdlWindow::touchIdFor(SDL_FingerID finger) {
    auto found = fingers.find(finger);
    if (found != fingers.end()) return found->second;
    // The smallest free id; 0 is the mouse.
    int id = kMouseTouchId + 1;
    // The map is ordered by finger, not by touch id, so each clash starts the scan again. If it
    // holds ids 2 and then 1, the scan meets 1, tries 2, must look from the start to see that 2 is
    // taken as well, and settles on 3.
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& entry : fingers) {
            if (entry.second == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    fingers[finger] = id;
    return id;
}

// Minimising and the system's own background event can both arrive for one change; the flag lets
// only the first through. Touches are cancelled before the host goes to the background, and
// forgetting them means that a late move or release of the same finger or button is ignored.
void SdlWindow::goBackground(Host& host) {
    if (in_background) return;
    in_background = true;
    // A touch held while the window goes away never sees its end.
    if (mouse_down) host.touch(TouchPhase::Cancelled, kMouseTouchId, Vec2());
    for (const auto& entry : fingers) host.touch(TouchPhase::Cancelled, entry.second, Vec2());
    mouse_down = false;
    fingers.clear();
    host.enterBackground();
}

void SdlWindow::goForeground(Host& host) {
    if (!in_background) return;
    in_background = false;
    host.enterForeground();
}

// Runs between frames, so an SDL window renderer reports its current output size here, even
// straight after a resize.
bool SdlWindow::handle(const SDL_Event& event, Host& host) {
    Size frame = host.renderer() ? host.renderer()->pixelSize() : View::instance().frameSize();
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from touches are refused here too, whatever the hints
            // did, or one finger would count twice. Moves and releases count only after a press
            // that was passed on, so hovering sends nothing.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && !mouse_down) {
                Vec2 p = toFramePixels(float(event.button.x), float(event.button.y), frame);
                mouse_down = true;
                host.touchPixels(TouchPhase::Began, kMouseTouchId, p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouse_down && event.motion.which != SDL_TOUCH_MOUSEID) {
                Vec2 p = toFramePixels(float(event.motion.x), float(event.motion.y), frame);
                host.touchPixels(TouchPhase::Moved, kMouseTouchId, p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && mouse_down) {
                Vec2 p = toFramePixels(float(event.button.x), float(event.button.y), frame);
                mouse_down = false;
                host.touchPixels(TouchPhase::Ended, kMouseTouchId, p.x, p.y);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            float x = event.tfinger.x * frame.width, y = event.tfinger.y * frame.height;
            // Looked up before touchIdFor is called, since that would register the finger. A move
            // or release of a finger that was cancelled or never went down is dropped.
            bool known = fingers.count(event.tfinger.fingerId) != 0;
            if (event.type == SDL_FINGERDOWN) {
                if (!known) host.touchPixels(TouchPhase::Began, touchIdFor(event.tfinger.fingerId), x, y);
            } else if (known) {
                // The id is read before the entry is erased, and the entry is gone before the host
                // hears of the end, so the id is already free for the next finger.
                int id = touchIdFor(event.tfinger.fingerId);
                if (event.type == SDL_FINGERUP) {
                    fingers.erase(event.tfinger.fingerId);
                    host.touchPixels(TouchPhase::Ended, id, x, y);
                } else {
                    host.touchPixels(TouchPhase::Moved, id, x, y);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            // Holding the key down counts as one press, so it cannot go back through several
            // screens.
            if (!event.key.repeat) {
                SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) host.backKey();
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: goBackground(host); break;
                case SDL_WINDOWEVENT_RESTORED: goForeground(host); break;
                // Uses the renderer's pixels and not the size in the event, which is in window
                // coordinates and smaller on HiDPI.
                case SDL_WINDOWEVENT_SIZE_CHANGED: View::instance().setFrameSize(frame.width, frame.height); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            goBackground(host);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            goForeground(host);
            break;
        default:
            break;
    }
    return true;
}

// Each turn empties the event queue, runs and shows one frame, then sleeps until the next is due.
// Closing the window leaves before another frame is run.
int SdlWindow::run(Host& host) {
    Director& director = Director::instance();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 due = SDL_GetPerformanceCounter();
    bool open = true;
    while (open && !director.isEnded()) {
        SDL_Event event;
        while (open && SDL_PollEvent(&event)) open = handle(event, host);
        if (!open) break;
        host.frame();
        present();
        // Pace to the director's interval; after a long stall start afresh instead of
        // running a burst of frames to catch up.
        Uint64 step = Uint64(std::max(director.animationInterval(), 0.001) * double(frequency));
        // Counting from the last due time, not from now, keeps small delays from adding up. At 60
        // frames a second, a frame that finishes 5 ms into its 16.7 ms sleeps 11 ms, the fraction
        // being cut off. Up to four steps late, the following frames run without sleep until they
        // have caught up; beyond that the schedule restarts at now. The counters are unsigned, so
        // now - due is only worked out when due has passed.
        due += step;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < due) SDL_Delay(Uint32((due - now) * 1000 / frequency));
        else if (now - due > 4 * step) due = now;
    }
    return 0;
}

std::unique_ptr<HostWindow> openSdlWindow(const HostOptions& options, std::unique_ptr<Renderer>& renderer) {
    return SdlWindow::open(options, renderer);
}

}  // namespace engine
