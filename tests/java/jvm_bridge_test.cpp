// The shared library in a real JVM: the shell starts and drives the game, the game
// calls the Java side, and the Java side calls the game's natives.
#include <gtest/gtest.h>
#include <jni.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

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
#include "jvm_calls.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/render_target.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "picture_compare.h"
#include "scenario_runner.h"
#include "test_env.h"

using jvmtest::callStatic;
using jvmtest::env;
using jvmtest::javaClass;
using jvmtest::takeText;

namespace {

JavaVM* vm = nullptr;
bool without_payhub = false;
std::string data_dir;

std::string takeCalls(const char* type) { return takeText(type, "takeCalls"); }

int storedNumber(const char* key) { return jvmtest::storedNumber(data_dir, key); }

int storedCoins() { return storedNumber("kCoinName"); }

std::string takeSounds() { return takeText("testing/ShellRecord", "takeSounds"); }

const char* kRenderer = "com/corvalid/tumblefold/TumblefoldRenderer";

const char* kShellRecord = "testing/ShellRecord";
const char* kPayments = "testing/PaymentRecord";

void loadLibrary() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    callStatic(kShellRecord, "load", "(Ljava/lang/String;)V", env->NewStringUTF(LIBRARY_PATH));
    if (!without_payhub) callStatic(kPayments, "install", "(Z)V", jboolean(false));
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

// The game linked into this test stands for libtumblefold.so: the JVM finds this entry and
// takes the natives from the process itself instead of loading the file.
extern "C" JNIEXPORT jint JNI_OnLoad_tumblefold(JavaVM* loaded, void* reserved) {
    JNI_OnLoad(loaded, reserved);
    return JNI_VERSION_1_8;
}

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

TEST(Shell, InitRunsTheGameAndASecondInitOnlyResizes) {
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
    EXPECT_EQ(director.winSize(), engine::Size(640, 960)) << "a new surface size keeps the design";
    callStatic(kRenderer, "nativeInit", "(II)V", jint(640), jint(960));

    callStatic(kRenderer, "nativeTouchesBegin", "(IFF)V", jint(0), jfloat(10), jfloat(10));
    callStatic(kRenderer, "nativeTouchesEnd", "(IFF)V", jint(0), jfloat(10), jfloat(10));
    callStatic(kRenderer, "nativeOnPause", "()V");
    EXPECT_FALSE(director.isAnimating());
    callStatic(kRenderer, "nativeOnResume", "()V");
    EXPECT_TRUE(director.isAnimating());
}

// A press the system takes away (a gesture, a dialog) fires nothing; the shell's pointer
// ids reach the game as they are.
TEST(Shell, ACancelledPressFiresNothing) {
    startGame();
    auto& director = engine::Director::instance();
    for (int i = 0; i < 600 && director.sceneStack().size() < 2; ++i) callStatic(kRenderer, "nativeRender", "()V");
    ASSERT_EQ(director.sceneStack().size(), 2u) << "the title screen is up";
    takeCalls(kPayments);
    const jfloat exitX = 320, exitY = 960 - 320;  // the Exit button, in pixels from the top
    callStatic(kRenderer, "nativeTouchesBegin", "(IFF)V", jint(3), exitX, exitY);
    callStatic(kRenderer, "nativeRender", "()V");
    callStatic(kRenderer, "nativeTouchesCancel", "(IFF)V", jint(3), exitX, exitY);
    callStatic(kRenderer, "nativeRender", "()V");
    EXPECT_EQ(takeCalls(kPayments), "");
    callStatic(kRenderer, "nativeTouchesBegin", "(IFF)V", jint(7), exitX, exitY);
    callStatic(kRenderer, "nativeRender", "()V");
    callStatic(kRenderer, "nativeTouchesEnd", "(IFF)V", jint(7), exitX, exitY);
    callStatic(kRenderer, "nativeRender", "()V");
    EXPECT_EQ(takeCalls(kPayments), "exitGame");
}

// The game's tracks and effects reach the shell's players by asset name, and the
// background stops and restarts the track.
TEST(Bridge, TheGamesSoundReachesTheShellsPlayers) {
    startGame();
    auto& director = engine::Director::instance();
    for (int i = 0; i < 600 && director.sceneStack().size() < 2; ++i) callStatic(kRenderer, "nativeRender", "()V");
    ASSERT_EQ(director.sceneStack().size(), 2u) << "the title screen is up";
    EXPECT_NE(takeSounds().find("start(music/bg.mp3,true)"), std::string::npos) << "the title's track";
    util::MusicUtil::set_is_background_music_on(true);
    util::MusicUtil::set_is_effect_music_on(true);
    util::MusicUtil::PlayBackgroundMusic("music/bg.mp3", true);
    util::MusicUtil::PlayEffectMusic("music/click.wav");
    EXPECT_EQ(takeSounds(), "start(music/bg.mp3,true),effect(music/click.wav)");
    callStatic(kRenderer, "nativeOnPause", "()V");
    EXPECT_EQ(takeSounds(), "stop");
    callStatic(kRenderer, "nativeOnResume", "()V");
    EXPECT_EQ(takeSounds(), "start(music/bg.mp3,true)") << "a stopped track starts again";
}

TEST(Bridge, TheGameReachesTheJavaSide) {
    startGame();
    testing_support::LogCapture log;
    Pay::payId = 13;
    Pay::getInstance()->payWithId();
    Pay::getInstance()->cExitGame();
    EXPECT_EQ(takeCalls(kPayments), "payjni(13),exitGame");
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

// A payment service, a push handler and stray touches on their own thread while the GL
// thread draws: every call lands once, between frames, and the save passes its checks at the
// next start.
TEST(GlThread, PaymentsAndGrantsFromASecondThreadLandOnceEach) {
    startGame();
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        int before = std::max(storedCoins(), 0);
        Pay::payId = 13;  // one pack pending: its first result pays, the repeats do not
        callStatic("testing/SecondThread", "fire", "(II)V", jint(4), jint(150));
        EXPECT_EQ(storedCoins(), before + 10000 + 150 * 2000);
    }
    testing_support::ScenarioRun next = testing_support::runScenarioScript("frames 2\ndump\n", data_dir);
    ASSERT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(next.snapshots.at(0)["ended"], false) << "the save passes its checks";
}

TEST(GlThread, TheShellLearnsWhenTheSharePictureIsWritten) {
    startGame();
    takeCalls("com/corvalid/tumblefold/Tumblefold");
    std::filesystem::remove(data_dir + "/share.jpg");
    std::thread ui([] {
        JNIEnv* other = nullptr;
        ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&other), nullptr), JNI_OK);
        jclass activity = other->FindClass("com/corvalid/tumblefold/Tumblefold");
        other->CallStaticVoidMethod(activity, other->GetStaticMethodID(activity, "getScreenPic", "()V"));
        vm->DetachCurrentThread();
    });
    ui.join();
    EXPECT_EQ(takeCalls("com/corvalid/tumblefold/Tumblefold"), "") << "nothing happens off the GL thread";
    EXPECT_FALSE(std::filesystem::exists(data_dir + "/share.jpg"));
    callStatic(kRenderer, "nativeRender", "()V");
    std::string path = engine::FileUtils::instance().writablePath() + "share.jpg";
    EXPECT_EQ(takeCalls("com/corvalid/tumblefold/Tumblefold"), "screenPicSaved(" + path + ")");
    int w = 0, h = 0;
    EXPECT_TRUE(testing_support::pngSize(path, w, h));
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

