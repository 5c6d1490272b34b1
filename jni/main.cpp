// The entry points the app's Java shell calls: library load, renderer initialisation,
// frames, touches, keys and lifecycle.
#include <jni.h>

#include <functional>
#include <string>

#include "AppDelegate.h"
#include "engine/director.h"
#include "engine/frame_pacer.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/memory_pressure.h"
#include "engine/user_store.h"
#include "engine/renderer.h"
#include "Platform/java_bridge.h"
#include "gl_thread.h"
#include "java_vm.h"
#include "jni/jni_audio.h"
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

// On the GL thread now, or queued for the next frame; the game must be running then.
void onGame(const char* name, std::function<void(engine::Host&)> call) {
    glthread::run(name, [call = std::move(call)] {
        if (hostReady()) call(engine::Host::instance());
    });
}

void touch(const char* name, engine::TouchPhase phase, jint id, jfloat x, jfloat y) {
    onGame(name, [phase, id, x, y](engine::Host& host) { host.touchPixels(phase, id, x, y); });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    javavm::attach(vm);
    engine::setAudioJavaVm(vm);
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
    glthread::adoptCurrentThread();
    if (width <= 0 || height <= 0) {
        engine::log("nativeInit with a surface of %dx%d ignored", int(width), int(height));
        return;
    }
    // A surface made again (a lost context, a rotation, a new window size): the game goes
    // on, drawn on the new surface.
    if (application) {
        engine::Host::instance().remakeSurface(width, height);
        return;
    }
    // After the game ended the process may stay and the shell start again: a fresh game,
    // from a store read again from disk.
    engine::Director& director = engine::Director::instance();
    if (director.isEnded()) {
        engine::log("nativeInit after the game ended: a new game");
        engine::UserStore::instance().flush();
        engine::UserStore::instance().close();
        director.reset();
    }
    engine::HostOptions options;
    shellconfig::Paths paths = shellconfig::pathsForStart();
    options.assetsDir = paths.assets;
    options.dataDir = paths.dataDir;
    options.fixedClock = shellconfig::fixedClockStart(options.clockStart);
    options.width = width;
    options.height = height;
    options.audio = true;  // the shell's players; silent when it has none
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
    if (!glthread::isCurrent()) {
        engine::log("nativeRender before nativeInit or off the GL thread ignored");
        return;
    }
    glthread::runQueued();
    finishIfEnded();  // a queued Back may have ended the game
    if (!hostReady()) return;
    engine::Host::instance().frameAt(engine::monotonicSeconds());
    finishIfEnded();
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                           jfloat x, jfloat y) {
    touch("nativeTouchesBegin", engine::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id,
                                                                                          jfloat x, jfloat y) {
    touch("nativeTouchesMove", engine::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                         jfloat x, jfloat y) {
    touch("nativeTouchesEnd", engine::TouchPhase::Ended, id, x, y);
}

// The system took the pointer (a gesture, a dialog): whatever it pressed lets go and
// nothing fires.
JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id,
                                                                                            jfloat x, jfloat y) {
    touch("nativeTouchesCancel", engine::TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                      jint keyCode) {
    if (keyCode == kAndroidBackKey) onGame("nativeKeyDown", [](engine::Host& host) { host.backKey(); });
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeOnPause(JNIEnv*, jclass) {
    onGame("nativeOnPause", [](engine::Host& host) { host.enterBackground(); });
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeOnResume(JNIEnv*, jclass) {
    onGame("nativeOnResume", [](engine::Host& host) { host.enterForeground(); });
}

// The activity's onTrimMemory, on the GL thread like every native here: whatever cache
// can be rebuilt goes, whatever the level the system names.
JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_TumblefoldRenderer_nativeTrimMemory(JNIEnv*, jclass, jint) {
    onGame("nativeTrimMemory", [](engine::Host&) { engine::trimMemory(); });
}

}  // extern "C"
