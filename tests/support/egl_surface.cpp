/*
 * Gives tests an OpenGL ES 2 context that draws into an off-screen buffer, with no window system.
 * The constructor takes display, configuration, surface and context in that order and stops at the
 * first failure, leaving a message in error_. Resizing swaps the surface under the same context,
 * so GL objects live on. Reading pixels needs that context to be current.
 */
#include "egl_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace testing_support {

EglSurface::EglSurface(int width, int height) : width_(width), height_(height) {
    // An extension function, so it is looked up at run time and may be missing; that ends in the
    // same error as having no display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display =
        getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                           : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error_ = "no surfaceless EGL display";
        return;
    }
    display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // The call can succeed and still match nothing, so the count is checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &found) || found < 1) {
        error_ = "no RGBA pbuffer configuration for OpenGL ES 2";
        return;
    }
    config_ = config;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    // Contexts are created for the API bound at that moment, so this must come before
    // eglCreateContext.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (surface_ == EGL_NO_SURFACE || context_ == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, surface_, surface_, context_)) {
        error_ = "cannot make an OpenGL ES 2 context current (EGL error " + std::to_string(eglGetError()) + ")";
    }
}

bool EglSurface::resize(int width, int height) {
    if (!ok()) return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface made = eglCreatePbufferSurface(display_, config_, surfaceAttributes);
    // The old surface is destroyed only once the new one is current. On failure the old one is
    // made current again and the recorded size stays as it was.
    if (made == EGL_NO_SURFACE || !eglMakeCurrent(display_, made, made, context_)) {
        if (made != EGL_NO_SURFACE) eglDestroySurface(display_, made);
        eglMakeCurrent(display_, surface_, surface_, context_);
        return false;
    }
    eglDestroySurface(display_, surface_);
    surface_ = made;
    width_ = width;
    height_ = height;
    return true;
}

EglSurface::~EglSurface() {
    if (!display_) return;
    // EGL puts off destroying a context or surface that is still current, so they are released
    // first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    // The display is the process's one and stays initialised: terminating it unloads
    // the driver, whose own allocations would then show up as leaks.
}

std::vector<unsigned char> EglSurface::readWindowPixels(int width, int height) {
    std::vector<unsigned char> rgba;
    size_t row = size_t(width) * 4;
    std::vector<unsigned char> bottomUp(row * size_t(height));
    GLint bound = 0;
    // The caller may have its own framebuffer bound; it is remembered here and bound again after
    // the read from the window's.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    rgba.resize(bottomUp.size());
    // GL delivers the bottom row first. With a height of 3, output row 0 comes from row 2, giving
    // the top row first.
    for (int y = 0; y < height; ++y) std::memcpy(&rgba[row * size_t(y)], &bottomUp[row * size_t(height - 1 - y)], row);
    return rgba;
}

}  // namespace testing_support
