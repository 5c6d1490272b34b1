// The bot playing a real level end to end: chapter 1's first level is won, and a seed
// decides the whole run.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "level_bot.h"

namespace {

levelbot::RunResult play(int chapter_id, int level_index, long seed, const std::string& profile,
                         bool new_player = false) {
    levelbot::SessionSetup setup;
    setup.new_player = new_player;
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

// A CSV row from its won column on: the game played, without who played it.
std::string afterTheSeed(const std::string& row) {
    size_t at = 0;
    for (int comma = 0; comma < 5; ++comma) at = row.find(',', at) + 1;
    return row.substr(at);
}

TEST(LevelBotRun, EveryModelPlaysItsOwnGame) {
    // The same seed drops the same pieces; the models' strategies and reaction times
    // make different games of them, each the same again on a second run.
    std::set<std::string> games;
    for (const char* model : {"novice", "casual", "expert"}) {
        const levelbot::RunResult result = play(1, 4, 2, model);
        ASSERT_EQ(result.problem, "") << model;
        EXPECT_EQ(result.profile, model);
        EXPECT_EQ(result.pauses, 0);
        EXPECT_EQ(result.props_used, 0);  // a returning player plays without props
        EXPECT_EQ(levelbot::csvRow(play(1, 4, 2, model)), levelbot::csvRow(result)) << model;
        games.insert(afterTheSeed(levelbot::csvRow(result)));
    }
    EXPECT_EQ(games.size(), 3u);
}

TEST(LevelBotRun, ANewPlayerPausesOnceAndMeetsTheTips) {
    // Chapter 2's fifth level, the first start: the crowded-box tip hands over resets,
    // the first-start gift is there to use, and the player pauses once on the way.
    const levelbot::RunResult result = play(1, 4, 2, "casual", true);
    ASSERT_EQ(result.problem, "");
    EXPECT_EQ(result.pauses, 1);
    EXPECT_NE(levelbot::csvRow(result).find(",new,"), std::string::npos);
    EXPECT_GE(result.chains, 1);
    // The level was played to a result after the pause: a win or a loss with its cause.
    EXPECT_TRUE(result.won || !result.loss_cause.empty());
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
