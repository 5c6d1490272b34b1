#include "engine/user_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <vector>
#include <cstdlib>
#include <cstdio>
#include <ctime>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "store_syncer.h"

namespace engine {

namespace {

constexpr const char* kFileName = "store.db";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
    "('int','bool','text')), value NOT NULL)";
// SQLite's own companions of the database file; they belong to it when it is moved.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr int kSalvageSteps = 20000000;
constexpr int kStepsPerCheck = 1000;
// Moved-aside damaged files kept beside the store, the newest.
constexpr size_t kKeptDamagedCopies = 3;
// How long a flush waits for another writer (the sqlite3 tool, say) before it fails.
constexpr int kBusyTimeoutMs = 500;

const char* typeName(UserStore::Type type) {
    switch (type) {
        case UserStore::Type::Int: return "int";
        case UserStore::Type::Bool: return "bool";
        case UserStore::Type::Text: return "text";
    }
    return "int";
}

bool pathExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Codes that mean the file itself is not a usable store, as opposed to a busy or
// unreachable one, which must be left alone.
bool meansDamaged(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// One open database file with its prepared writes.
struct Connection {
    sqlite3* handle = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* insert = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }
    void close() {
        sqlite3_finalize(erase);
        sqlite3_finalize(insert);
        sqlite3_close_v2(handle);
        erase = insert = nullptr;
        handle = nullptr;
    }

    std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    bool exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

}  // namespace

struct UserStore::Database : Connection {};

namespace {

enum class Outcome { Ready, Damaged, Unavailable };

struct Opening {
    Outcome outcome = Outcome::Ready;
    std::string problem;
};

Opening failWith(Connection& db, int code, const char* step) {
    Opening result;
    result.outcome = meansDamaged(code) ? Outcome::Damaged : Outcome::Unavailable;
    result.problem = std::string(step) + ": " + db.error();
    return result;
}

// Table "store" with the columns the statements below rely on; none when absent.
Opening checkSchema(Connection& db, bool& tableExists) {
    sqlite3_stmt* columns = nullptr;
    int code = sqlite3_prepare_v2(db.handle, "PRAGMA table_info(store)", -1, &columns, nullptr);
    if (code != SQLITE_OK) return failWith(db, code, "schema");
    int count = 0;
    bool key = false, type = false, value = false;
    while ((code = sqlite3_step(columns)) == SQLITE_ROW) {
        ++count;
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(columns, 1));
        std::string column = name ? name : "";
        // A table made by hand (or by the sqlite3 tool) without the primary key is
        // still ours: the writes below replace a key's rows without relying on it.
        if (column == "key") key = true;
        if (column == "type") type = true;
        if (column == "value") value = true;
    }
    sqlite3_finalize(columns);
    if (code != SQLITE_DONE) return failWith(db, code, "schema");
    tableExists = count > 0;
    Opening result;
    if (tableExists && !(count == 3 && key && type && value)) {
        result.outcome = Outcome::Damaged;
        result.problem = "table store has other columns than key, type, value";
    }
    return result;
}

Opening checkIntegrity(Connection& db) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db.handle, "PRAGMA quick_check", -1, &check, nullptr);
    if (code != SQLITE_OK) return failWith(db, code, "integrity check");
    std::string report;
    while ((code = sqlite3_step(check)) == SQLITE_ROW) {
        const char* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!report.empty()) report += "; ";
        report += line ? line : "";
    }
    sqlite3_finalize(check);
    if (code != SQLITE_DONE) return failWith(db, code, "integrity check");
    Opening result;
    if (report != "ok") {
        result.outcome = Outcome::Damaged;
        result.problem = "integrity check: " + report;
    }
    return result;
}

