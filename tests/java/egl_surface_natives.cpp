// The native half of the test's stand-in GL surface (testing.EglSurface): a library of
// the test, loaded by the JVM beside the game's, never part of the game's library.
#include <jni.h>

#include "egl_surface.h"

// The surface is never destroyed: it must outlive the game's renderer, which the
// library tears down only at process exit, as an app's surface outlives its frames.
extern "C" JNIEXPORT jstring JNICALL Java_testing_EglSurface_create(JNIEnv* env, jclass, jint width, jint height) {
    auto* surface = new testing_support::EglSurface(width, height);
    return surface->ok() ? nullptr : env->NewStringUTF(surface->error().c_str());
}
