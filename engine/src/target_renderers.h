#pragma once
// The render targets' shared renderer is made by the screen's renderer (on a GL context,
// a framebuffer of that context), so it must not outlive it.
namespace engine {

class Renderer;

// Drops the shared target renderer when screen made it.
void forgetTargetRenderersOf(const Renderer* screen);

}  // namespace engine