// The whole text is one decimal integer (an optional sign, digits) that fits 64 bits.
bool integerText(sqlite3_stmt* rows, int column, sqlite3_int64& number) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, column));
    const int size = sqlite3_column_bytes(rows, column);
    if (!text || size == 0 || size > 20) return false;
    const std::string digits(text, static_cast<size_t>(size));
    size_t at = (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    if (at == digits.size() || digits.find_first_not_of("0123456789", at) != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    number = std::strtoll(digits.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// The row under the cursor (key, type, value) as an entry; false (logged) when its value
// does not fit its type. Such a row is left in the file untouched: the game sees the key
// as absent.
bool rowEntry(sqlite3_stmt* rows, std::string& key, UserStore::Entry& entry) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    key.assign(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(rows, 0)));
    const char* typeText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
    std::string type = typeText ? typeText : "";
    int storage = sqlite3_column_type(rows, 2);
    bool usable = false;
    sqlite3_int64 number = 0;
    // Integer text is what a hand repair with the sqlite3 tool writes ('500').
    if ((type == "int" || type == "bool") &&
        (storage == SQLITE_INTEGER || (storage == SQLITE_TEXT && integerText(rows, 2, number)))) {
        if (storage == SQLITE_INTEGER) number = sqlite3_column_int64(rows, 2);
        entry.type = type == "int" ? UserStore::Type::Int : UserStore::Type::Bool;
        usable = type == "bool" || (number >= INT_MIN && number <= INT_MAX);
        entry.number = type == "bool" ? (number != 0) : static_cast<int>(number);
    } else if (type == "text" && storage == SQLITE_TEXT) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
        entry.type = UserStore::Type::Text;
        entry.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(rows, 2)));
        usable = true;
    }
    if (!usable) log("store: ignoring row \"%s\": its value does not fit type '%s'", key.c_str(), type.c_str());
    return usable;
}

// Steps rows of a prepared "key, type, value" query into entries; the final step code.
int readRows(sqlite3_stmt* rows, std::map<std::string, UserStore::Entry>& entries) {
    int code;
    while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
        std::string key;
        UserStore::Entry entry;
        if (rowEntry(rows, key, entry)) entries[key] = entry;
    }
    return code;
}

Opening loadRows(Connection& db, std::map<std::string, UserStore::Entry>& entries) {
    sqlite3_stmt* rows = nullptr;
    int code = sqlite3_prepare_v2(db.handle, "SELECT key, type, value FROM store", -1, &rows, nullptr);
    if (code != SQLITE_OK) return failWith(db, code, "read");
    code = readRows(rows, entries);
    sqlite3_finalize(rows);
    if (code != SQLITE_DONE) {
        entries.clear();
        return failWith(db, code, "read");
    }
    return Opening();
}

// ReadWrite creates the file when missing and makes it ready for flushes; ReadOnly
// only reads; Immutable reads the main file alone, for a folder where SQLite cannot
// make the companions that reading a WAL file needs (used only when no -wal holds
// anything, so nothing committed is missed).
enum class Access { ReadWrite, ReadOnly, Immutable };

// An empty -wal holds no commit, so the main file alone is the whole store.
bool noCommitsBeside(const std::string& path) {
    struct stat info;
    return ::stat((path + "-wal").c_str(), &info) != 0 || info.st_size == 0;
}

