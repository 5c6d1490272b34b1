// The native functions the app's Java side calls, on the game's thread.
#include <jni.h>

#include "Platform/platform_natives.h"
#include "engine/host.h"
#include "engine/log.h"

namespace {
// Before the game has started there is no store or scene to change.
bool started(const char* call) {
    if (engine::Host::instance().isStarted()) return true;
    engine::log("%s before the game started ignored", call);
    return false;
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_android_pay_PayHub_payOK(JNIEnv*, jclass, jint result) {
    if (started("payOK")) natives::payOK(result);
}

JNIEXPORT void JNICALL Java_android_pay_PayHub_payFail(JNIEnv*, jclass, jint result) {
    if (started("payFail")) natives::payFail(result);
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_Tumblefold_getScreenPic(JNIEnv*, jclass) {
    if (started("getScreenPic")) natives::getScreenPic();
}

JNIEXPORT void JNICALL Java_com_corvalid_tumblefold_Tumblefold_addCoins(JNIEnv*, jclass) {
    if (started("addCoins")) natives::addCoins();
}

}  // extern "C"
