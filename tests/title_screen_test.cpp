// The title screen: its buttons, the About panel, the sound switch and the
// first-start gift.
#include <gtest/gtest.h>

#include "MainMap.h"
#include "MainPage.h"
#include "Platform/java_bridge.h"
#include "Util/readerwriter.h"
#include "engine/engine.h"
#include "harness.h"
#include "screens_test_support.h"

using datamanager::ProNumManager;
using testing_support::Harness;

namespace {

// Places to tap, in design units. The tests press these points and not the nodes, so a button
// moved in MainPage needs its point moved here too.
const engine::Vec2 kPlay(320, 480), kAbout(320, 400), kExit(320, 320), kSound(550, 890), kAboutClose(578, 626);

int propsTotal() { return ProNumManager::GetProNum(0) + ProNumManager::GetProNum(1) + ProNumManager::GetProNum(2); }

// Index 0 means sound on and index 1 means sound off; the checks below rely on that order.
engine::MenuItemToggle* soundSwitch(Harness& h) { return h.findOf<engine::MenuItemToggle>(); }

}  // namespace

TEST(TitleScreen, TheFirstStartGivesFiveOfEachPropOnceAndStoresThatItWasGiven) {
    Harness h;
    testing_support::loadGameData();
    h.start(MainPage::scene());
    for (int prop = 0; prop < 3; ++prop) EXPECT_EQ(ProNumManager::GetProNum(prop), 5) << "prop " << prop;

    // Entering again in the same run (back from the world map) gives nothing more.
    ProNumManager::SetProNum(0, 1);
    // Prop 0 now stands at 1 and no longer at the gift's 5, so a second gift on re-entry could not
    // go unnoticed. Play leads to the map, and back returns to the title.
    h.tap(kPlay.x, kPlay.y);
    h.back();
    ASSERT_NE(h.findOf<MainPage>(), nullptr);
    EXPECT_EQ(ProNumManager::GetProNum(0), 1);

    // Nor does the next start, which reads the flag from the store.
    util::ReaderWriter::Flush();
    // The flush has to come before the restart, so that the lowered count is in the store along
    // with the flag.
    testing_support::restartGame(h);
    EXPECT_FALSE(datamanager::FirstGameManager::IsFirstStart());
    h.start(MainPage::scene());
    EXPECT_EQ(ProNumManager::GetProNum(0), 1);
    // 1 left of prop 0 plus the untouched 5 and 5 of the other two.
    EXPECT_EQ(propsTotal(), 11);
    // The default of -1 keeps a missing key from passing as a stored total of zero.
    EXPECT_EQ(engine::UserStore::instance().getInt("kDMTotalKey", -1), datamanager::get_check_num());
}