// The path as an SQLite file URI with the immutable flag.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Opens path and reads its rows into entries.
Opening openConnection(const std::string& path, Access access, Connection& db,
                       std::map<std::string, UserStore::Entry>& entries) {
    Opening result;
    if (pathExists(path) && !isRegularFile(path)) {
        result.outcome = Outcome::Damaged;
        result.problem = "not a regular file";
        return result;
    }
    const bool writable = access == Access::ReadWrite;
    // Checked before opening: a failed or reading open can make an empty -wal.
    const bool walEmpty = writable && noCommitsBeside(path);
    int code = access == Access::Immutable
                   ? sqlite3_open_v2(immutableUri(path).c_str(), &db.handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                     nullptr)
                   : sqlite3_open_v2(path.c_str(), &db.handle,
                                     writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY,
                                     nullptr);
    if (code != SQLITE_OK) return failWith(db, code, "open");
    sqlite3_extended_result_codes(db.handle, 1);
    sqlite3_busy_timeout(db.handle, kBusyTimeoutMs);
    // SQLite quietly opens a file it may not write read-only; writes would then fail
    // for the rest of the run, so the caller reads it as such and retries later.
    if (writable && sqlite3_db_readonly(db.handle, "main") == 1) {
        result.outcome = Outcome::Unavailable;
        result.problem = "open: the file is read-only";
        return result;
    }

    // Only reads until the file is known to be ours: a damaged file is moved aside as found.
    result = checkIntegrity(db);
    if (result.outcome != Outcome::Ready) return result;
    bool tableExists = false;
    result = checkSchema(db, tableExists);
    if (result.outcome != Outcome::Ready) return result;

    if (writable) {
        // Closing must not sync either: the last connection to close checkpoints the WAL
        // with full syncs, and that is the StoreSyncer's, which closes after this one.
        sqlite3_db_config(db.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // WAL with commits that are not synced here: a flush that returned is in the WAL
        // file, which a killed process cannot lose, and a process killed mid-flush leaves
        // the previous state, which the next open recovers. The syncs, and the
        // checkpoints that carry them, are the StoreSyncer's, on its own thread.
        // While the WAL holds nothing, the first write (the table of a new player, or the
        // start of the WAL below) goes unsynced: no older frame can be mixed up with it,
        // and a power loss can only lose that write itself.
        const char* const settings[] = {walEmpty ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL",
                                        "PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0"};
        for (const char* setting : settings) {
            code = sqlite3_exec(db.handle, setting, nullptr, nullptr, nullptr);
            if (code != SQLITE_OK && meansDamaged(code)) return failWith(db, code, setting);
        }
    }
    if (tableExists) {
        result = loadRows(db, entries);
        if (result.outcome != Outcome::Ready) return result;
    }
    if (!writable) return result;
    if (!tableExists && (code = sqlite3_exec(db.handle, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failWith(db, code, "create table");
    }
    if (walEmpty) {
        // Starting the WAL syncs its header; the game's commits then only ever append.
        if (tableExists && !startWal(db.handle)) return failWith(db, sqlite3_errcode(db.handle), "start the WAL");
        db.exec("PRAGMA synchronous=NORMAL");
    }
    code = sqlite3_prepare_v2(db.handle, "DELETE FROM store WHERE key = ?1", -1, &db.erase, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_prepare_v2(db.handle, "INSERT INTO store(key, type, value) VALUES (?1, ?2, ?3)", -1,
                                  &db.insert, nullptr);
    }
    if (code != SQLITE_OK) return failWith(db, code, "prepare");
    return result;
}

// What could be read of a damaged file. The table is scanned without the key index, so a
// damaged index loses nothing; the scan stops at a damaged table page, and the index
// then names the keys whose rows lie beyond it, each looked up on its own.
struct Salvage {
    std::map<std::string, UserStore::Entry> entries;
    std::vector<std::string> lost;  // keys the index names whose rows cannot be read
    bool everyRowReached = false;   // the table scan or the index walk went to the end
};

Salvage salvage(const std::string& path) {
    Salvage found;
    Connection db;
    int code = sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READONLY, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close_v2(db.handle);
        db.handle = nullptr;
        code = sqlite3_open_v2(immutableUri(path).c_str(), &db.handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (code != SQLITE_OK) return found;
    // Also makes SQLite read a file shorter than its header says, up to where it ends.
    db.exec("PRAGMA writable_schema=ON");
    // Pages that point back at each other can make a walk all but endless: the salvage
    // stops after far more of SQLite's steps than a real store takes.
    int budget = kSalvageSteps / kStepsPerCheck;
    sqlite3_progress_handler(
        db.handle, kStepsPerCheck, [](void* left) { return --*static_cast<int*>(left) < 0 ? 1 : 0; }, &budget);
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db.handle, "SELECT key, type, value FROM store NOT INDEXED", -1, &rows, nullptr) == SQLITE_OK)
        found.everyRowReached = readRows(rows, found.entries) == SQLITE_DONE;
    sqlite3_finalize(rows);
    if (found.everyRowReached) return found;

    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* lookup = nullptr;
    if (sqlite3_prepare_v2(db.handle, "SELECT key FROM store ORDER BY key", -1, &keys, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db.handle, "SELECT key, type, value FROM store WHERE key = ?1", -1, &lookup, nullptr) ==
            SQLITE_OK) {
        std::string previous;
        bool first = true;
        while ((code = sqlite3_step(keys)) == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(keys, 0));
            const std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(keys, 0)));
            // A damaged file can make SQLite read its schema again and start the walk over.
            if (!first && key <= previous) break;
            first = false;
            previous = key;
            if (found.entries.count(key)) continue;
            sqlite3_reset(lookup);
            sqlite3_bind_text(lookup, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            std::map<std::string, UserStore::Entry> one;
            const int step = readRows(lookup, one);
            if (step == SQLITE_DONE && !one.empty()) found.entries.insert(one.begin(), one.end());
            else if (step != SQLITE_DONE) found.lost.push_back(key);
        }
        found.everyRowReached = code == SQLITE_DONE;
    }
    sqlite3_finalize(keys);
    sqlite3_finalize(lookup);
    return found;
}

