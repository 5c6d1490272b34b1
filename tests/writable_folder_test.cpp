// The writable folder given as a relative name (or a default built from an unset HOME)
// is resolved once, so files named below it land there and nowhere deeper.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "JNI.h"
#include "engine/file_utils.h"
#include "engine/render_target.h"
#include "harness.h"

using testing_support::Harness;

namespace {

// Runs the test from another current folder and comes back.
class InFolder {
public:
    explicit InFolder(const std::string& dir) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

}  // namespace

TEST(WritableFolder, ARelativeNameIsResolvedOnceAndTheShareScreenshotLandsInIt) {
    Harness h(true);
    h.start(engine::Scene::create());
    auto& files = engine::FileUtils::instance();
    for (const char* relative : {"data", "./.local/share/tumblefold", "a/../b"}) {
        SCOPED_TRACE(relative);
        const std::filesystem::path expected = (std::filesystem::path(h.dataDir()) / relative).lexically_normal();
        {
            InFolder here(h.dataDir());
            files.setWritablePath(relative);
        }
        EXPECT_EQ(files.writablePath(), expected.string() + "/");
        JNI::getScreenPic();
        engine::RenderTarget::waitForSavedFiles();  // written off the game thread
        EXPECT_TRUE(std::filesystem::is_regular_file(expected / "share.jpg"));
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(h.dataDir()) / "data" / "data"));
    files.setWritablePath(h.dataDir());
}