TEST(TitleScreen, TheAboutPanelSilencesTheFourButtonsUntilItIsClosed) {
    Harness h;
    testing_support::loadGameData();
    h.start(MainPage::scene());
    // Empties the record, so that the calls checked below can only come from the taps.
    javabridge::takeRecordedCalls();

    h.tap(kAbout.x, kAbout.y);
    engine::Sprite* panel = h.findImage("mainpage/about-bg.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent()->getZOrder(), MainPage::kAboutPanelZ);
    // Every title button is pressed while the panel is up, and each of the checks below rules out
    // the effect of one of them.
    for (const engine::Vec2& button : {kPlay, kAbout, kExit, kSound}) h.tap(button.x, button.y);
    h.frames(2);
    EXPECT_EQ(engine::Director::instance().sceneStack().size(), 1u) << "Play did nothing";
    EXPECT_EQ(soundSwitch(h)->getSelectedIndex(), 0u);
    EXPECT_TRUE(javabridge::takeRecordedCalls().empty()) << "Exit did nothing";
    // Counts the matches, because findImage hands back a single node and could not tell one panel
    // from two.
    EXPECT_EQ(h.findAll([](engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s && s->imageName() == "mainpage/about-bg.png";
    }).size(), 1u) << "About did not open a second panel";

    // With the panel gone the same points must work again. Play is pressed last because it leaves
    // the title, where the other buttons are.
    h.tap(kAboutClose.x, kAboutClose.y);
    EXPECT_EQ(h.findImage("mainpage/about-bg.png"), nullptr);
    h.tap(kExit.x, kExit.y);
    EXPECT_EQ(javabridge::takeRecordedCalls(), std::vector<std::string>{"exitGame()"});
    h.tap(kSound.x, kSound.y);
    EXPECT_EQ(soundSwitch(h)->getSelectedIndex(), 1u);
    h.tap(kPlay.x, kPlay.y);
    EXPECT_NE(h.findOf<MainMap>(), nullptr);
}

TEST(TitleScreen, TheSoundSwitchShowsWhatIsStoredAndSwitchesBothKinds) {
    Harness h;
    // Both kinds are switched off and saved before the game data is loaded. The assertion after
    // the load makes sure they are still off when the title is built, as the rest of the test
    // depends on it.
    util::MusicUtil::DoInit();
    util::MusicUtil::set_is_background_music_on(false);
    util::MusicUtil::set_is_effect_music_on(false);
    util::MusicUtil::SaveSettings();
    testing_support::loadGameData();
    ASSERT_FALSE(util::MusicUtil::is_background_music_on());
    auto& audio = engine::AudioEngine::instance();
    h.start(MainPage::scene());
    EXPECT_EQ(soundSwitch(h)->getSelectedIndex(), 1u) << "shows off";
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "music switched off stays off";
    // Drops the effects recorded so far, so the next look at the list sees only what the press
    // itself played.
    audio.takeEffects();

    // The first press switches sound on: the title's music starts, looping as at launch.
    h.tap(kSound.x, kSound.y);
    EXPECT_EQ(soundSwitch(h)->getSelectedIndex(), 0u);
    EXPECT_TRUE(util::MusicUtil::is_background_music_on());
    EXPECT_TRUE(util::MusicUtil::is_effect_music_on());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.backgroundTrack(), "music/bg.mp3");
    EXPECT_TRUE(audio.backgroundLoop());
    EXPECT_TRUE(audio.takeEffects().empty()) << "the click was made with effects off";
    // The click follows the setting as it was before the press. That is why the first press, from
    // off to on, was silent, and this one, from on to off, is heard.
    h.tap(kSound.x, kSound.y);
    EXPECT_EQ(audio.takeEffects(), std::vector<std::string>{"music/click.wav"}) << "heard before switching off";
    EXPECT_EQ(soundSwitch(h)->getSelectedIndex(), 1u);
    EXPECT_FALSE(util::MusicUtil::is_effect_music_on());
    EXPECT_FALSE(util::MusicUtil::is_background_music_on());
}

TEST(TitleScreen, TheTitleMusicLoopsAgainAfterTheSwitchGoesOffAndOn) {
    Harness h;
    testing_support::loadGameData();
    auto& audio = engine::AudioEngine::instance();
    h.start(MainPage::scene());
    EXPECT_EQ(soundSwitch(h)->getSelectedIndex(), 0u);
    // Asserted at launch first, so that the last check compares the restarted music with a track
    // known to have looped.
    ASSERT_TRUE(audio.backgroundLoop());
    h.tap(kSound.x, kSound.y);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    h.tap(kSound.x, kSound.y);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.backgroundTrack(), "music/bg.mp3");
    EXPECT_TRUE(audio.backgroundLoop());
}

TEST(TitleScreen, BackEndsTheApplicationWithTheSplashStillBeneath) {
    Harness h;
    testing_support::loadGameData();
    // An empty scene takes the splash's place, and the title is pushed on top of it, not put in
    // its stead. Back must then end the application even though there is a scene beneath to return
    // to.
    h.start(engine::Scene::create());
    engine::Director::instance().pushScene(MainPage::scene());
    h.frames(1);
    ASSERT_EQ(engine::Director::instance().sceneStack().size(), 2u);
    h.back();
    EXPECT_TRUE(engine::Director::instance().isEnded());
}

TEST(TitleScreen, EnteringRefreshesTheShareScreenshot) {
    Harness h;
    testing_support::loadGameData();
    const std::string shot = h.dataDir() + "/share.jpg";
    // A failed remove means there was no screenshot yet, so the file opened below must have been
    // written on entering the title.
    EXPECT_NE(std::remove(shot.c_str()), 0);
    h.start(MainPage::scene());
    FILE* file = std::fopen(shot.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    if (file) std::fclose(file);
}