// Runs in a process of its own: the game ends there, and starts again.
TEST(GameEnd, TheShellIsToldOnceTheAudioSettingsAreSavedAndANewInitStartsAFreshGame) {
    startGame();
    for (int i = 0; i < 120; ++i) callStatic(kRenderer, "nativeRender", "()V");  // past the splash
    util::MusicUtil::set_is_background_music_on(false);
    EXPECT_EQ(takeCalls(kShellRecord), "");

    callStatic(kRenderer, "nativeKeyDown", "(I)V", jint(4));  // Back on this screen ends the game
    callStatic(kRenderer, "nativeRender", "()V");
    ASSERT_TRUE(engine::Director::instance().isEnded());
    EXPECT_EQ(takeCalls(kShellRecord), "gameEnded");
    EXPECT_EQ(engine::Application::instance(), nullptr) << "the delegate is gone";
    EXPECT_EQ(storedNumber("kMusicKey"), 0) << "the music switch was saved";

    callStatic(kRenderer, "nativeRender", "()V");
    callStatic(kRenderer, "nativeOnPause", "()V");
    EXPECT_EQ(takeCalls(kShellRecord), "");

    // The process stays and the shell starts the activity again: a fresh game, with the
    // store read again from disk (here changed meanwhile, as a backup restore would).
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data_dir + "/store.db").c_str(), &db), SQLITE_OK);
    // The ended game's store is still open, and its sync helper may be checkpointing.
    sqlite3_busy_timeout(db, 10000);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE store SET value=1 WHERE key='kMusicKey'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    callStatic(kRenderer, "nativeInit", "(II)V", jint(640), jint(960));
    for (int i = 0; i < 5; ++i) callStatic(kRenderer, "nativeRender", "()V");
    auto& director = engine::Director::instance();
    EXPECT_FALSE(director.isEnded());
    EXPECT_NE(engine::Application::instance(), nullptr);
    EXPECT_EQ(director.sceneStack().size(), 1u) << "the splash again";
    EXPECT_EQ(director.frameCount(), 5u);
    for (int i = 0; i < 120; ++i) callStatic(kRenderer, "nativeRender", "()V");
    EXPECT_EQ(director.sceneStack().size(), 2u) << "the title screen over the splash";
    EXPECT_TRUE(util::MusicUtil::is_background_music_on()) << "the switch is read from disk again";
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