// What the salvage could not bring over, for the log line.
std::string lossReport(const Salvage& found) {
    constexpr size_t kNamed = 40;
    std::string report;
    for (size_t i = 0; i < found.lost.size() && i < kNamed; ++i) report += (i == 0 ? "; lost " : ", ") + found.lost[i];
    if (found.lost.size() > kNamed) report += " and " + std::to_string(found.lost.size() - kNamed) + " more";
    if (!found.everyRowReached) report += "; rows past the damage may be lost";
    return report;
}

// Moved-aside copies beside path, newest first: "<path>.damaged-<stamp>[-<n>]".
std::vector<std::string> damagedCopies(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".damaged-";
    struct Copy {
        std::string stamp;
        long n;
        std::string name;
    };
    std::vector<Copy> copies;
    std::error_code failed;
    std::filesystem::directory_iterator entries(folder, failed);
    for (; !failed && entries != std::filesystem::directory_iterator(); entries.increment(failed)) {
        const std::string name = entries->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        // "YYYYmmdd-HHMMSS" then nothing or "-<n>"; companions end in one of kCompanions.
        if (rest.size() < 15) continue;
        const std::string tail = rest.substr(15);
        char* end = nullptr;
        long n = tail.empty() ? 1 : (tail[0] == '-' ? std::strtol(tail.c_str() + 1, &end, 10) : 0);
        if (!tail.empty() && (n <= 0 || *end != '\0')) continue;
        copies.push_back({rest.substr(0, 15), n, folder + "/" + name});
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.n > b.n;
    });
    std::vector<std::string> names;
    for (const Copy& copy : copies) names.push_back(copy.name);
    return names;
}

// A new name for a damaged file: stamped with the time, numbered after any copy of the
// same second (pruned ones included, so the newest always sorts first).
std::string damagedName(const std::string& path) {
    time_t seconds = std::time(nullptr);
    tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".damaged-" + stamp;
    long next = pathExists(base) || pathExists(base + "-wal") ? 2 : 1;
    for (const std::string& copy : damagedCopies(path)) {
        if (copy.compare(0, base.size(), base) != 0 || copy.size() <= base.size() + 1) continue;
        next = std::max(next, std::strtol(copy.c_str() + base.size() + 1, nullptr, 10) + 1);
    }
    std::string name = next == 1 ? base : base + "-" + std::to_string(next);
    // Never replace an earlier damaged copy.
    while (pathExists(name) || pathExists(name + "-wal")) name = base + "-" + std::to_string(++next);
    return name;
}

// Only the newest few copies are kept: a save damaged at every start must not fill the disk.
void pruneDamagedCopies(const std::string& path) {
    const std::vector<std::string> copies = damagedCopies(path);
    for (size_t i = kKeptDamagedCopies; i < copies.size(); ++i) {
        std::remove(copies[i].c_str());
        for (const char* suffix : kCompanions) std::remove((copies[i] + suffix).c_str());
    }
}


// As openConnection, closing the connection when it fails. A failed attempt on a full
// disk still leaves an empty -wal and an -shm behind; those it made are removed, so
// the folder is as before and the main file can still be read alone.
Opening openDatabase(const std::string& path, Access access, Connection& db,
                     std::map<std::string, UserStore::Entry>& entries) {
    const bool hadWal = pathExists(path + "-wal"), hadShm = pathExists(path + "-shm");
    Opening opening = openConnection(path, access, db, entries);
    if (opening.outcome == Outcome::Ready) return opening;
    db.close();
    if (!hadShm && pathExists(path + "-shm") && noCommitsBeside(path)) std::remove((path + "-shm").c_str());
    if (!hadWal && pathExists(path + "-wal") && noCommitsBeside(path)) std::remove((path + "-wal").c_str());
    return opening;
}

// The damaged file and its companions get the new name; false when the main file stays.
bool moveAside(const std::string& path, const std::string& target) {
    if (std::rename(path.c_str(), target.c_str()) != 0) return false;
    for (const char* suffix : kCompanions) {
        std::string companion = path + suffix;
        if (pathExists(companion)) std::rename(companion.c_str(), (target + suffix).c_str());
    }
    return true;
}

}  // namespace

