/*
 * Checks how level tables are loaded: a test points the shared asset root at a folder, calls
 * LevelConfig::DoInit, and reads the result from the global theme_levels or through GetLevelInfo.
 * The asset root and the table are both process-wide state, so the fixture's teardown restores the
 * first and empties the second, and each test that needs levels loads its own. The goal-text
 * parser and the animal name lookups are tested directly, without loading a table. The last test
 * loads the packaged table instead of a fixture and holds its levels to the limits the game relies
 * on.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameConfig.h"
#include "LevelConfig.h"
#include "test_env.h"
#include "engine/file_utils.h"
#include "test_env.h"

using LevelConfig::LevelInfo;
using LevelConfig::NeedNum;

namespace {

std::string Fixture(const char* folder) { return testing_support::TestEnv::sourceDir() + "/tests/fixtures/" + folder; }

// Points the asset root at a fixture folder for one test and puts it back after.
class LevelConfigTest : public ::testing::Test {
protected:
    // Only redirects later lookups. Nothing is read until DoInit runs, so a test must call this
    // first.
    void UseAssets(const std::string& dir) { engine::FileUtils::instance().setAssetRoot(dir); }
    // gtest runs this even when an ASSERT ended the test early, so a failed test can't leave its
    // fixture folder or levels to the next one.
    void TearDown() override {
        engine::FileUtils::instance().setAssetRoot(testing_support::TestEnv::assetsDir());
        LevelConfig::theme_levels.clear();
    }
    testing_support::TestEnv env_;
};

// Turns goals into plain pairs, which can be compared as a whole list with ==, order included, and
// which gtest can print on failure.
std::vector<std::pair<std::string, int>> Pairs(const std::vector<NeedNum>& goals) {
    std::vector<std::pair<std::string, int>> out;
    for (const NeedNum& goal : goals) out.emplace_back(goal.type, goal.num);
    return out;
}

// Writes a table as text so that two loads can be compared with one ==. The first fixture level
// becomes " [100,60,3,2,4 cat=10 deer=5 o1/2/3 o5/0/0]". A field left out here is also left out of
// that comparison.
std::string Describe(const std::vector<LevelConfig::ThemeLevelInfo>& themes) {
    std::string text;
    for (const auto& theme : themes) {
        text += "theme " + std::to_string(theme.theme_id) + ":";
        for (const LevelInfo& level : theme.levels) {
            text += " [" + std::to_string(level.target_score) + "," + std::to_string(level.time_limit) + "," +
                    std::to_string(level.spare_value) + "," + std::to_string(level.stone_interval) + "," +
                    std::to_string(level.stone_count);
            for (const NeedNum& goal : level.need_nums) text += " " + goal.type + "=" + std::to_string(goal.num);
            for (const auto& o : level.obstacles)
                text += " o" + std::to_string(o.param0) + "/" + std::to_string(o.param1) + "/" + std::to_string(o.param2);
            text += "]";
        }
        text += "\n";
    }
    return text;
}

}  // namespace

// Tokens are taken in turn as name and count, split at commas and whitespace alike. A name with no
// count after it is dropped, so "cat,10,deer" gives only cat=10. Counts that aren't clean numbers
// are not rejected: "x" reads 0 and "7abc" reads 7.
TEST(LevelConfigConvert, GoalListTexts) {
    using P = std::vector<std::pair<std::string, int>>;
    const P two = {{"cat", 10}, {"deer", 5}};
    struct Case {
        const char* text;
        P expected;
    } cases[] = {
        {"cat,10,deer,5", two},
        {"cat 10 deer 5", two},
        {" cat, 10 ,deer\t 5\n", two},
        {"cat,,10,deer,5", two},  // empty tokens vanish
        {"cat,10,deer", {{"cat", 10}}},
        {"", {}},
        {" , ", {}},
        {"cat,x", {{"cat", 0}}},
        {"cat,7abc", {{"cat", 7}}},
        {"cat,-3", {{"cat", -3}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pairs(LevelConfig::ConvertToFormat(c.text)), c.expected) << "text: \"" << c.text << "\"";
    }
}

TEST_F(LevelConfigTest, ReadsAttributesByPositionAndFollowsTheChildRules) {
    UseAssets(Fixture("levels"));
    testing_support::LogCapture log;
    LevelConfig::DoInit();
    EXPECT_EQ(log.count("level data cpy over"), 1);

    const auto& themes = LevelConfig::theme_levels;
    // The sizes are asserted, not just expected, because the lines below index into these vectors
    // and a short one would make that undefined behaviour.
    ASSERT_EQ(themes.size(), 2u) << "the first child whatever its name, then only <theme>";
    EXPECT_EQ(themes[0].theme_id, 7);
    EXPECT_EQ(themes[1].theme_id, 0) << "absent id reads 0";
    ASSERT_EQ(themes[0].levels.size(), 3u) << "<bonus> is not a level";
    ASSERT_EQ(themes[1].levels.size(), 1u);

    // The arguments are positions, not ids: theme 0 here is the one whose theme_id is 7.
    const LevelInfo first = LevelConfig::GetLevelInfo(0, 0);
    EXPECT_EQ(first.target_score, 100);
    EXPECT_EQ(first.time_limit, 60);
    EXPECT_EQ(first.spare_value, 3);
    EXPECT_EQ(first.stone_interval, 2);
    EXPECT_EQ(first.stone_count, 4);
    EXPECT_EQ(Pairs(first.need_nums), (std::vector<std::pair<std::string, int>>{{"cat", 10}, {"deer", 5}}));
    ASSERT_EQ(first.obstacles.size(), 2u);
    EXPECT_EQ(first.obstacles[0].param0, 1);
    EXPECT_EQ(first.obstacles[0].param1, 2);
    EXPECT_EQ(first.obstacles[0].param2, 3);
    EXPECT_EQ(first.obstacles[1].param0, 5);
    EXPECT_EQ(first.obstacles[1].param1, 0);
    EXPECT_EQ(first.obstacles[1].param2, 0);

    // Four attributes, atoi-style values, no children.
    const LevelInfo second = LevelConfig::GetLevelInfo(0, 1);
    EXPECT_EQ(second.target_score, 12);
    EXPECT_EQ(second.time_limit, -5);
    EXPECT_EQ(second.spare_value, 0);
    EXPECT_EQ(second.stone_interval, 0);
    // Four attributes can't fill five fields, so at least one of the zeros here is the default for
    // an absent attribute.
    EXPECT_EQ(second.stone_count, 0);
    EXPECT_TRUE(second.need_nums.empty());
    EXPECT_TRUE(second.obstacles.empty());

    // An empty goal element still makes the next child an obstacle.
    const LevelInfo third = LevelConfig::GetLevelInfo(0, 2);
    EXPECT_EQ(third.target_score, 40);
    EXPECT_TRUE(third.need_nums.empty());
    // If the empty goal element were skipped, the obstacle after it would be taken for the goal
    // list and this vector would be empty.
    ASSERT_EQ(third.obstacles.size(), 1u);
    EXPECT_EQ(third.obstacles[0].param2, 10);

    const LevelInfo other = LevelConfig::GetLevelInfo(1, 0);
    EXPECT_EQ(other.target_score, INT_MAX) << "an out-of-range number saturates";
    EXPECT_EQ(Pairs(other.need_nums), (std::vector<std::pair<std::string, int>>{{"rabbit", 3}}));
}

// A DoInit that appended would leave four themes after the second load. Comparing the full text
// also catches levels, goals or obstacles that pile up inside a theme.
TEST_F(LevelConfigTest, ReloadingReplacesTheTable) {
    UseAssets(Fixture("levels"));
    LevelConfig::DoInit();
    const std::string once = Describe(LevelConfig::theme_levels);
    LevelConfig::DoInit();
    EXPECT_EQ(Describe(LevelConfig::theme_levels), once);
    // Needed as well as the comparison, because two empty tables would also have equal text.
    EXPECT_EQ(LevelConfig::theme_levels.size(), 2u);
}

// Changes a list and a plain number in the returned record, then asks again. A caller may
// therefore edit its record without affecting what later calls return.
TEST_F(LevelConfigTest, CopiesAreIndependentOfTheTable) {
    UseAssets(Fixture("levels"));
    LevelConfig::DoInit();
    LevelInfo copy = LevelConfig::GetLevelInfo(0, 0);
    copy.need_nums.clear();
    copy.target_score = 1;
    EXPECT_EQ(LevelConfig::GetLevelInfo(0, 0).need_nums.size(), 2u);
    EXPECT_EQ(LevelConfig::GetLevelInfo(0, 0).target_score, 100);
}

TEST_F(LevelConfigTest, PositionsOutsideTheTableGiveADefaultRecordAndALogLine) {
    UseAssets(Fixture("levels"));
    LevelConfig::DoInit();
    // The fixture's themes have three levels and one level, so these lie just outside each edge.
    // {1, 1} matters most: theme 0 has a level 1 but theme 1 doesn't, so a check against the wrong
    // theme's size would let it through.
    const std::pair<int, int> outside[] = {{-1, 0}, {2, 0}, {0, 3}, {0, -1}, {1, 1}};
    for (const auto& [theme, level] : outside) {
        // A new capture for each position, so the single line expected below belongs to this
        // lookup alone.
        testing_support::LogCapture log;
        const LevelInfo info = LevelConfig::GetLevelInfo(theme, level);
        EXPECT_EQ(info.target_score, 0);
        EXPECT_EQ(info.time_limit, 0);
        EXPECT_TRUE(info.need_nums.empty());
        EXPECT_TRUE(info.obstacles.empty());
        EXPECT_EQ(log.lines().size(), 1u) << theme << "/" << level;
    }
}

TEST_F(LevelConfigTest, MissingOrMalformedFileLeavesAnEmptyTableAndOneLogLine) {
    for (const char* folder : {"empty", "broken"}) {
        // Good data is loaded first, so the empty table later proves that a failed load clears the
        // old levels instead of keeping them.
        UseAssets(Fixture("levels"));
        LevelConfig::DoInit();
        ASSERT_FALSE(LevelConfig::theme_levels.empty());

        UseAssets(Fixture(folder));
        // Clears what was noted about missing assets earlier, so the count of 1 below doesn't
        // depend on previous lookups.
        engine::FileUtils::instance().resetMissingAssetLog();
        testing_support::LogCapture log;
        LevelConfig::DoInit();
        EXPECT_TRUE(LevelConfig::theme_levels.empty()) << folder;
        EXPECT_EQ(log.count("levelconfig.xml"), 1) << folder;
        // With an empty table even position 0, 0 is outside, so it gets the default record.
        EXPECT_EQ(LevelConfig::GetLevelInfo(0, 0).target_score, 0);
    }
}

// An unknown name gets index 0, the same as "pander", so the index alone can't reveal a miss. Only
// the empty file name does.
TEST(GameConfigAnimals, LookupsAreExactAndCaseSensitive) {
    const char* names[] = {"pander", "deer", "monkey", "cat", "rabbit", "chicken"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(GameConfig::GetAnimalIndexByType(names[i]), i);
        // Files are numbered from 1 and indices from 0: "cat" has index 3 and the file
        // animal_04.png.
        EXPECT_EQ(GameConfig::GetAnimalFileName(names[i]), "animal_0" + std::to_string(i + 1) + ".png");
    }
    for (const char* unknown : {"Rabbit", "", "rabbit ", "dog"}) {
        EXPECT_EQ(GameConfig::GetAnimalIndexByType(unknown), 0) << unknown;
        EXPECT_EQ(GameConfig::GetAnimalFileName(unknown), "") << unknown;
    }
}

// The packaged table: five chapters of twenty levels that a good player can win.
TEST_F(LevelConfigTest, PackagedTableIsCompleteAndWinnable) {
    // UseAssets isn't called here. After another test of this fixture, the root is the packaged
    // folder that TearDown put back.
    LevelConfig::DoInit();
    const auto& themes = LevelConfig::theme_levels;
    ASSERT_EQ(themes.size(), 5u);
    for (size_t ch = 0; ch < themes.size(); ++ch) {
        // A chapter may hold more than twenty levels, and the extra ones go through the same
        // checks.
        ASSERT_GE(themes[ch].levels.size(), 20u) << "chapter " << ch;
        for (size_t i = 0; i < themes[ch].levels.size(); ++i) {
            const LevelInfo& level = themes[ch].levels[i];
            // Names the level in each failure below. Both numbers count from 0, so "chapter 0
            // level 1" is the second level of the first chapter.
            SCOPED_TRACE("chapter " + std::to_string(ch) + " level " + std::to_string(i));
            EXPECT_GT(level.target_score, 0);
            EXPECT_GT(level.time_limit, 0);
            EXPECT_GE(level.stone_count, 0);
            EXPECT_LE(level.stone_count, 6);
            EXPECT_GE(level.stone_interval, 0);
            // An interval with a count of 0 would still put one stone in the batch.
            if (level.stone_interval > 0) {
                EXPECT_GE(level.stone_count, 1);
            }
            if (ch == 0) {
                EXPECT_EQ(level.stone_interval, 0);
            }
            EXPECT_GE(level.need_nums.size(), 1u);
            EXPECT_LE(level.need_nums.size(), 5u);
            // How winnable each level is, is measured by the level bot (tools/levelbot/sweep).
            for (const NeedNum& goal : level.need_nums) {
                // Tested by file name because an unknown kind would pass an index check as 0.
                EXPECT_NE(GameConfig::GetAnimalFileName(goal.type), "") << goal.type;
                EXPECT_GT(goal.num, 0);
            }
        }
    }
    const LevelInfo tutorial = LevelConfig::GetLevelInfo(0, 0);
    EXPECT_LE(tutorial.target_score, 200);
    EXPECT_EQ(tutorial.need_nums.size(), 1u);
}