namespace {

// The surface's pixels against what the software path draws of the same moment, at the
// surface's size: the design stretched to the whole surface, as the launch's exact fit.
// Returns the surface's pixels.
testing_support::Picture expectSurfaceShowsTheBoard(int width, int height, const char* when) {
    SCOPED_TRACE(when);
    testing_support::Picture frame{width, height, testing_support::EglSurface::readWindowPixels(width, height)};
    std::unique_ptr<engine::Renderer> software = engine::createOffscreenRenderer(width, height);
    software->setDesignSize(engine::Size(640, 960));
    software->beginFrame(engine::Color4B(0, 0, 0, 255));
    engine::Director::instance().runningScene()->visit(software.get(), engine::AffineTransform::identity(), 1.f);
    software->endFrame();
    EXPECT_TRUE(software->savePNG(data_dir + "/software.png"));
    testing_support::Picture reference = testing_support::loadPicture(data_dir + "/software.png");
    EXPECT_GT(testing_support::colourCount(reference), 100) << "the board is on screen";
    testing_support::PictureDifference drawn = testing_support::comparePictures(frame, reference);
    EXPECT_LT(drawn.mean, 1.5) << drawn.describe();
    EXPECT_LT(drawn.worstTile, 12.0) << drawn.describe();
    return frame;
}

}  // namespace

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

    testing_support::Picture frame = expectSurfaceShowsTheBoard(640, 960, "a level on the board");

    callStatic("com/corvalid/tumblefold/Tumblefold", "getScreenPic", "()V");
    testing_support::Picture shot = testing_support::loadPicture(data_dir + "/share.jpg");
    testing_support::PictureDifference saved = testing_support::comparePictures(shot, frame);
    EXPECT_LT(saved.worstTile, 1.0) << "share.jpg holds the frame: " << saved.describe();
}


// Runs in a process of its own: the EGL context is lost and made again, and the surface
// turns, while a level is on the board.
TEST(GlesSurface, ANewContextAndANewSizeDrawTheBoardAgain) {
    callStatic("testing/EglSurface", "open", "(Ljava/lang/String;II)V", env->NewStringUTF(EGL_HELPER_PATH), jint(640),
               jint(960));
    startGame();
    static Chapter chapter;
    chapter.set_level(1);
    engine::Director::instance().replaceScene(GamePage::scene(&chapter));
    callStatic(kRenderer, "nativeRender", "()V");
    util::post_notification(GameConfig::kGameStart);
    for (int i = 0; i < 200; ++i) callStatic(kRenderer, "nativeRender", "()V");
    expectSurfaceShowsTheBoard(640, 960, "context A");

    testing_support::LogCapture log;
    callStatic("testing/EglSurface", "replace", "(II)V", jint(640), jint(960));
    callStatic(kRenderer, "nativeInit", "(II)V", jint(640), jint(960));
    callStatic(kRenderer, "nativeRender", "()V");
    EXPECT_EQ(log.count("on a new context"), 1);
    expectSurfaceShowsTheBoard(640, 960, "context B, its textures uploaded again");

    jclass surface = javaClass("testing/EglSurface");
    jmethodID resize = env->GetStaticMethodID(surface, "resize", "(II)Z");
    for (auto [w, h] : {std::pair{960, 640}, std::pair{640, 960}}) {
        ASSERT_TRUE(env->CallStaticBooleanMethod(surface, resize, jint(w), jint(h)));
        callStatic(kRenderer, "nativeInit", "(II)V", jint(w), jint(h));
        callStatic(kRenderer, "nativeRender", "()V");
        expectSurfaceShowsTheBoard(w, h, w > h ? "turned to 960 x 640" : "back to 640 x 960");
    }
    EXPECT_EQ(log.count("on a new context"), 1) << "a new size on the same context keeps it";
    EXPECT_EQ(engine::Director::instance().winSize(), engine::Size(640, 960)) << "the design stays";

    // The same surface again changes nothing.
    log.clear();
    callStatic(kRenderer, "nativeInit", "(II)V", jint(640), jint(960));
    EXPECT_EQ(log.count("surface made again"), 0);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--without-payhub") == 0) without_payhub = true;

    data_dir = testing_support::makeTempDir("tumblefold-jvm-");
    setenv("TUMBLEFOLD_DATA_DIR", data_dir.c_str(), 1);
    setenv("TUMBLEFOLD_ASSETS", (std::string(TUMBLEFOLD_SOURCE_DIR) + "/assets/").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TUMBLEFOLD_CLOCK_START", "1767225600", 1);  // one frame per nativeRender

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