UserStore& UserStore::instance() {
    static UserStore store;
    return store;
}

UserStore::~UserStore() {
    // The game's connection goes first, so the syncer's last checkpoint is also the
    // last connection's, which removes the WAL.
    db_.reset();
    syncer_.reset();
}

void UserStore::open() {
    opened_ = true;
    entries_.clear();
    mismatch_logged_.clear();
    file_unread_ = false;
    last_problem_.clear();
    const std::string& folder = FileUtils::instance().writablePath();
    if (folder.empty()) log("store: no writable folder set; using %s in the current folder", kFileName);
    path_ = folder + kFileName;

    db_ = std::make_unique<Database>();
    Opening opening = openDatabase(path_, Access::ReadWrite, *db_, entries_);
    if (opening.outcome == Outcome::Damaged) {
        db_.reset();
        entries_.clear();
        std::string target = damagedName(path_);
        if (!moveAside(path_, target)) {
            log("store: %s is damaged (%s) and could not be moved to %s; keeping changes in memory only",
                path_.c_str(), opening.problem.c_str(), target.c_str());
            file_unread_ = true;
            return;
        }
        Salvage found = salvage(target);
        log("store: %s is damaged (%s); moved it to %s and kept %zu of its entries in a new store%s", path_.c_str(),
            opening.problem.c_str(), target.c_str(), found.entries.size(), lossReport(found).c_str());
        pruneDamagedCopies(path_);
        db_ = std::make_unique<Database>();
        opening = openDatabase(path_, Access::ReadWrite, *db_, entries_);
        // The salvage goes into the new file at once, or with the first flush that can.
        for (auto& [key, entry] : found.entries) {
            entries_[key] = entry;
            entries_[key].dirty = true;
        }
        if (opening.outcome == Outcome::Ready) {
            startSyncer();
            flush();
            return;
        }
        db_.reset();
        noteProblem(opening.problem,
                    "cannot create " + path_ + " (" + opening.problem + "); keeping changes in memory until it can be");
        return;
    }
    if (opening.outcome == Outcome::Ready) {
        startSyncer();
        return;
    }

    // Unwritable (a full disk, a read-only folder, a busy or failing device): the file
    // is the player's progress, so it is read if at all possible and never moved.
    db_.reset();
    entries_.clear();
    if (!pathExists(path_)) {
        noteProblem(opening.problem,
                    "cannot create " + path_ + " (" + opening.problem + "); keeping changes in memory until it can be");
        return;
    }
    Opening reading;
    for (Access access : {Access::ReadOnly, Access::Immutable}) {
        if (access == Access::Immutable && !noCommitsBeside(path_)) break;
        entries_.clear();
        Database reader;
        reading = openDatabase(path_, access, reader, entries_);
        if (reading.outcome == Outcome::Ready) break;
    }
    if (reading.outcome == Outcome::Ready) {
        noteProblem(opening.problem, "cannot write " + path_ + " (" + opening.problem +
                    "); read it, but changes cannot be kept until it can be written (they wait in memory)");
        return;
    }
    // Nothing known of the stored progress: writing this run's state over it would
    // lose it, so the file is left for the next start.
    entries_.clear();
    file_unread_ = true;
    noteProblem(reading.problem,
                "cannot read " + path_ + " (" + reading.problem + "); playing on defaults and leaving the file as it is");
}

void UserStore::noteProblem(const std::string& cause, const std::string& line) {
    if (cause == last_problem_) return;
    last_problem_ = cause;
    log("store: %s", line.c_str());
}

bool UserStore::reconnect() {
    auto db = std::make_unique<Database>();
    std::map<std::string, Entry> stored;
    Opening opening = openDatabase(path_, Access::ReadWrite, *db, stored);
    if (opening.outcome != Outcome::Ready) {
        noteProblem(opening.problem,
                    "flush failed (cannot open " + path_ + ": " + opening.problem + "); changes kept in memory");
        return false;
    }
    // Rows the first reading missed join memory; this run's own changes stay on top.
    for (auto& [key, entry] : stored) {
        auto found = entries_.find(key);
        if (found == entries_.end() || !found->second.dirty) entries_[key] = entry;
    }
    db_ = std::move(db);
    startSyncer();
    return true;
}

