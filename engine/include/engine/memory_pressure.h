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

namespace engine {

// Keeps the heap from growing from level to level (it did, by about 15 MB over 20
// levels). Big blocks (decoded pictures, screenshot buffers) get pages of their own from
// the system, given back when freed: left to itself the C library raises that bar to the
// largest block freed so far, and every later picture then comes from the heap, whose
// freed middle it never returns. And the helper threads (decoding, screenshots, the
// store's syncs) share one heap with the game thread instead of a heap each, where what
// one thread freed stayed out of reach of the others. And a free never shrinks the heap:
// the C library did that inside whichever free found enough at the heap's top, most often
// the GL driver's at the end of a frame, where handing back megabytes cost the frame
// 5-10 ms. The heap's free pages go back when the system asks (trimMemory). Called by
// the host's start.
void keepHeapCompact();

// The size from which a block gets its own pages.
constexpr unsigned long kBigBlockBytes = 128 * 1024;

}  // namespace engine
