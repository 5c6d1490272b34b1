// The bot's command line: what it plays, and one clear reason for what it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "command_line.h"

namespace {

struct Parsed {
    bool ok;
    levelbot::CommandLine line;
    std::string error;
};

// Builds the arguments as main would receive them. The test's words follow a valid --assets, so a
// case can give that option again, and the later value is the one checked.
Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), {"tumblefold_levelbot", "--assets", TUMBLEFOLD_SOURCE_DIR "/assets"});
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so nothing may be added to it after this; a
    // reallocation would leave them dangling.
    for (std::string& word : words) argv.push_back(word.data());
    Parsed parsed;
    parsed.ok = levelbot::parseCommandLine(int(argv.size()), argv.data(), parsed.line, parsed.error);
    return parsed;
}

TEST(LevelBotCommandLine, NamesLevelsAsPlayersCountThem) {
    const Parsed some = parse({"1:1", "2:19-20", "--seeds", "3"});
    ASSERT_TRUE(some.ok) << some.error;
    // "1:1" is one level and "2:19-20" is two, as a range includes both ends. Names count from 1
    // and stored values from 0, so 2:20 becomes chapter_id 1, level_index 19.
    ASSERT_EQ(some.line.levels.size(), 3u);
    EXPECT_EQ(some.line.levels[0].chapter_id, 0);
    EXPECT_EQ(some.line.levels[0].level_index, 0);
    EXPECT_EQ(some.line.levels[2].chapter_id, 1);
    EXPECT_EQ(some.line.levels[2].level_index, 19);
    // A bare count N means seeds 0 to N - 1, so 3 gives 0 to 2. A range such as 5-9 is taken as
    // written.
    EXPECT_EQ(some.line.first_seed, 0);
    EXPECT_EQ(some.line.last_seed, 2);
    // The folder was passed without a closing slash, so the parser added it.
    EXPECT_EQ(some.line.assets_dir.back(), '/');

    EXPECT_EQ(some.line.profile, "expert");
    EXPECT_FALSE(some.line.new_player);

    const Parsed all = parse({"all", "--seeds", "5-9", "--profile", "casual", "--props", "--new-player"});
    ASSERT_TRUE(all.ok) << all.error;
    // Five chapters of twenty levels. A chapter number alone, like "3" below, selects its twenty.
    EXPECT_EQ(all.line.levels.size(), 100u);
    EXPECT_EQ(all.line.first_seed, 5);
    EXPECT_EQ(all.line.last_seed, 9);
    EXPECT_EQ(all.line.profile, "casual");
    EXPECT_TRUE(all.line.props);
    EXPECT_TRUE(all.line.new_player);
    EXPECT_EQ(parse({"1:1", "--profile", "novice"}).line.profile, "novice");
    EXPECT_EQ(parse({"3"}).line.levels.size(), 20u);
}

// Reversed ranges are refused, not swapped, and a seed count too large for 64 bits is refused
// instead of wrapping into range. The whole message is compared, so rewording one means changing
// its case here.
TEST(LevelBotCommandLine, RefusesWhatItCannotPlayWithOneReason) {
    const struct {
        std::vector<std::string> words;
        const char* reason;
    } cases[] = {
        {{}, "no level given"},
        {{"0:1"}, "level 0:1 is not CHAPTER:LEVEL with chapters 1..5 and levels 1..20"},
        {{"6"}, "level 6 is not CHAPTER:LEVEL with chapters 1..5 and levels 1..20"},
        {{"1:21"}, "level 1:21 is not CHAPTER:LEVEL with chapters 1..5 and levels 1..20"},
        {{"1:5-2"}, "level 1:5-2 is not CHAPTER:LEVEL with chapters 1..5 and levels 1..20"},
        {{"1:1x"}, "level 1:1x is not CHAPTER:LEVEL with chapters 1..5 and levels 1..20"},
        {{"1:1", "--seeds", "0"}, "--seeds 0 is not a count from 1 to 1000000"},
        {{"1:1", "--seeds", "99999999999999999999"}, "--seeds 99999999999999999999 is not a count from 1 to 1000000"},
        {{"1:1", "--seeds", "4-2"}, "--seeds 4-2 is not a range FIRST-LAST within 0..1000000"},
        {{"1:1", "--seeds"}, "--seeds needs a value"},
        {{"1:1", "--profile", "skilled"}, "--profile skilled is not one of novice|casual|expert"},
        {{"1:1", "--fast"}, "unknown option --fast"},
        {{"1:1", "--assets", "/no/such/folder"}, "the assets folder /no/such/folder is not a folder"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        EXPECT_FALSE(parsed.ok) << c.reason;
        EXPECT_EQ(parsed.error, c.reason);
    }
}

}  // namespace
