// The pause overlay: continue resumes the level only once the overlay is gone, quit
// abandons the level for the title screen beneath it (a new one only when there is none).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "MainPage.h"
#include "MultilanguageUtil.h"
#include "PauseLayer.h"
#include "Util/musicutil.h"
#include "overlay_test_support.h"

namespace {

class PauseLayerTest : public overlay_testing::OverlayTest {
protected:
    PauseLayer* show() {
        PauseLayer* pause = PauseLayer::create();
        board_->addChild(pause);
        h_.frames(1);
        return pause;
    }
};

TEST_F(PauseLayerTest, ShownInPlaceWithItsTitleAndTwoButtons) {
    MultilanguageUtil::initAllStringFromXML();
    PauseLayer* pause = show();
    EXPECT_EQ(pause->getPosition(), engine::Vec2(0, 0));
    std::string title = MultilanguageUtil::LoadStringByTag("9");
    ASSERT_FALSE(title.empty());
    EXPECT_TRUE(h_.findText(title, pause));
    EXPECT_EQ(item(pause, PauseLayer::kContinueTag)->getPosition(), engine::Vec2(100, -120));
    EXPECT_EQ(item(pause, PauseLayer::kQuitTag)->getPosition(), engine::Vec2(-100, -120));
    h_.tap(320, 700);
    EXPECT_EQ(board_->touches, 0);
}

TEST_F(PauseLayerTest, ContinueRestartsTheTimersOnceWhenTheOverlayIsGone) {
    PauseLayer* pause = show();
    pause->retain();
    engine::MenuItem* resume = item(pause, PauseLayer::kContinueTag);
    press(resume);
    press(resume);  // again, where it is while it moves away
    h_.frames(18 - 3);  // the press was 3 frames ago; sliding takes 18, posting waits 21
    EXPECT_EQ(restarts_, 0);
    EXPECT_EQ(pause->getParent(), board_);
    h_.frames(3);
    EXPECT_EQ(restarts_, 1);
    EXPECT_EQ(pause->getParent(), nullptr);
    h_.seconds(1);
    EXPECT_EQ(restarts_, 1);
    EXPECT_EQ(starts_, 0);
    pause->release();
}

TEST_F(PauseLayerTest, QuitWithNoTitleBeneathLeadsStraightToANewOne) {
    engine::Scene* level = h_.running();
    press(item(show(), PauseLayer::kQuitTag));
    ASSERT_NE(h_.running(), level);
    EXPECT_TRUE(dynamic_cast<MainPage*>(h_.running()->getChildren().front()));
    EXPECT_EQ(engine::Director::instance().sceneStack().size(), 1u);
    h_.seconds(1);
    EXPECT_EQ(restarts_, 0);
}

// Quitting again and again must not pile titles up: the one beneath comes back, with
// its music started again and the share screenshot of it taken, as a new one would.
TEST_F(PauseLayerTest, QuitReturnsToTheOneTitleBeneathEveryTime) {
    auto& director = engine::Director::instance();
    director.reset();
    h_.start(MainPage::scene());
    engine::Scene* title = h_.running();
    auto& audio = engine::AudioEngine::instance();
    const std::string shot = engine::FileUtils::instance().writablePath() + "share.jpg";
    for (int quit = 0; quit < 30; ++quit) {
        engine::Scene* level = engine::Scene::create();
        board_ = engine::createAutoreleased<overlay_testing::Board>();
        level->addChild(board_);
        director.pushScene(level);
        h_.frames(1);
        util::MusicUtil::PlayBackgroundMusic("music/bg1.wav", true);  // as a level plays it
        PauseLayer* pause = show();
        std::remove(shot.c_str());
        press(item(pause, PauseLayer::kQuitTag));
        ASSERT_EQ(director.sceneStack().size(), 1u) << "after quit " << quit;
        ASSERT_EQ(h_.running(), title);
        EXPECT_EQ(audio.backgroundTrack(), "music/bg.mp3");
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(access(shot.c_str(), F_OK), 0) << "the title's screenshot";
    }
}

}  // namespace
