// The entry points the app's Java shell calls: library load, renderer initialisation,
// frames, touches, keys and lifecycle.
#include <jni.h>

#include <string>

#include "AppDelegate.h"
#include "engine/director.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/memory_pressure.h"
#include "engine/renderer.h"
#include "Platform/java_bridge.h"
#include "java_vm.h"
#include "library_backends.h"
#include "shell_configuration.h"

namespace {

constexpr jint kAndroidBackKey = 4;

constexpr const char* kRendererClass = "com/corvalid/tumblefold/TumblefoldRenderer";

// Lives until the game ends; the shell never tears it down itself.
AppDelegate* application = nullptr;

// Once the director has ended the game is over: the delegate goes, saving the audio
// settings as it does, and the shell is told so that it can close the app.
void finishIfEnded() {
    if (!application || !engine::Director::instance().isEnded()) return;
    delete application;
    application = nullptr;
    javabridge::callStaticVoid(kRendererClass, "gameEnded", "()V");
}

bool hostReady() {
    if (engine::Host::instance().isStarted()) return true;
    engine::log("native call before nativeInit ignored");
    return false;
}

void touch(engine::TouchPhase phase, jint id, jfloat x, jfloat y) {
    if (hostReady()) engine::Host::instance().touchPixels(phase, id, x, y);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    javavm::attach(vm);
    return JNI_VERSION_1_4;
}

// Before nativeInit: the asset location (an APK, a zip or a folder) and the app's files
// folder. Null strings count as empty.
JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeConfigure(JNIEnv* env, jclass,
                                                                                         jstring assets,
                                                                                         jstring filesDir) {
    shellconfig::configure(javavm::utf8(env, assets), javavm::utf8(env, filesDir));
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                    jint height) {
    // A surface made again (a lost context) changes nothing: the game keeps running.
    if (engine::Director::instance().openGLView()) return;
    if (width <= 0 || height <= 0) {
        engine::log("nativeInit with a surface of %dx%d ignored", int(width), int(height));
        return;
    }
    engine::HostOptions options;
    shellconfig::Paths paths = shellconfig::pathsForStart();
    options.assetsDir = paths.assets;
    options.dataDir = paths.dataDir;
    options.width = width;
    options.height = height;
    // On a device the shell has made its GL surface current on this thread; without
    // one (a JVM with no surface) the game draws off screen.
    engine::Host& host = engine::Host::instance();
    host.setBackends(tumblefold::libraryBackends());
    options.currentGlContext = host.hasCurrentGlContext();
    if (!host.start(options)) return;
    application = new AppDelegate();
    application->run();
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeRender(JNIEnv*, jclass) {
    if (!hostReady()) return;
    engine::Host::instance().frame();
    finishIfEnded();
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                           jfloat x, jfloat y) {
    touch(engine::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id,
                                                                                          jfloat x, jfloat y) {
    touch(engine::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                         jfloat x, jfloat y) {
    touch(engine::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                      jint keyCode) {
    if (keyCode == kAndroidBackKey && hostReady()) engine::Host::instance().backKey();
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (hostReady()) engine::Host::instance().enterBackground();
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (hostReady()) engine::Host::instance().enterForeground();
}

// The activity's onTrimMemory, on the GL thread like every native here: whatever cache
// can be rebuilt goes, whatever the level the system names.
JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeTrimMemory(JNIEnv*, jclass, jint) {
    if (hostReady()) engine::trimMemory();
}

}  // extern "C"
