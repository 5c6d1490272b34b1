#pragma once
// A clean process-wide environment for one test: the real assets, a fresh writable
// folder, an empty store, record-only audio and a fixed clock.
#include <string>
#include <vector>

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

// Collects the log lines written while it lives; the log goes back to stderr after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines that contain fragment.
    int count(const std::string& fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

// A fresh empty folder under the system's temporary folder.
std::string makeTempDir(const char* prefix);
void removeTree(const std::string& path);

}  // namespace testing_support
