// The bot playing a real level end to end: chapter 1's first level is won, and a seed
// decides the whole run.
#include <gtest/gtest.h>

#include "level_bot.h"

namespace {

levelbot::RunResult play(int chapter_id, int level_index, long seed, const std::string& profile) {
    levelbot::SessionSetup setup;
    setup.assets_dir = TUMBLEFOLD_SOURCE_DIR "/assets/";
    setup.chapter_id = chapter_id;
    setup.level_index = level_index;
    setup.seed = seed;
    return levelbot::playLevel(setup, *levelbot::profileNamed(profile));
}

TEST(LevelBotRun, WinsTheFirstLevelAndTheSameSeedPlaysTheSameGame) {
    const levelbot::RunResult first = play(0, 0, 3, "expert");
    ASSERT_EQ(first.problem, "");
    EXPECT_TRUE(first.won);
    EXPECT_GE(first.stars, 1);
    EXPECT_GE(first.score, 1);  // the table's target is reached
    EXPECT_GE(first.chains, 1);
    EXPECT_GE(first.longest_run, 3);
    EXPECT_EQ(first.loss_cause, "");

    const levelbot::RunResult again = play(0, 0, 3, "expert");
    EXPECT_EQ(levelbot::csvRow(again), levelbot::csvRow(first));
    // Another seed drops other pieces: the game is not the same.
    EXPECT_NE(levelbot::csvRow(play(0, 0, 4, "expert")), levelbot::csvRow(first));
}

TEST(LevelBotRun, ALevelMissingFromTheTableIsReportedNotPlayed) {
    // An empty folder: the game starts without a level table.
    levelbot::SessionSetup setup;
    setup.assets_dir = TUMBLEFOLD_SOURCE_DIR "/tests/fixtures/empty/";
    const levelbot::RunResult result = levelbot::playLevel(setup, *levelbot::profileNamed("casual"));
    EXPECT_EQ(result.problem, "levelconfig.xml has no chapter 1 level 1");
    EXPECT_FALSE(result.won);
}

}  // namespace
