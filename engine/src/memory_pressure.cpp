#include "engine/memory_pressure.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/director.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/render_target.h"
#include "engine/texture.h"
#include "png_write_queue.h"

namespace engine {

namespace {
// Past any heap's top: only a trim asked for shrinks it.
constexpr int kNeverTrimInFree = 1 << 30;
}  // namespace

void keepHeapCompact() {
#if defined(__GLIBC__)
    // Setting it fixes it: the C library no longer moves the bar as blocks are freed.
    mallopt(M_MMAP_THRESHOLD, int(kBigBlockBytes));
    mallopt(M_TRIM_THRESHOLD, kNeverTrimInFree);
    // A few threads, each allocating little but pictures: one heap is enough.
    mallopt(M_ARENA_MAX, 1);
#endif
}

void trimMemory() {
    TextureCache& cache = TextureCache::instance();
    cache.forgetAhead();
    cache.releaseUnused();
    // Made again by the next screenshot; a screenshot still being written keeps its own
    // picture.
    RenderTarget::releaseSharedRenderer();
    if (Renderer* screen = Director::instance().renderer()) screen->releaseSpareMemory();
    PngWriteQueue::instance().dropSpareBuffers();
#if defined(__GLIBC__)
    malloc_trim(0);  // freed pictures are large: give their pages back
#endif
    log("memory: caches trimmed");
}

}  // namespace engine
