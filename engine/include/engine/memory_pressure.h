#pragma once
// The system is short of memory (Android's onTrimMemory): lets go of every cache that
// can be rebuilt without the player seeing a difference. Game thread, between frames.
//
// Goes: pictures no node and no pending frame uses (the cache makes them again when
// asked), pictures decoded ahead that no screen shows yet, the screenshot renderer and
// its copies of the pictures, spare screenshot buffers, and the heap's free pages.
namespace engine {

void trimMemory();

}  // namespace engine
