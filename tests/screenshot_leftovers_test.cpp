// Temporary screenshot files that killed processes left in the data folder
// ("share.jpg.part<pid>-<n>", one per kill mid-write) go with the first screenshot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "JNI.h"
#include "engine/file_utils.h"
#include "engine/render_target.h"
#include "harness.h"

namespace fs = std::filesystem;

namespace {
// A process id that no running process has: a child that has been waited for.
long deadPid() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return long(child);
}
}  // namespace

TEST(ScreenshotLeftovers, AreSweptByTheFirstScreenshotLeavingEverythingElse) {
    testing_support::Harness h(true);
    h.start(engine::Scene::create());
    const fs::path folder = engine::FileUtils::instance().writablePath();
    const long dead = deadPid();
    const std::string live = "share.jpg.part" + std::to_string(long(getppid())) + "-1";
    const std::string kept[] = {live, "share.jpg.partial", "share.jpg.part12x-1", "store.db"};
    for (const std::string& name : {"share.jpg.part" + std::to_string(dead) + "-0",
                                    "share.jpg.part" + std::to_string(dead) + "-17"})
        std::ofstream(folder / name) << "half a picture";
    for (const std::string& name : kept) std::ofstream(folder / name) << "not a leftover";

    JNI::getScreenPic();
    engine::RenderTarget::waitForSavedFiles();
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert("share.jpg");
    EXPECT_EQ(names, expected);
}