void UserStore::startSyncer() {
    if (!syncer_) syncer_ = std::make_unique<StoreSyncer>(path_);
}

void UserStore::syncNow() {
    if (syncer_) syncer_->syncNow();
}

void UserStore::waitForSync() {
    if (syncer_) syncer_->waitForSync();
}

const UserStore::Entry* UserStore::find(const std::string& key, Type type) {
    ensureOpen();
    auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    if (found->second.type != type) {
        if (mismatch_logged_.insert(key).second)
            log("store: \"%s\" holds a %s, read as %s; using the default", key.c_str(), typeName(found->second.type),
                typeName(type));
        return nullptr;
    }
    return &found->second;
}

int UserStore::getInt(const std::string& key, int defaultValue) {
    const Entry* entry = find(key, Type::Int);
    return entry ? entry->number : defaultValue;
}

bool UserStore::getBool(const std::string& key, bool defaultValue) {
    const Entry* entry = find(key, Type::Bool);
    return entry ? entry->number != 0 : defaultValue;
}

std::string UserStore::getString(const std::string& key, const std::string& defaultValue) {
    const Entry* entry = find(key, Type::Text);
    return entry ? entry->text : defaultValue;
}

void UserStore::set(const std::string& key, Type type, int number, const std::string& text) {
    ensureOpen();
    Entry& entry = entries_[key];
    entry.type = type;
    entry.number = number;
    entry.text = text;
    entry.dirty = true;
    mismatch_logged_.erase(key);
}

void UserStore::setInt(const std::string& key, int value) { set(key, Type::Int, value, std::string()); }
void UserStore::setBool(const std::string& key, bool value) { set(key, Type::Bool, value ? 1 : 0, std::string()); }
void UserStore::setString(const std::string& key, const std::string& value) { set(key, Type::Text, 0, value); }

bool UserStore::flush() {
    ensureOpen();
    bool pending = false;
    for (const auto& item : entries_) pending = pending || item.second.dirty;
    if (!pending) return true;
    // The start-up line said so; this run's changes live in memory only.
    if (file_unread_) return false;
    if (!db_ && !reconnect()) return false;
    auto fail = [this](const char* step) {
        const std::string cause = std::string(step) + ": " + db_->error();
        noteProblem(cause, "flush failed (" + cause + "); changes kept for the next flush");
        sqlite3_reset(db_->erase);
        sqlite3_reset(db_->insert);
        if (!sqlite3_get_autocommit(db_->handle)) db_->exec("ROLLBACK");
        // Opened afresh by the next flush: a file that turned read-only under an open
        // connection stays so for that connection.
        db_.reset();
        return false;
    };
    if (!db_->exec("BEGIN IMMEDIATE")) return fail("begin");
    for (const auto& item : entries_) {
        const Entry& entry = item.second;
        if (!entry.dirty) continue;
        const std::string& key = item.first;
        sqlite3_stmt* erase = db_->erase;
        sqlite3_reset(erase);
        sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(erase) != SQLITE_DONE) return fail("write");
        sqlite3_stmt* insert = db_->insert;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, typeName(entry.type), -1, SQLITE_STATIC);
        if (entry.type == Type::Text) {
            sqlite3_bind_text(insert, 3, entry.text.data(), static_cast<int>(entry.text.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_int(insert, 3, entry.number);
        }
        if (sqlite3_step(insert) != SQLITE_DONE) return fail("write");
    }
    sqlite3_reset(db_->erase);
    sqlite3_reset(db_->insert);
    if (!db_->exec("COMMIT")) return fail("commit");
    for (auto& item : entries_) item.second.dirty = false;
    syncer_->syncSoon();
    const std::string syncFailure = syncer_->takeFailure();
    if (!syncFailure.empty() && syncFailure != last_sync_problem_) log("store: %s", syncFailure.c_str());
    last_sync_problem_ = syncFailure;
    if (!last_problem_.empty()) {
        log("store: %s written again", path_.c_str());
        last_problem_.clear();
    }
    return true;
}

const std::map<std::string, UserStore::Entry>& UserStore::entries() {
    ensureOpen();
    return entries_;
}

void UserStore::close() {
    db_.reset();
    syncer_.reset();
    entries_.clear();
    mismatch_logged_.clear();
    file_unread_ = false;
    last_problem_.clear();
    opened_ = false;
}

}  // namespace engine
