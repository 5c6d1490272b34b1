#pragma once
// The store's trips to the disk, off the game thread. The game thread commits into the
// WAL without a sync: the commit is in the operating system's hands when flush returns,
// so a killed process loses nothing flushed. This helper, with a connection of its own,
// then checkpoints the WAL into the database file with SQLite's full syncs, so a power
// loss can drop only the commits of the last moment (about a second) before it.
//
// Touches no engine or game state; a failure is kept for the game thread to log.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

// Writes the file's user version back unchanged: a write that starts an empty or fully
// checkpointed WAL, whose header SQLite syncs, so that whoever commits next only appends.
bool startWal(sqlite3* db);

class StoreSyncer {
public:
    explicit StoreSyncer(std::string path);
    // A last checkpoint (waited for), then the helper ends. Its connection closes last of
    // the store's, so the WAL's removal and its syncs happen here, not on the game thread.
    ~StoreSyncer();
    StoreSyncer(const StoreSyncer&) = delete;
    StoreSyncer& operator=(const StoreSyncer&) = delete;

    // After a commit: a checkpoint soon, one for the commits of a short while together.
    void syncSoon();
    // Going to the background, where the process may be ended at any time: at once.
    void syncNow();
    // Blocks until every commit made before the call has been checkpointed (tests, exit).
    void waitForSync();
    // Checkpoints done so far, and why the last one failed (empty when it did not).
    unsigned long checkpoints();
    std::string takeFailure();

private:
    void run();
    void checkpoint(bool last);  // last: the store is closing

    const std::string path_;
    std::mutex mutex_;
    std::condition_variable changed_;
    unsigned long asked_ = 0;  // requests made; done_ catches up with each checkpoint
    unsigned long done_ = 0;
    unsigned long checkpoints_ = 0;
    bool urgent_ = false;
    bool stopping_ = false;
    std::string failure_;
    sqlite3* db_ = nullptr;  // the helper's own, opened on first use
    long owner_pid_ = 0;
    std::thread worker_;
};

}  // namespace engine
