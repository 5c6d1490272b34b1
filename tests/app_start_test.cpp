// Screen metrics, the notification tokens and the launch into the first scene.
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "GameConfig.h"
#include "MainPage.h"
#include "SplashLayer.h"
#include "Util/musicutil.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "harness.h"

using namespace engine;
using testing_support::Harness;

TEST(WindowUtil, ScalesFollowTheWindowAndButtonsTakeTheSmallerOne) {
    struct Case {
        float w, h, sx, sy, bs;
    };
    // The scales are the window divided by 640 by 960. The last case gives 320 / 640 = 0.5 across
    // and 960 / 960 = 1 down, so buttons take 0.5.
    const Case cases[] = {{640, 960, 1, 1, 1}, {1280, 960, 2, 1, 1}, {640, 1920, 1, 2, 1}, {1280, 1920, 2, 2, 2},
                          {320, 960, 0.5f, 1, 0.5f}};
    Harness h;
    for (const Case& c : cases) {
        View::instance().setDesignResolutionSize(c.w, c.h);
        util::WindowUtil::DoInit();
        EXPECT_EQ(util::WindowUtil::width, c.w);
        EXPECT_EQ(util::WindowUtil::height, c.h);
        EXPECT_EQ(util::WindowUtil::scale_x, c.sx);
        EXPECT_EQ(util::WindowUtil::scale_y, c.sy);
        EXPECT_EQ(util::WindowUtil::button_scale, c.bs);
        // The base size must stay the same while the window changes, as the scales are measured
        // against it.
        EXPECT_EQ(util::WindowUtil::base_size, Size(640, 960));
    }
    // The View is shared by the whole process, so the usual size is put back for the tests that
    // follow.
    View::instance().setDesignResolutionSize(640, 960);
}

// The values show the order in which the tokens were made, across two classes. Adding a token or
// changing the order of initialisation changes these numbers.
TEST(Tokens, ThreeDistinctTokensMadeAtLoadInTheirOrder) {
    EXPECT_EQ(GameConfig::kGameStart, "0");
    EXPECT_EQ(GameConfig::kRestartAllTime, "1");
    EXPECT_EQ(datamanager::CoinManager::kDiamondChangeName_, "2");
    std::string copy = "GameConfig::kRestartAllTime";
    // The copy has its own buffer, so its address differs from any literal's. Getting the same
    // token back shows that the text is what counts, not the pointer.
    EXPECT_EQ(util::GenerateGUIDName(copy.c_str()), GameConfig::kRestartAllTime);
}

// The delegate lives in an inner block so that its destructor has run by the last check, which
// expects no application instance.
TEST(Launch, RunsTheSplashAt640By960AndSixtyFramesASecond) {
    Harness h;
    {
        AppDelegate app;
        EXPECT_EQ(Application::instance(), &app);
        EXPECT_EQ(app.run(), 0);
        h.frames(1);
        auto& director = Director::instance();
        EXPECT_EQ(director.winSize(), Size(640, 960));
        EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60.0);
        ASSERT_EQ(director.sceneStack().size(), 1u);
        EXPECT_NE(h.findOf<SplashLayer>(), nullptr);
        Sprite* loading = h.findImage("LOADING.png");
        // Fatal, because the next line dereferences the sprite.
        ASSERT_NE(loading, nullptr);
        // The centre of the 640 by 960 screen.
        EXPECT_EQ(loading->getPosition(), Vec2(320, 480));

        app.applicationDidEnterBackground();
        EXPECT_FALSE(director.isAnimating());
        app.applicationWillEnterForeground();
        EXPECT_TRUE(director.isAnimating());
    }
    EXPECT_EQ(Application::instance(), nullptr);
}

TEST(Launch, TheSplashMovesOnAfterThreeCountedPhasesAndOneSecond) {
    Harness h;
    AppDelegate app;
    app.run();
    auto& director = Director::instance();
    // The serial identifies this loaded texture. It is noted while the splash is up, to be
    // compared once the title screen has come.
    const std::uint64_t splashPicture = TextureCache::instance().addImage("LOADING.png")->serial();
    int frame = 0;
    // The limit ends the loop if the title screen never comes; the frame count below then fails
    // instead of the test hanging.
    while (director.sceneStack().size() < 2 && frame < 400) {
        h.frames(1);
        ++frame;
    }
    // Eleven frames for each phase after the first tick, then one second of frames.
    EXPECT_EQ(frame, 95);
    EXPECT_NE(h.findOf<SplashLayer>(director.sceneStack().front()), nullptr) << "the splash stays beneath";
    EXPECT_NE(h.findOf<MainPage>(), nullptr);
    // Without its picture: the splash never shows again, and the picture's memory goes.
    EXPECT_EQ(h.findImage("LOADING.png", director.sceneStack().front()), nullptr);
    // Asking the cache again would return the same serial if it still held the old texture, so a
    // different one means the picture was loaded anew.
    EXPECT_NE(TextureCache::instance().addImage("LOADING.png")->serial(), splashPicture) << "the cache let it go";
    // More time passes so that a second push, if the splash still counted beneath, would show up
    // in the stack size.
    h.seconds(3);
    EXPECT_EQ(director.sceneStack().size(), 2u) << "the title screen is pushed once";
}

TEST(Launch, MusicStopsInTheBackgroundAndComesBackInTheForeground) {
    Harness h;
    AppDelegate app;
    app.run();
    h.frames(1);
    // Started with looping on, so that the checks at the end can tell a full restore from music
    // that merely plays again.
    util::MusicUtil::PlayBackgroundMusic("music/bg1.wav", true);
    auto& audio = AudioEngine::instance();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The track and its loop flag must both survive the trip through the background.
    EXPECT_EQ(audio.backgroundTrack(), "music/bg1.wav");
    EXPECT_TRUE(audio.backgroundLoop());
}
