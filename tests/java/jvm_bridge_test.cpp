// The shared library in a real JVM: the shell starts and drives the game, the game
// calls the Java side, and the Java side calls the game's natives.
#include <gtest/gtest.h>
#include <jni.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Chapter.h"
#include "GameConfig.h"
#include "GamePage.h"
#include "JNI.h"
#include "Pay.h"
#include "sdl/sdl_backend.h"
#include "Util/musicutil.h"
#include "Util/stringutil.h"
#include "apk_zip.h"
#include "egl_surface.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/render_target.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "picture_compare.h"
#include "scenario_runner.h"
#include "test_env.h"

namespace {

JavaVM* vm = nullptr;
JNIEnv* env = nullptr;
bool without_payhub = false;
std::string data_dir;

jclass javaClass(const char* name) {
    jclass c = env->FindClass(name);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return c;
}

void callStatic(const char* type, const char* method, const char* signature, ...) {
    jclass c = javaClass(type);
    ASSERT_NE(c, nullptr) << type;
    jmethodID id = env->GetStaticMethodID(c, method, signature);
    ASSERT_NE(id, nullptr) << method;
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(c, id, args);
    va_end(args);
    ASSERT_FALSE(env->ExceptionCheck()) << method << " raised";
}

std::string takeCalls(const char* type) {
    jclass c = javaClass(type);
    if (!c) return "";
    jmethodID id = env->GetStaticMethodID(c, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(c, id));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

// A number as flushed to the store file, read with SQLite itself; -1 when absent.
int storedNumber(const char* key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2((data_dir + "/store.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM store WHERE key=?", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

int storedCoins() { return storedNumber("kCoinName"); }

const char* kRenderer = "com/corvalid/tumblefold/TumblefoldRenderer";

void loadLibrary() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    callStatic(kRenderer, "load", "(Ljava/lang/String;)V", env->NewStringUTF(LIBRARY_PATH));
}

// One game per process, started through the shell the way the app starts it.
void startGame() {
    static bool started = false;
    if (started) return;
    started = true;
    loadLibrary();
    callStatic(kRenderer, "nativeInit", "(II)V", jint(640), jint(960));
    for (int i = 0; i < 5; ++i) callStatic(kRenderer, "nativeRender", "()V");
}

}  // namespace

// Runs in a process of its own, before anything starts the game.
TEST(StrayCalls, CallsBeforeInitAreIgnored) {
    loadLibrary();
    callStatic(kRenderer, "nativeRender", "()V");
    callStatic(kRenderer, "nativeTouchesBegin", "(IFF)V", jint(0), jfloat(10), jfloat(10));
    callStatic(kRenderer, "nativeKeyDown", "(I)V", jint(4));
    callStatic(kRenderer, "nativeOnPause", "()V");
    callStatic("com/corvalid/tumblefold/Tumblefold", "addCoins", "()V");
    callStatic("com/corvalid/tumblefold/Tumblefold", "getScreenPic", "()V");
    callStatic("android/pay/PayHub", "payOK", "(I)V", jint(0));
    callStatic(kRenderer, "nativeInit", "(II)V", jint(0), jint(0));
    EXPECT_EQ(engine::Director::instance().runningScene(), nullptr);
    EXPECT_EQ(engine::Director::instance().frameCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(data_dir + "/store.db")) << "nothing was written";
    EXPECT_FALSE(std::filesystem::exists(data_dir + "/share.jpg"));
}

TEST(Shell, InitRunsTheGameAndASecondInitStartsNothingNew) {
    startGame();
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
    auto& director = engine::Director::instance();
    ASSERT_EQ(director.sceneStack().size(), 1u);
    engine::Scene* first = director.runningScene();
    engine::Application* app = engine::Application::instance();
    ASSERT_NE(app, nullptr);
    unsigned long frames = director.frameCount();
    EXPECT_EQ(frames, 5u);

    callStatic(kRenderer, "nativeInit", "(II)V", jint(320), jint(480));
    callStatic(kRenderer, "nativeRender", "()V");
    EXPECT_EQ(engine::Application::instance(), app);
    EXPECT_EQ(director.runningScene(), first);
    EXPECT_EQ(director.frameCount(), frames + 1);

    callStatic(kRenderer, "nativeTouchesBegin", "(IFF)V", jint(0), jfloat(10), jfloat(10));
    callStatic(kRenderer, "nativeTouchesEnd", "(IFF)V", jint(0), jfloat(10), jfloat(10));
    callStatic(kRenderer, "nativeOnPause", "()V");
    EXPECT_FALSE(director.isAnimating());
    callStatic(kRenderer, "nativeOnResume", "()V");
    EXPECT_TRUE(director.isAnimating());
}

TEST(Bridge, TheGameReachesTheJavaSide) {
    startGame();
    testing_support::LogCapture log;
    Pay::payId = 13;
    Pay::getInstance()->payWithId();
    Pay::getInstance()->cExitGame();
    EXPECT_EQ(takeCalls("android/pay/PayHub"), "payjni(13),exitGame");
    EXPECT_EQ(log.count("Jni pay"), 1);
    EXPECT_EQ(log.count("exitGame"), 1);
    JNI::openUmengShareJni();
    EXPECT_EQ(takeCalls("com/corvalid/tumblefold/Tumblefold"), "openShareBoard");
}

TEST(Bridge, PaymentResultsAndTheCoinGrantReachTheGame) {
    startGame();
    int before = storedCoins() < 0 ? 0 : storedCoins();
    Pay::payId = 13;
    testing_support::LogCapture log;
    callStatic("android/pay/PayHub", "payOK", "(I)V", jint(0));
    EXPECT_EQ(log.count("pay ok"), 1);
    EXPECT_EQ(storedCoins(), before + 10000) << "the balance is flushed";

    Pay::payId = 2;
    callStatic("android/pay/PayHub", "payFail", "(I)V", jint(0));
    EXPECT_EQ(storedCoins(), before + 10000);

    callStatic("com/corvalid/tumblefold/Tumblefold", "addCoins", "()V");
    EXPECT_EQ(storedCoins(), before + 12000);
}

TEST(Bridge, ScreenshotsReplaceOnePngNamedShareJpg) {
    startGame();
    std::string shot = data_dir + "/share.jpg";
    callStatic("com/corvalid/tumblefold/Tumblefold", "getScreenPic", "()V");
    callStatic("com/corvalid/tumblefold/Tumblefold", "getScreenPic", "()V");
    int w = 0, h = 0;
    ASSERT_TRUE(testing_support::pngSize(shot, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 960);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir))
        if (entry.path().filename().string().find("share") != std::string::npos) ++files;
    EXPECT_EQ(files, 1);
}

TEST(WithoutPayHub, APaymentDoesNothingAndTheGameKeepsRunning) {
    startGame();
    int before = storedCoins();
    testing_support::LogCapture log;
    Pay::payId = 5;
    Pay::getInstance()->payWithId();
    Pay::getInstance()->cExitGame();
    EXPECT_EQ(log.count("Jni pay"), 0) << "a call that found no class is not reported as made";
    EXPECT_EQ(log.count("exitGame"), 0);
    callStatic(kRenderer, "nativeRender", "()V");
    EXPECT_FALSE(engine::Director::instance().isEnded());
    EXPECT_EQ(storedCoins(), before);
}

// Runs in a process of its own: the game ends there.
TEST(GameEnd, TheShellIsToldOnceAndTheAudioSettingsAreSaved) {
    startGame();
    for (int i = 0; i < 120; ++i) callStatic(kRenderer, "nativeRender", "()V");  // past the splash
    util::MusicUtil::set_is_background_music_on(false);
    EXPECT_EQ(takeCalls(kRenderer), "");

    callStatic(kRenderer, "nativeKeyDown", "(I)V", jint(4));  // Back on this screen ends the game
    callStatic(kRenderer, "nativeRender", "()V");
    ASSERT_TRUE(engine::Director::instance().isEnded());
    EXPECT_EQ(takeCalls(kRenderer), "gameEnded");
    EXPECT_EQ(engine::Application::instance(), nullptr) << "the delegate is gone";
    EXPECT_EQ(storedNumber("kMusicKey"), 0) << "the music switch was saved";

    callStatic(kRenderer, "nativeRender", "()V");
    callStatic(kRenderer, "nativeOnPause", "()V");
    EXPECT_EQ(takeCalls(kRenderer), "");
}

// Runs in a process of its own: the shell names its APK and its files folder, as an app
// must (its working folder is "/", and its assets live inside the APK).
TEST(ConfiguredShell, AssetsFromTheApkAndSavesInTheFilesFolder) {
    std::string apk = data_dir + "/base.apk";
    ASSERT_EQ(testing_support::writeApkShapedZip(std::string(TUMBLEFOLD_SOURCE_DIR) + "/assets", apk), "");
    std::string files = data_dir + "/files";
    loadLibrary();
    testing_support::LogCapture log;
    callStatic(kRenderer, "nativeConfigure", "(Ljava/lang/String;Ljava/lang/String;)V", env->NewStringUTF(apk.c_str()),
               env->NewStringUTF(files.c_str()));
    startGame();
    for (int i = 0; i < 240; ++i) callStatic(kRenderer, "nativeRender", "()V");
    EXPECT_EQ(log.count("missing asset"), 0);
    EXPECT_EQ(log.count("without nativeConfigure"), 0);
    callStatic("com/corvalid/tumblefold/Tumblefold", "getScreenPic", "()V");
    engine::RenderTarget::waitForSavedFiles();
    EXPECT_TRUE(std::filesystem::exists(files + "/store.db"));
    EXPECT_TRUE(std::filesystem::exists(files + "/share.jpg"));
    EXPECT_FALSE(std::filesystem::exists(data_dir + "/store.db")) << "the environment's folder is not used";
    testing_support::Picture shot = testing_support::loadPicture(files + "/share.jpg");
    EXPECT_GT(testing_support::colourCount(shot), 100) << "the title screen is drawn from the APK";
}

// Runs in a process of its own: the shell's GL thread has a surface current, as on a
// phone, so the game draws with OpenGL ES into it.
TEST(GlesShell, FramesAndTheScreenshotAreDrawnOnTheCurrentSurface) {
    callStatic("testing/EglSurface", "open", "(Ljava/lang/String;II)V", env->NewStringUTF(EGL_HELPER_PATH), jint(640),
               jint(960));
    testing_support::LogCapture log;
    startGame();
    EXPECT_EQ(log.count("gles: drawing with"), 1) << "the game draws on the current context";

    // The level board, pieces dropping, a few seconds in.
    static Chapter chapter;
    chapter.set_level(1);
    engine::Director::instance().replaceScene(GamePage::scene(&chapter));
    callStatic(kRenderer, "nativeRender", "()V");
    util::post_notification(GameConfig::kGameStart);
    for (int i = 0; i < 300; ++i) callStatic(kRenderer, "nativeRender", "()V");

    testing_support::Picture frame{640, 960, testing_support::EglSurface::readWindowPixels(640, 960)};
    // What the software path draws of the same moment.
    std::unique_ptr<engine::Renderer> software = engine::createOffscreenRenderer(640, 960);
    software->setDesignSize(engine::Size(640, 960));
    software->beginFrame(engine::Color4B(0, 0, 0, 255));
    engine::Director::instance().runningScene()->visit(software.get(), engine::AffineTransform::identity(), 1.f);
    software->endFrame();
    ASSERT_TRUE(software->savePNG(data_dir + "/software.png"));
    testing_support::Picture reference = testing_support::loadPicture(data_dir + "/software.png");
    EXPECT_GT(testing_support::colourCount(reference), 100) << "the board is on screen";
    testing_support::PictureDifference drawn = testing_support::comparePictures(frame, reference);
    EXPECT_LT(drawn.mean, 1.5) << drawn.describe();
    EXPECT_LT(drawn.worstTile, 12.0) << drawn.describe();

    callStatic("com/corvalid/tumblefold/Tumblefold", "getScreenPic", "()V");
    testing_support::Picture shot = testing_support::loadPicture(data_dir + "/share.jpg");
    testing_support::PictureDifference saved = testing_support::comparePictures(shot, frame);
    EXPECT_LT(saved.worstTile, 1.0) << "share.jpg holds the frame: " << saved.describe();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--without-payhub") == 0) without_payhub = true;

    data_dir = testing_support::makeTempDir("tumblefold-jvm-");
    setenv("TUMBLEFOLD_DATA_DIR", data_dir.c_str(), 1);
    setenv("TUMBLEFOLD_ASSETS", (std::string(TUMBLEFOLD_SOURCE_DIR) + "/assets/").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::string classpath = std::string("-Djava.class.path=") + JAVA_CLASSES + "/core";
    if (!without_payhub) classpath += std::string(":") + JAVA_CLASSES + "/payhub";
    JavaVMOption options[1];
    options[0].optionString = const_cast<char*>(classpath.c_str());
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 1;
    args.options = options;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "cannot start a Java VM\n");
        return 1;
    }
    int status = RUN_ALL_TESTS();
    testing_support::removeTree(data_dir);
    return status;
}
