// The phone's path: the shell has made its GL surface's context current before it
// calls the library, so the renderer only looks for it and draws there.
#include <EGL/egl.h>

#include "gles/gles_backend.h"
#include "gles/gles_renderer.h"

namespace engine {

bool hasCurrentGlContext() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

const void* currentGlContext() {
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

std::unique_ptr<Renderer> createCurrentContextRenderer(int width, int height) {
    return GlesRenderer::onCurrentContext(width, height);
}

void addGlesBackends(HostBackends& backends) {
    backends.currentContextRenderer = createCurrentContextRenderer;
    backends.hasCurrentContext = hasCurrentGlContext;
    backends.currentContext = currentGlContext;
}

}  // namespace engine
