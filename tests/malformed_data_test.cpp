// Damaged copies of the packaged data files: every loader must come back with a
// defined result and never crash (the sanitizer build checks the memory side).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "GB2ShapeCache.h"
#include "LevelConfig.h"
#include "MultilanguageUtil.h"
#include "engine/file_utils.h"
#include "engine/plist.h"
#include "engine/sprite_frame.h"
#include "test_env.h"

using testing_support::TestEnv;

namespace {

// Reads four packaged files whole, then writes freshly damaged copies into a temporary asset root
// and runs the loaders on them, round after round. The clean texts stay in memory and each round
// damages them anew, so damage does not pile up. The loaders and caches are shared by the whole
// process, so the test ends by clearing the sprite frames and restoring the asset root.
std::string readAsset(const std::string& name) {
    auto bytes = engine::FileUtils::instance().getFileData(TestEnv::assetsDir() + name);
    return std::string(bytes.begin(), bytes.end());
}

// Truncations, byte flips, cut-out ranges and doubled ranges, from a fixed seed.
std::string damage(const std::string& text, std::mt19937& random) {
    std::string out = text;
    // With an empty text, size() - 1 would wrap round to the largest size_t, and the positions
    // drawn would lie outside the string.
    if (out.empty()) return out;
    std::uniform_int_distribution<size_t> at(0, out.size() - 1);
    switch (random() % 4) {
        // The new length is at most size() - 1, so a truncation drops at least one byte and may
        // leave none.
        case 0: out.resize(at(random)); break;
        case 1:
            for (int i = 0; i < 8; ++i) out[at(random)] = char(random() % 256);
            break;
        case 2: {
            size_t from = at(random);
            // The cut stops at the end of the text: with 100 bytes, from = 90 and a draw of 40,
            // ten bytes go. A draw of 0 leaves the text whole.
            out.erase(from, std::min<size_t>(random() % 64, out.size() - from));
            break;
        }
        default: {
            size_t from = at(random);
            // substr copies the range first and stops at the end of the text, so the copy lands
            // directly before its original.
            out.insert(from, out.substr(from, random() % 64));
            break;
        }
    }
    return out;
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(MalformedData, EveryLoaderSurvivesDamagedFiles) {
    TestEnv env;
    const std::string root = env.dataDir() + "/assets/";
    // An ofstream creates files but not folders, so this one must exist before the first write.
    std::filesystem::create_directories(root + "gamerole");
    const std::string levels = readAsset("levelconfig.xml");
    const std::string strings = readAsset("stringconfig.xml");
    const std::string sheet = readAsset("bomb.plist");
    const std::string shapes = readAsset("gamerole/animal.plist");
    ASSERT_FALSE(levels.empty());
    ASSERT_FALSE(shapes.empty());

    engine::FileUtils::instance().setAssetRoot(root);
    std::mt19937 random(20261222);
    for (int round = 0; round < 150; ++round) {
        write(root + "levelconfig.xml", damage(levels, random));
        write(root + "stringconfig.xml", damage(strings, random));
        write(root + "bomb.plist", damage(sheet, random));
        write(root + "gamerole/animal.plist", damage(shapes, random));

        LevelConfig::DoInit();
        EXPECT_LE(LevelConfig::theme_levels.size(), 5u) << "round " << round;
        // Indices count from zero. Damage may have removed this level, and the call must still
        // return an info with a bounded list.
        LevelConfig::LevelInfo info = LevelConfig::GetLevelInfo(4, 19);
        EXPECT_LE(info.need_nums.size(), 64u);

        MultilanguageUtil::initAllStringFromXML();
        (void)MultilanguageUtil::LoadStringByTag("12");

        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("bomb.plist", "bomb.png");
        GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("gamerole/animal.plist");
        (void)engine::parsePlistFile(root + "gamerole/animal.plist");
    }

    // A file cut in half is not XML any more: the tables come back empty.
    write(root + "levelconfig.xml", levels.substr(0, levels.size() / 2));
    write(root + "stringconfig.xml", strings.substr(0, strings.size() / 2));
    // Opened after the loop, so the count of two covers just the two halved files.
    testing_support::LogCapture log;
    LevelConfig::DoInit();
    MultilanguageUtil::initAllStringFromXML();
    EXPECT_TRUE(LevelConfig::theme_levels.empty());
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("9"), "");
    EXPECT_EQ(log.count("is malformed"), 2);
    EXPECT_TRUE(engine::parsePlistFile(root + "missing.plist").isNone());

    engine::SpriteFrameCache::instance().removeAll();
    engine::FileUtils::instance().setAssetRoot(TestEnv::assetsDir());
}
