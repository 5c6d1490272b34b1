#pragma once
// An OpenGL ES 2 context with a pbuffer surface on Mesa's surfaceless EGL platform
// (llvmpipe): a GL surface without any display, current on the creating thread while
// it lives, the way a phone's shell has its surface current when it calls the library.
#include <string>
#include <vector>

namespace testing_support {

class EglSurface {
public:
    EglSurface(int width, int height);
    ~EglSurface();
    EglSurface(const EglSurface&) = delete;
    EglSurface& operator=(const EglSurface&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }  // why there is no context
    int width() const { return width_; }
    int height() const { return height_; }

    // A new pbuffer of that size for the same context, current in place of the old one
    // (a window resized, a phone turned). False, keeping the old one, when it cannot be made.
    bool resize(int width, int height);

    // The surface's pixels now, RGBA, top row first; empty without a context.
    std::vector<unsigned char> readPixels() const {
        return ok() ? readWindowPixels(width_, height_) : std::vector<unsigned char>();
    }

    // The pixels of the surface of whatever context is current (its framebuffer 0).
    static std::vector<unsigned char> readWindowPixels(int width, int height);

private:
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    void* config_ = nullptr;
    int width_, height_;
    std::string error_;
};

}  // namespace testing_support
