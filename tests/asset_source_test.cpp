// Assets from a folder and from an APK-shaped zip: the same bytes either way, clear
// refusals of damaged archives, and the game itself started from the APK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppDelegate.h"
#include "MainPage.h"
#include "apk_zip.h"
#include "engine/asset_source.h"
#include "engine/file_utils.h"
#include "engine/renderer.h"
#include "harness.h"
#include "picture_compare.h"

using testing_support::Harness;
using testing_support::TestEnv;

namespace {

// One APK of the real assets for the whole run: packing 27 MB takes a moment.
struct PackedApk {
    PackedApk() {
        std::string problem = testing_support::writeApkShapedZip(TestEnv::assetsDir(), path);
        // A constructor cannot use the fatal ASSERT macros, which need to return, so the failure
        // is recorded and the tests go on to fail on the archive itself.
        if (!problem.empty()) ADD_FAILURE() << problem;
    }
    ~PackedApk() { testing_support::removeTree(folder); }
    // Must stay above path: members are initialised in the order they are declared, and path is
    // built from folder. Both are ready before the constructor's body packs the archive.
    std::string folder = testing_support::makeTempDir("tumblefold-apk-");
    std::string path = folder + "/base.apk";
};

// The archive is packed when a test first asks for it and removed when the process exits. A run
// that never asks does not pay for it.
const std::string& apkPath() {
    static PackedApk apk;
    return apk.path;
}

// A file that cannot be opened gives an empty vector, so callers check for that before comparing.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(AssetSource, FolderAndApkServeTheSameBytes) {
    auto folder = engine::openFolderAssets(TestEnv::assetsDir());
    auto apk = engine::openZipAssets(apkPath());
    ASSERT_NE(apk, nullptr);
    EXPECT_EQ(apk->location(), apkPath() + "!/assets/");
    // Deflated tables and fonts, stored pictures and sounds.
    for (const char* name : {"levelconfig.xml", "gamerole/animal.plist", "fonts/FA.ttf", "LOADING.png",
                             "mainpage/mainbg.jpg", "music/click.wav", "music/bg.mp3"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> expected = fileBytes(TestEnv::assetsDir() + name);
        // Without this, a missing file could match an empty read. The prefix check below also
        // needs at least ten bytes.
        ASSERT_FALSE(expected.empty());
        for (const engine::AssetSource* source : {folder.get(), apk.get()}) {
            std::vector<unsigned char> bytes;
            EXPECT_TRUE(source->exists(name));
            ASSERT_TRUE(source->read(name, bytes));
            EXPECT_EQ(bytes, expected);
            // The third argument caps the read at the first ten bytes. The vector still holds the
            // whole file from the read before, so this also shows that a read replaces the old
            // content.
            ASSERT_TRUE(source->read(name, bytes, 10));
            EXPECT_EQ(bytes, std::vector<unsigned char>(expected.begin(), expected.begin() + 10));
        }
    }
    // A missing file, a folder with and without its slash, the empty name, a name that is not
    // under assets/, and a path that climbs out of it.
    for (const char* name : {"nothing.png", "music", "music/", "", "AndroidManifest.xml", "../levelconfig.xml"}) {
        SCOPED_TRACE(name);
        // Starts with one byte in it, so the check for empty proves that a refused read clears the
        // vector.
        std::vector<unsigned char> bytes{1};
        EXPECT_FALSE(apk->exists(name));
        EXPECT_FALSE(apk->read(name, bytes));
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(AssetSource, DamagedArchivesAreRefusedWithOneLine) {
    TestEnv env;
    testing_support::LogCapture log;
    auto& files = engine::FileUtils::instance();
    const std::string root = files.assetRoot();

    const std::string junk = env.dataDir() + "/junk.apk";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // location is tried.
    std::ofstream(junk) << "not a zip at all";
    EXPECT_FALSE(files.setAssetLocation(junk));
    EXPECT_EQ(log.count("is not a readable zip"), 1);
    EXPECT_EQ(files.assetRoot(), root) << "the assets stay where they were";

    // An entry whose deflated data is damaged after packing: no partial bytes.
    const std::string source = env.dataDir() + "/in";
    std::filesystem::create_directories(source);
    std::ofstream(source + "/table.xml") << std::string(4000, 'x') << "<levels/>";
    const std::string damaged = env.dataDir() + "/damaged.zip";
    ASSERT_EQ(testing_support::writeApkShapedZip(source, damaged), "");
    {
        // The inner block closes this stream, which writes the changed byte out before the archive
        // is opened.
        std::fstream edit(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // The deflated data follows the entry's name in its local header.
        std::vector<unsigned char> all = fileBytes(damaged);
        const std::string name = "assets/table.xml";
        // The first match is the local header. The zip's central directory repeats the name, but
        // it comes after the entries.
        auto at = std::search(all.begin(), all.end(), name.begin(), name.end());
        ASSERT_NE(at, all.end());
        // The name has 16 characters, so the byte written is 19 past the start of the name, the
        // fourth one after its end.
        edit.seekp(std::streamoff(at - all.begin()) + std::streamoff(name.size()) + 3);
        edit.put('\x55');
    }
    auto zip = engine::openZipAssets(damaged);
    // Opening still succeeds, as the directory is intact; the damage shows only when the entry is
    // read.
    ASSERT_NE(zip, nullptr);
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(zip->read("table.xml", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(log.count("cannot read table.xml"), 1);
}

// The splash and the title screen, drawn with assets from the folder and from the APK.
TEST(GameFromApk, StartsAndDrawsAsFromTheFolder) {
    std::vector<testing_support::Picture> frames;
    // The folder goes first, so frames[0] is its picture and frames[1] the APK's.
    for (bool fromApk : {false, true}) {
        SCOPED_TRACE(fromApk ? "apk" : "folder");
        Harness h(true);
        if (fromApk) {
            // Set before the delegate exists, so the launch itself already loads from the archive.
            ASSERT_TRUE(engine::FileUtils::instance().setAssetLocation(apkPath()));
        }
        {
            AppDelegate app;
            app.run();
            // Long enough for the splash to give way to the title screen.
            h.seconds(4);
            EXPECT_NE(h.findOf<MainPage>(), nullptr) << "the title screen is up";
            EXPECT_EQ(engine::FileUtils::instance().missingAssetCount(), 0);
            const std::string shot = h.dataDir() + "/frame.png";
            ASSERT_TRUE(h.renderer()->savePNG(shot));
            frames.push_back(testing_support::loadPicture(shot));
            engine::Director::instance().end();
            h.frames(1);
        }
    }
    ASSERT_EQ(frames.size(), 2u);
    // Two blank pictures would also be equal, so the picture must first show more than 100
    // colours.
    EXPECT_GT(testing_support::colourCount(frames[1]), 100);
    testing_support::PictureDifference difference = testing_support::comparePictures(frames[0], frames[1]);
    EXPECT_EQ(difference.mean, 0.0) << difference.describe();
}
