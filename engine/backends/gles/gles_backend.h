#pragma once
// OpenGL ES 2 on the context the caller has made current (a phone's GL surface, the
// desktop's --gles window, a test's EGL context).
#include <memory>

#include "engine/host.h"
#include "engine/renderer.h"

namespace engine {

// Draws into the bound framebuffer of width × height pixels; it never makes a context or
// swaps. nullptr after one log line when the context cannot run it.
std::unique_ptr<Renderer> createCurrentContextRenderer(int width, int height);
// An EGL context is current on this thread.
bool hasCurrentGlContext();
// That context as an opaque handle; nullptr without one.
const void* currentGlContext();

// Fills in the current-context renderer.
void addGlesBackends(HostBackends& backends);

}  // namespace engine
