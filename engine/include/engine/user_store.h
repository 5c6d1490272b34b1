#pragma once
// The persistent key-value store: typed get-with-default, set and flush.
//
// Writes change memory at once and mark the entry dirty; flush() writes every dirty
// entry in one SQLite transaction (WAL, not synced on the calling thread; StoreSyncer
// syncs it on its own) to "store.db" in the writable folder:
//   store(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','bool','text')), value NOT NULL)
// A damaged database file is moved aside with a timestamped name and what can still be
// read of it (rows read without the key index, and past a damaged page through it) is
// written into a fresh file; one log line says how much was kept and names what was
// lost. Only the newest three moved-aside copies are kept. A file that merely cannot be written (full disk, read-only
// folder, I/O error) is never moved: it is read read-only if it can be (the main file
// alone when no -wal holds a commit, as on a full disk), changes stay
// in memory, and every flush tries to open it for writing again; a file that cannot
// even be read is left untouched for this run. Each cause is logged once.
// Values of 'int' and 'bool' rows may be integer text, as the sqlite3 tool writes them.
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

class StoreSyncer;

class UserStore {
public:
    enum class Type { Int, Bool, Text };
    struct Entry {
        Type type = Type::Int;
        int number = 0;      // Int and Bool (0 / 1)
        std::string text;    // Text
        bool dirty = false;
    };

    static UserStore& instance();

    int getInt(const std::string& key, int defaultValue);
    bool getBool(const std::string& key, bool defaultValue);
    std::string getString(const std::string& key, const std::string& defaultValue);

    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    // Writes every dirty entry in one transaction. Returns false (and logs the cause
    // once) on failure; the entries stay dirty for the next flush. Once it returned true
    // the writes survive the process being killed at any point; they are synced to the
    // disk, safe from a power loss, on a helper thread a moment later (below).
    bool flush();

    // The sync of every flushed write, at once on the helper thread (going to the
    // background, where the process may be ended); waitForSync also waits for it.
    void syncNow();
    void waitForSync();

    // Every entry as the game sees it, flushed or not (opens the store if needed).
    const std::map<std::string, Entry>& entries();

    // Forgets the open database and its unflushed writes; the next access opens the
    // file in the current writable folder again. Hosts and tests use it.
    void close();

    ~UserStore();

private:
    UserStore() = default;
    void open();
    void ensureOpen() {
        if (!opened_) open();
    }
    // The entry under key when it holds that type; nullptr otherwise (a type mismatch logs once).
    const Entry* find(const std::string& key, Type type);
    void set(const std::string& key, Type type, int number, const std::string& text);
    // Opens the file for writing after it was not writable; false (logged) when it still is not.
    bool reconnect();
    void startSyncer();
    // Logs line unless its cause is the one logged last.
    void noteProblem(const std::string& cause, const std::string& line);
    struct Database;
    std::unique_ptr<Database> db_;  // null while the file cannot be written
    std::unique_ptr<StoreSyncer> syncer_;  // with the first writable connection
    std::string last_sync_problem_;
    std::map<std::string, Entry> entries_;
    std::set<std::string> mismatch_logged_;
    std::string path_;
    std::string last_problem_;  // cause of the last line logged; empty once a flush succeeds
    bool file_unread_ = false;  // an existing file could not be read: never written this run
    bool opened_ = false;
};

}  // namespace engine
