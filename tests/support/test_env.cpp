/*
 * Points the engine's process-wide singletons at a fresh folder for one test and clears what an
 * earlier test left in them. Since these are shared by the process, only one TestEnv can be in
 * effect at a time.
 */
#include "test_env.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio_engine.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/render_target.h"
#include "engine/user_store.h"

namespace testing_support {

std::string makeTempDir(const char* prefix) {
    // mkdtemp fills in the six X's in place, so it needs a writable string. The result is empty if
    // no folder could be made.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

void removeTree(const std::string& path) {
    // Errors are dropped, so clean-up never makes the destructor throw a filesystem error.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TestEnv::sourceDir() { return TUMBLEFOLD_SOURCE_DIR; }
std::string TestEnv::assetsDir() { return sourceDir() + "/assets/"; }

TestEnv::TestEnv(double clockStart) {
    data_dir_ = makeTempDir("tumblefold-test-");
    auto& files = engine::FileUtils::instance();
    files.setAssetRoot(assetsDir());
    files.setSearchPaths({});
    files.setWritablePath(data_dir_);
    files.resetMissingAssetCount();
    files.resetMissingAssetLog();
    engine::UserStore::instance().close();
    engine::AudioEngine::instance().setBackend(nullptr);
    engine::AudioEngine::instance().resetRecord();
    engine::Clock::instance().useFixedStart(clockStart);
}

TestEnv::~TestEnv() {
    // The store is closed and pending pictures are written before the folder goes, so nothing
    // writes into it afterwards.
    engine::UserStore::instance().close();
    engine::RenderTarget::waitForSavedFiles();  // no screenshot still on its way into the folder
    removeTree(data_dir_);
}

LogCapture::LogCapture() {
    // Echoed too, so a failing test's output shows what the game said.
    engine::setLogSink([this](const std::string& line) {
        lines_.push_back(line);
        std::fprintf(stderr, "%s\n", line.c_str());
    });
}

// The sink holds a pointer to this object, so it must be removed before the object is gone.
LogCapture::~LogCapture() { engine::setLogSink(nullptr); }

int LogCapture::count(const std::string& fragment) const {
    int found = 0;
    // Adds 1 per matching line, however often the fragment occurs in it; an empty fragment matches
    // every line.
    for (const std::string& line : lines_) found += line.find(fragment) != std::string::npos;
    return found;
}

void TestEnv::reopenStore() { engine::UserStore::instance().close(); }

}  // namespace testing_support
