#pragma once
// A clean process-wide environment for one test: the real assets, a fresh writable
// folder, an empty store, record-only audio and a fixed clock.
#include <string>

namespace testing_support {

class TestEnv {
public:
    // 1767225600 is 2026-01-01 00:00:00 UTC.
    explicit TestEnv(double clockStart = 1767225600.0);
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    const std::string& dataDir() const { return data_dir_; }
    static std::string assetsDir();
    static std::string sourceDir();

    // Closes the store so the next access reads store.db again, as a restart would.
    void reopenStore();

private:
    std::string data_dir_;
};

// A fresh empty folder under the system's temporary folder.
std::string makeTempDir(const char* prefix);
void removeTree(const std::string& path);

}  // namespace testing_support
