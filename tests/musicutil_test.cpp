/*
 * Drives the music and effect switches and compares the text log that the audio engine keeps of
 * its calls with what should have been asked of it. The switches and the remembered track are
 * static, so each test begins by loading them from a fresh store and clearing the track. Tests
 * often call newCalls() just to discard the calls made while setting up, so that the next look
 * shows the effect of one step.
 */
#include "Util/musicutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio_engine.h"
#include "Util/readerwriter.h"
#include "test_env.h"

using testing_support::TestEnv;
using util::MusicUtil;
using Calls = std::vector<std::string>;

namespace {

class MusicUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        MusicUtil::DoInit();  // fresh store: both switches on
        // The name is static, and a track left over from an earlier test would be started by the
        // next switch-on.
        MusicUtil::bg_music_name_.clear();
    }
    // Audio calls made since the last look.
    Calls newCalls() {
        // Works as a cursor over a log that grows: with three calls logged and seen_ at 2, it
        // returns the third and moves seen_ to 3. It would break if the engine's log were cleared
        // within a test.
        const Calls& all = engine::AudioEngine::instance().calls();
        Calls fresh(all.begin() + static_cast<long>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

    TestEnv env_;
    size_t seen_ = 0;
};

}  // namespace

// A track asked for while music is off must produce no audio call but be remembered along with its
// loop flag. The second pass, with loop false, shows that the flag is not stuck at the value of
// the first.
TEST_F(MusicUtilTest, MusicOffRemembersTrackAndSwitchingOnStartsItAsTheScreenAskedForIt) {
    for (bool loop : {true, false}) {
        MusicUtil::set_is_background_music_on(false);
        // Switching off may itself log a pause, as it would when a track is playing, so that is
        // dropped before the silent request is checked.
        newCalls();
        MusicUtil::PlayBackgroundMusic("music/bg1.wav", loop);
        EXPECT_EQ(newCalls(), Calls{});
        EXPECT_EQ(MusicUtil::bg_music_name_, "music/bg1.wav");

        MusicUtil::set_is_background_music_on(true);
        EXPECT_EQ(newCalls(), Calls{loop ? "play(music/bg1.wav,1)" : "play(music/bg1.wav,0)"});
        EXPECT_EQ(engine::AudioEngine::instance().backgroundLoop(), loop);
    }
}

// With no track remembered, switching on has nothing to start, yet the switch itself must still
// change.
TEST_F(MusicUtilTest, SwitchingOnBeforeAnyScreenAskedForATrackStartsNothing) {
    MusicUtil::set_is_background_music_on(false);
    newCalls();
    MusicUtil::set_is_background_music_on(true);
    EXPECT_EQ(newCalls(), Calls{});
    EXPECT_TRUE(MusicUtil::is_background_music_on());

    // A screen asking later is heard as usual.
    MusicUtil::PlayBackgroundMusic("music/bg.mp3", true);
    EXPECT_EQ(newCalls(), Calls{"play(music/bg.mp3,1)"});
}

TEST_F(MusicUtilTest, SwitchingOffPausesAndOnAgainRestartsFromTheStart) {
    MusicUtil::PlayBackgroundMusic("music/bg.mp3", true);
    EXPECT_EQ(newCalls(), Calls{"play(music/bg.mp3,1)"});

    MusicUtil::set_is_background_music_on(false);
    EXPECT_EQ(newCalls(), Calls{"pause()"});
    // A paused track is not reported playing, so the remembered track starts again,
    // looping as it was asked for.
    MusicUtil::set_is_background_music_on(true);
    EXPECT_EQ(newCalls(), Calls{"play(music/bg.mp3,1)"});
}

TEST_F(MusicUtilTest, SwitchingOnWhileATrackIsReportedPlayingResumesIt) {
    MusicUtil::PlayBackgroundMusic("music/bg.mp3", true);
    // Writing the field directly goes round the setter, so no pause is sent and the engine still
    // reports the track as playing. That is what makes the switch-on resume instead of play.
    MusicUtil::is_bg_music_on_ = false;  // as after loading a stored "off" over a playing track
    newCalls();
    MusicUtil::set_is_background_music_on(true);
    EXPECT_EQ(newCalls(), Calls{"resume()"});
}

TEST_F(MusicUtilTest, SettingASwitchToItsValueDoesNothing) {
    MusicUtil::PlayBackgroundMusic("music/bg.mp3", true);
    newCalls();
    MusicUtil::set_is_background_music_on(true);
    MusicUtil::set_is_effect_music_on(true);
    EXPECT_EQ(newCalls(), Calls{});

    MusicUtil::set_is_background_music_on(false);
    newCalls();
    MusicUtil::set_is_background_music_on(false);
    EXPECT_EQ(newCalls(), Calls{});
    EXPECT_FALSE(MusicUtil::is_background_music_on());
}

// Of the four effects requested, the boom and the second click fall while the switch is off and
// are dropped for good: switching on again does not replay them.
TEST_F(MusicUtilTest, EffectsAndResumeFollowTheirSwitches) {
    auto& audio = engine::AudioEngine::instance();
    // Empties the list of recorded effects, so that the comparison below sees this test's sounds
    // alone.
    audio.takeEffects();

    // The sound switch plays its click before switching: heard going off, not going on.
    MusicUtil::PlayEffectMusic("music/click.wav");
    MusicUtil::set_is_effect_music_on(false);
    MusicUtil::PlayEffectMusic("music/boom.wav");
    MusicUtil::PlayEffectMusic("music/click.wav");
    MusicUtil::set_is_effect_music_on(true);
    MusicUtil::PlayEffectMusic("music/clear.wav");
    EXPECT_EQ(audio.takeEffects(), (Calls{"music/click.wav", "music/clear.wav"}));

    MusicUtil::PlayBackgroundMusic("music/bg.mp3", true);
    MusicUtil::set_is_background_music_on(false);
    MusicUtil::StopBackgroundMusic();
    // Discards the play, pause and stop traffic. With the switch off, a resume must then add
    // nothing.
    newCalls();
    MusicUtil::ResumeBackgroundMusic();
    EXPECT_EQ(newCalls(), Calls{});
}

TEST_F(MusicUtilTest, SwitchesAreStoredOnlyBySaveSettingsAndEnd) {
    MusicUtil::set_is_background_music_on(false);
    MusicUtil::set_is_effect_music_on(false);
    // The store still answers true, either from a stored value or from the default, so the setters
    // alone have written nothing.
    EXPECT_TRUE(util::ReaderWriter::LoadBooleanFromXML("kMusicKey", true));

    newCalls();
    MusicUtil::End();
    EXPECT_EQ(newCalls(), Calls{"end()"});
    // Reopening shows that the values reached the file. The default passed below is true, so a
    // false can come only from a stored value.
    env_.reopenStore();
    EXPECT_FALSE(util::ReaderWriter::LoadBooleanFromXML("kMusicKey", true));
    EXPECT_FALSE(util::ReaderWriter::LoadBooleanFromXML("kEffectKey", true));

    // The fields are set to the opposite of what is stored, so DoInit() has to overwrite them for
    // the checks to pass.
    MusicUtil::is_bg_music_on_ = true;
    MusicUtil::is_effect_music_on_ = true;
    MusicUtil::DoInit();
    EXPECT_FALSE(MusicUtil::is_background_music_on());
    EXPECT_FALSE(MusicUtil::is_effect_music_on());
}
