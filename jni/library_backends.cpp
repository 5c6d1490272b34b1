/*
 * Fills a HostBackends with the GLES entries and the Java audio factory, adding the off-screen
 * renderer only when TUMBLEFOLD_SOFTWARE_FALLBACK is set to a non-zero value.
 */
#include "library_backends.h"

#include "gles/gles_backend.h"
#include "jni/jni_audio.h"
#if TUMBLEFOLD_SOFTWARE_FALLBACK
#include "sdl/sdl_backend.h"
#endif

namespace tumblefold {

engine::HostBackends libraryBackends() {
    engine::HostBackends backends;
    engine::addGlesBackends(backends);
    backends.audio = engine::createJavaAudioBackend;
#if TUMBLEFOLD_SOFTWARE_FALLBACK
    backends.offscreenRenderer = engine::createOffscreenRenderer;
#endif
    return backends;
}

}  // namespace tumblefold
