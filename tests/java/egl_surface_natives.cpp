// The native half of the test's stand-in GL surface (testing.EglSurface): a library of
// the test, loaded by the JVM beside the game's, never part of the game's library.
#include <jni.h>

#include <memory>

#include "egl_surface.h"

namespace {
// The surface current on the test's GL thread, as a phone's shell has one at a time.
std::unique_ptr<testing_support::EglSurface>& current() {
    static auto* surface = new std::unique_ptr<testing_support::EglSurface>();
    return *surface;
}
}  // namespace

// A surface left open at exit is never destroyed: it must outlive the game's renderer,
// which the library tears down only at process exit, as an app's surface outlives its
// frames.
extern "C" JNIEXPORT jstring JNICALL Java_testing_EglSurface_create(JNIEnv* env, jclass, jint width, jint height) {
    current() = std::make_unique<testing_support::EglSurface>(width, height);
    return current()->ok() ? nullptr : env->NewStringUTF(current()->error().c_str());
}

// The context lost, as a phone loses it in the background: every object on it is gone.
extern "C" JNIEXPORT void JNICALL Java_testing_EglSurface_destroy(JNIEnv*, jclass) { current().reset(); }

extern "C" JNIEXPORT jboolean JNICALL Java_testing_EglSurface_resize(JNIEnv*, jclass, jint width, jint height) {
    return current() && current()->resize(width, height);
}
