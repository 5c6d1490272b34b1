// A shell's whole life against the built libtumblefold.so, seen only from outside, as
// an app sees it: the Java side's records, the GL surface's pixels and the files the
// game writes. Nothing of the game is linked in here.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apk_zip.h"
#include "egl_surface.h"
#include "jvm_calls.h"
#include "picture_compare.h"
#include "test_env.h"

using jvmtest::callStatic;
using jvmtest::env;
using jvmtest::takeText;

namespace {

JavaVM* vm = nullptr;

const char* kLife = "testing/ShellLife";

void frames(int n) { callStatic(kLife, "frames", "(I)V", jint(n)); }
void tap(float x, float y) { callStatic(kLife, "tap", "(FF)V", jfloat(x), jfloat(y)); }

int stored(const std::string& folder, const char* key) { return jvmtest::storedNumber(folder, key); }

testing_support::Picture surface() {
    return testing_support::Picture{640, 960, testing_support::EglSurface::readWindowPixels(640, 960)};
}

}  // namespace

TEST(ShellLife, ConfigureToTheEndWithAPurchaseAndALostContext) {
    const std::string root = testing_support::makeTempDir("tumblefold-shell-");
    const std::string apk = root + "/base.apk", files = root + "/files";
    ASSERT_EQ(testing_support::writeApkShapedZip(std::string(TUMBLEFOLD_SOURCE_DIR) + "/assets", apk), "");

    callStatic(kLife, "start", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         env->NewStringUTF(EGL_HELPER_PATH), env->NewStringUTF(apk.c_str()), env->NewStringUTF(files.c_str()));
    frames(150);  // the splash, then the title screen
    EXPECT_NE(takeText("testing/ShellRecord", "takeSounds").find("start(music/bg.mp3,true)"), std::string::npos)
        << "the title's track from the APK's name";

    // Play, the shop, the coin packs, the pack of 600 coins; the store answers from its
    // own thread.
    tap(320, 480);
    frames(30);
    tap(570, 890);
    frames(30);
    tap(500, 225);
    frames(30);
    tap(450, 661);
    EXPECT_EQ(takeText("testing/PaymentRecord", "takeCalls"), "payjni(5)");
    callStatic(kLife, "paymentAnswered", "()V");
    EXPECT_EQ(stored(files, "kCoinName"), 600) << "the coins are on disk";

    // Out of the shop, into the first chapter's tutorial board.
    callStatic(kLife, "back", "()V");
    frames(30);
    tap(320, 720);
    frames(30);
    tap(87, 760);
    frames(240);
    testing_support::Picture board = surface();
    EXPECT_GT(testing_support::colourCount(board), 100) << "a board on screen";

    callStatic(kLife, "background", "()V");
    callStatic(kLife, "newContextAndForeground", "()V");
    testing_support::Picture again = surface();
    testing_support::PictureDifference difference = testing_support::comparePictures(board, again);
    EXPECT_LT(difference.mean, 2.0) << "the board drawn again on the new context: " << difference.describe();

    // Back on the tutorial ends the game; the shell is told.
    EXPECT_EQ(takeText("testing/ShellRecord", "takeCalls"), "");
    callStatic(kLife, "back", "()V");
    frames(2);
    EXPECT_EQ(takeText("testing/ShellRecord", "takeCalls"), "gameEnded");
    EXPECT_EQ(stored(files, "kCoinName"), 600);
    EXPECT_EQ(stored(files, "kTimeOfPlay"), 1) << "the start is on disk";
    EXPECT_EQ(stored(files, "kMusicKey"), 1) << "the audio switches were saved at the end";
    frames(60);  // the game is over: what the shell still calls changes nothing
    testing_support::removeTree(root);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The shell names its paths: nothing comes from the environment but the test clock.
    unsetenv("TUMBLEFOLD_ASSETS");
    unsetenv("TUMBLEFOLD_DATA_DIR");
    setenv("TUMBLEFOLD_CLOCK_START", "1767225600", 1);  // one frame per nativeRender
    std::string classpath = std::string("-Djava.class.path=") + JAVA_CLASSES + "/core:" + JAVA_CLASSES + "/payhub";
    std::string libraryPath = std::string("-Djava.library.path=") + LIBRARY_DIR;
    JavaVMOption options[2];
    options[0].optionString = const_cast<char*>(classpath.c_str());
    options[1].optionString = const_cast<char*>(libraryPath.c_str());
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "cannot start a Java VM\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
