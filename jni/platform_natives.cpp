// The native functions the app's Java side calls. They run on the GL thread: a call from
// any other thread waits for the start of the next frame (gl_thread.h).
#include <jni.h>

#include <functional>

#include "Platform/platform_natives.h"
#include "engine/file_utils.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/render_target.h"
#include "gl_thread.h"
#include "java_vm.h"

namespace {

// Before the game has started there is no store or scene to change.
void onGame(const char* name, std::function<void()> call) {
    glthread::run(name, [name, call = std::move(call)] {
        if (engine::Host::instance().isStarted()) {
            call();
        } else {
            engine::log("%s before the game started ignored", name);
        }
    });
}

constexpr const char* kActivityClass = "com/corvalid/tumblefold/Tumblefold";

// The shell's request for the share picture: drawn now, and the shell told once the file
// is on disk, so it can hand it on.
void screenPicForTheShell() {
    natives::getScreenPic();
    engine::RenderTarget::waitForSavedFiles();
    javavm::callStaticVoid(kActivityClass, "screenPicSaved", "(Ljava/lang/String;)V",
                           engine::FileUtils::instance().writablePath() + "share.jpg");
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_android_pay_PayHub_payOK(JNIEnv*, jclass, jint result) {
    onGame("payOK", [result] { natives::payOK(result); });
}

JNIEXPORT void JNICALL Java_android_pay_PayHub_payFail(JNIEnv*, jclass, jint result) {
    onGame("payFail", [result] { natives::payFail(result); });
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_Tumblefold_getScreenPic(JNIEnv*, jclass) {
    onGame("getScreenPic", screenPicForTheShell);
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_Tumblefold_addCoins(JNIEnv*, jclass) {
    onGame("addCoins", natives::addCoins);
}

}  // extern "C"
