// Log, file access, the clock and the audio record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <cstdlib>
#include <fstream>

#include "engine/audio_engine.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "Platform/java_bridge.h"
#include "sdl/sdl_backend.h"
#include "Util/timeutil.h"
#include "test_env.h"

using engine::AudioEngine;
using engine::Clock;
using engine::FileUtils;
using testing_support::LogCapture;
using testing_support::TestEnv;

namespace {

// Binary mode keeps line endings and control bytes as given, and an existing file is replaced. The
// stream closes on return, so a reader sees the complete content. The folder must already exist,
// because a stream does not create one.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string because the pointer from getenv may no longer hold
    // once setenv changes the variable. had_ keeps an unset variable apart from one set to an
    // empty text.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value, 1);
    }
    // Removes the variable if it was unset before; setting it to an empty text instead would leave
    // it defined.
    ~ScopedEnv() {
        if (had_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

}  // namespace

TEST(Log, OneLinePerMessageAndAssertionsNameTheirPlace) {
    LogCapture log;
    engine::log("coins %d of %s", 12, "kCoinName");
    // A newline at the end is dropped, while one inside the message becomes a space, so every
    // message stays on one line.
    engine::log("ends with a newline\n");
    engine::log("two\nlines");
    util::TimeUtil::GetMMSSStrFromMillisecond(-1);  // a failed assertion of the game's own
    // The last entry holds the asserting source's path, function and line number, so moving that
    // assertion within its file means changing the 76 here.
    std::vector<std::string> expected = {
        "coins 12 of kCoinName",
        "ends with a newline",
        "two lines",
        "assert failed: milliseconds >= 0 (Classes/Util/timeutil, GetMMSSStrFromMillisecond, line 76)",
    };
    EXPECT_EQ(log.lines(), expected);
}

// None of a, b and c exists beforehand, and writeFile cannot make folders, so finding the probe
// proves that setWritablePath created the whole chain.
TEST(FileUtils, WritableFolderIsCreatedAndEndsWithASlash) {
    TestEnv env;
    auto& files = FileUtils::instance();
    const std::string nested = env.dataDir() + "/a/b/c";
    files.setWritablePath(nested);
    EXPECT_EQ(files.writablePath(), nested + "/");
    writeFile(files.writablePath() + "probe", "x");
    EXPECT_TRUE(files.isFileExist(files.writablePath() + "probe"));
    EXPECT_FALSE(files.isFileExist(env.dataDir() + "/a"));  // a folder is not a file
}

TEST(FileUtils, NamesResolveThroughSearchPathsThenTheAssetRoot) {
    TestEnv env;
    auto& files = FileUtils::instance();
    const std::string root = env.dataDir() + "/assets";
    // Called for its side effect: it creates both assets and assets/hd, which the two writeFile
    // calls below need.
    files.setWritablePath(root + "/hd");
    files.setAssetRoot(root);
    writeFile(root + "/hd/bg.png", "hd");
    writeFile(root + "/bg.png", "sd");

    // With no search paths set, the copy in hd is not considered.
    EXPECT_EQ(files.fullPathForFilename("bg.png"), root + "/bg.png");
    EXPECT_EQ(files.fullPathForFilename("/etc/hostname"), "/etc/hostname");
    // The relative entry "hd" is taken under the asset root. From here the same name gives the hd
    // copy, as search paths come before the root itself.
    files.setSearchPaths({"hd", "/nowhere"});
    EXPECT_EQ(files.fullPathForFilename("bg.png"), root + "/hd/bg.png");
    // Not found anywhere: the asset root's name, existing or not.
    EXPECT_EQ(files.fullPathForFilename("music/none.wav"), root + "/music/none.wav");
    // The instance is shared by the whole process, so the search paths are emptied again.
    files.setSearchPaths({});
}

TEST(FileUtils, ReadsWholeBinaryFilesAndCountsEveryMiss) {
    TestEnv env;
    auto& files = FileUtils::instance();
    // The explicit length is needed because the text starts with a zero byte, at which a plain C
    // string would end. The other bytes are ones that a read in text mode could alter or stop at.
    const std::string bytes("\x00\xff\r\n\x1a tail", 9);
    writeFile(env.dataDir() + "/blob.bin", bytes);
    auto data = files.getFileData(env.dataDir() + "/blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);

    writeFile(env.dataDir() + "/empty.bin", "");
    // An empty file and a missing one both give empty data; only the miss count tells them apart.
    EXPECT_TRUE(files.getFileData(env.dataDir() + "/empty.bin").empty());
    EXPECT_EQ(files.missingAssetCount(), 0);

    LogCapture log;
    const std::string missing = env.dataDir() + "/gamepage/none.png";
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(files.getFileData(missing).empty());
    EXPECT_TRUE(files.getFileData(env.dataDir()).empty());  // a folder
    files.reportMissingAsset(env.dataDir() + "/font/none.ttf", "font");
    // Every failed attempt counts: three reads of the missing picture, one of the folder and one
    // reported font make 5. The log has one line per path instead, so a picture missing in every
    // frame does not flood it.
    EXPECT_EQ(files.missingAssetCount(), 5);
    std::vector<std::string> expected = {
        "missing asset: " + missing,
        "missing asset: " + env.dataDir(),
        "missing asset: " + env.dataDir() + "/font/none.ttf (font)",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST(Clock, FixedStartMovesOnlyByAdvance) {
    TestEnv env(1000.0);
    auto& clock = Clock::instance();
    EXPECT_TRUE(clock.isFixed());
    EXPECT_DOUBLE_EQ(clock.now(), 1000.0);
    // Sixty steps of 1/60 add one second and the next call 600, so 1000 becomes 1601. The
    // comparison allows a tiny error because 1/60 has no exact binary form.
    for (int frame = 0; frame < 60; ++frame) clock.advance(1.0 / 60.0);
    clock.advance(600.0);
    EXPECT_NEAR(clock.now(), 1601.0, 1e-9);
    {
        LogCapture log;
        // A negative step is refused with one log line and leaves the time as it was, so the clock
        // does not run backwards.
        clock.advance(-5.0);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_NEAR(clock.now(), 1601.0, 1e-9);

    clock.useSystemTime();
    EXPECT_FALSE(clock.isFixed());
    // The real time moves between the two readings, so they only need to agree within a minute.
    EXPECT_LT(std::abs(clock.now() - static_cast<double>(std::time(nullptr))), 60.0);
    clock.useFixedStart(5.0);
    EXPECT_DOUBLE_EQ(clock.now(), 5.0);
}

TEST(Clock, LocalDateFollowsTheTimeZone) {
    TestEnv env;
    auto& clock = Clock::instance();
    // dayOfYear counts from 0: the first of January is 0, and the last of December is 364, or 365
    // in a leap year.
    struct Case {
        const char* tz;
        double epoch;
        int year, dayOfYear;
    };
    // POSIX zone texts have the sign reversed: XYZ-9 lies nine hours ahead of UTC and XYZ+5 five
    // hours behind. 1767211200 is 14400 seconds before the new year in UTC, so 20:00, which at
    // nine hours ahead is already 05:00 on January 1.
    const std::vector<Case> cases = {
        {"UTC", 1767225600.0, 2026, 0},         // 2026-01-01 00:00:00
        {"UTC", 1767225599.5, 2025, 364},       // the half second before
        {"UTC", 1735603200.0, 2024, 365},       // 2024-12-31, a leap year
        {"XYZ-9", 1767211200.0, 2026, 0},       // 2025-12-31 20:00 UTC is the next day at UTC+9
        {"XYZ+5", 1767225600.0, 2025, 364},     // and still the old year at UTC-5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.epoch));
        // The zone has to be in place before localDate is asked, and it is put back at the end of
        // each round, before the next case sets its own.
        ScopedEnv tz("TZ", c.tz);
        clock.useFixedStart(c.epoch);
        Clock::Date date = clock.localDate();
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.dayOfYear, c.dayOfYear);
    }
}

TEST(AudioEngine, RecordFollowsPlayPauseResumeStop) {
    TestEnv env;
    auto& audio = AudioEngine::instance();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Although nothing starts, the call is still recorded: it is the first "resume()" in the
    // expected list.
    audio.resumeBackgroundMusic();  // nothing paused: nothing starts
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.preloadBackgroundMusic("music/bg.mp3");
    audio.playBackgroundMusic("music/bg.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.backgroundTrack(), "music/bg.mp3");
    EXPECT_TRUE(audio.backgroundLoop());

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Stopping keeps the track's name and loop flag, which is what lets the resume below start it
    // again.
    EXPECT_EQ(audio.backgroundTrack(), "music/bg.mp3");
    audio.resumeBackgroundMusic();  // a stopped track starts again, with its loop flag
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.backgroundLoop());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("music/bg1.wav", false);
    EXPECT_EQ(audio.backgroundTrack(), "music/bg1.wav");
    EXPECT_FALSE(audio.backgroundLoop());
    audio.playEffect("music/click.wav");
    audio.playEffect("music/clear.wav");
    // takeEffects hands over the list and empties it, so a second call gives nothing. The same
    // effects remain in calls(), checked at the end.
    EXPECT_EQ(audio.takeEffects(), (std::vector<std::string>{"music/click.wav", "music/clear.wav"}));
    EXPECT_TRUE(audio.takeEffects().empty());
    audio.end();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // The number after the track is the loop flag, 1 or 0. Queries such as backgroundTrack leave
    // no entry, so the list holds only requests that act on the sound.
    std::vector<std::string> expected = {
        "resume()", "preload(music/bg.mp3)", "play(music/bg.mp3,1)", "pause()", "resume()", "stop()",
        "resume()", "pause()", "play(music/bg1.wav,0)", "effect(music/click.wav)",
        "effect(music/clear.wav)", "end()",
    };
    EXPECT_EQ(audio.calls(), expected);
}

namespace {

// A mono 16-bit WAV of a quiet tone.
std::string toneWav(int samples) {
    // WAV numbers are stored with the lowest byte first, whatever the byte order of the machine;
    // each char keeps just the low eight bits of the shifted value.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string pcm;
    // A square wave: 25 samples at 500, then 25 at -500. At 22050 samples a second, a period of 50
    // gives 441 Hz. The cast to unsigned keeps the bit pattern of the negative value.
    for (int i = 0; i < samples; ++i) pcm += u16(static_cast<uint16_t>((i % 50 < 25) ? 500 : -500));
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples. The format fields are PCM, one
    // channel, 22050 Hz, 44100 bytes a second, 2 bytes a sample and 16 bits, and must agree with
    // each other.
    return "RIFF" + u32(36 + pcm.size()) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
           u32(44100) + u16(2) + u16(16) + "data" + u32(pcm.size()) + pcm;
}

}  // namespace

TEST(AudioEngine, MixerBackendPlaysAssetsAndReportsPausedMusicAsNotPlaying) {
    TestEnv env;
    // Set before the back end is created, because SDL picks its audio driver when audio is opened.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // no sound card needed
    auto backend = engine::createMixerAudioBackend();
    // Debian's SDL always has the dummy driver: no back end here is a fault of ours.
    ASSERT_TRUE(backend) << "the mixer back end did not open on SDL's dummy audio driver";
    auto& files = FileUtils::instance();
    files.setAssetRoot(env.dataDir());
    // 22050 samples at 22050 Hz last one second; the music is looped, so it cannot run out between
    // the checks.
    writeFile(env.dataDir() + "/tone.wav", toneWav(22050));

    auto& audio = AudioEngine::instance();
    audio.setBackend(std::move(backend));
    audio.playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playEffect("tone.wav");
    EXPECT_EQ(files.missingAssetCount(), 0);

    LogCapture log;
    audio.playEffect("music/none.wav");
    audio.playEffect("music/none.wav");
    // Both attempts count as misses, but the path is logged only once.
    EXPECT_EQ(files.missingAssetCount(), 2);
    EXPECT_EQ(log.count("missing asset: " + env.dataDir() + "/music/none.wav"), 1);

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.end();
    // The engine outlives this test, so the back end is taken out of it before the environment and
    // the driver setting are undone.
    audio.setBackend(nullptr);
}

TEST(AudioEngine, ARecordNobodyReadsKeepsOnlyItsNewestEntries) {
    testing_support::TestEnv env;
    auto& audio = engine::AudioEngine::instance();
    constexpr int kMade = 5000;
    // Bounded, and what is kept is the newest stretch, in order.
    auto expectNewestStretch = [](const std::vector<std::string>& kept, const std::string& prefix,
                                 const std::string& suffix) {
        // Without this check an empty record would pass, since the loop below would compare
        // nothing. A failed ASSERT here leaves only the lambda, not the test.
        ASSERT_FALSE(kept.empty());
        EXPECT_LT(kept.size(), size_t(kMade));
        // If 1000 of the 5000 entries were kept, first would be 4000 and the entries would have to
        // run from 4000 to 4999 without a gap.
        const size_t first = kMade - kept.size();
        for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], prefix + std::to_string(first + i) + suffix);
    };
    for (int i = 0; i < kMade; ++i) audio.playEffect("music/click" + std::to_string(i) + ".wav");
    expectNewestStretch(audio.takeEffects(), "music/click", ".wav");
    EXPECT_LT(audio.calls().size(), size_t(kMade));

    // Emptied first, so entries from earlier tests cannot mix with the numbered ones made here.
    javabridge::takeRecordedCalls();
    for (int i = 0; i < kMade; ++i) javabridge::callStaticVoidInt("none/Pay", "payjni", "(I)V", i);
    expectNewestStretch(javabridge::takeRecordedCalls(), "payjni(", ")");
}
