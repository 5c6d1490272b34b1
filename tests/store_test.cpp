// The key-value store against real SQLite files in a fresh folder per test.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/user_store.h"
#include "test_env.h"

using engine::UserStore;
using testing_support::LogCapture;
using testing_support::TestEnv;

namespace {

// Tests open, overwrite and copy this path directly, so it must name the same file the store uses
// in the data folder.
std::string storePath(const TestEnv& env) { return env.dataDir() + "/store.db"; }

// Reads in binary mode so the comparisons are byte for byte. A file that cannot be opened comes
// back as an empty string, with no failure raised here.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever is at the path. The string's own length decides how much is written, so NUL
// bytes inside it reach the file too.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The "-wal" and "-shm" companions share the prefix of the file they belong to; skipping them
// makes one damaged store count as one copy. Directory order is unspecified, so callers sort the
// result or first check that it holds a single path.
std::vector<std::string> damagedCopies(const TestEnv& env) {
    std::vector<std::string> found;
    for (const auto& item : std::filesystem::directory_iterator(env.dataDir())) {
        std::string name = item.path().filename().string();
        if (name.rfind("store.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            found.push_back(item.path().string());
    }
    return found;
}

// A connection of our own, as the sqlite3 tool would open the file.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
    // Closing at the end of the scope matters: several tests put a RawDb in its own block so that
    // its connection is gone before the store opens the file.
    ~RawDb() { sqlite3_close(db); }
    int exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    // Gives each column as text, so the integer 120 and the text '120' look alike here; a query
    // has to ask for typeof() to tell them apart. If the statement cannot be prepared it stays
    // null: the expectation fails, the loop is skipped and the result is empty.
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> result;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // SQLite owns this text and may drop it at the next step, so the push below copies
                // it. SQL NULL gives a null pointer, which must not reach std::string.
                const unsigned char* text = sqlite3_column_text(statement, i);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            result.push_back(row);
        }
        sqlite3_finalize(statement);
        return result;
    }
};

}  // namespace

// Reads defaults from an empty store, sets one key of each kind and the edge values, then reads
// them back twice: from memory, and from the file after a flush and a reopen.
TEST(UserStore, ValuesOfEachTypeSurviveAReopen) {
    TestEnv env;
    auto& store = UserStore::instance();
    EXPECT_EQ(store.getInt("kCoinName", 7), 7);
    EXPECT_TRUE(store.getBool("kMusicKey", true));
    EXPECT_EQ(store.getString("kChapter_0", "none"), "none");

    // Quotes, a comment mark and UTF-8 bytes would break SQL pasted together from strings. It
    // serves as both key and value below, so both have to get through unchanged.
    const std::string awkward = "it's \"quoted\"; DROP TABLE store; -- \xE6\x97\xA5\xE6\x9C\xAC";
    store.setInt("kCoinName", -5);
    store.setInt("max", INT_MAX);
    store.setInt("min", INT_MIN);
    store.setBool("kMusicKey", false);
    store.setBool("kEffectKey", true);
    store.setString("kChapter_0", "1_3_0");
    store.setString("empty", "");
    store.setString(awkward, awkward);
    // Visible at once, before any flush.
    EXPECT_EQ(store.getInt("kCoinName", 0), -5);
    EXPECT_FALSE(store.getBool("kMusicKey", true));
    ASSERT_TRUE(store.flush());

    env.reopenStore();
    // From here on each default differs from the stored value, so an entry lost on the way fails
    // the check instead of hiding behind its default.
    EXPECT_EQ(store.getInt("kCoinName", 0), -5);
    EXPECT_EQ(store.getInt("max", 0), INT_MAX);
    EXPECT_EQ(store.getInt("min", 0), INT_MIN);
    EXPECT_FALSE(store.getBool("kMusicKey", true));
    EXPECT_TRUE(store.getBool("kEffectKey", false));
    EXPECT_EQ(store.getString("kChapter_0", ""), "1_3_0");
    EXPECT_EQ(store.getString("empty", "x"), "");
    EXPECT_EQ(store.getString(awkward, ""), awkward);
    // Eight different keys were set above. Freshly loaded entries agree with the file, so none of
    // them may be dirty.
    EXPECT_EQ(store.entries().size(), 8u);
    for (const auto& item : store.entries()) EXPECT_FALSE(item.second.dirty) << item.first;
}

// The second values of "a" and "b", and the whole of "c", exist only in memory when the store is
// reopened. The reopen must drop them, not save them, and bring back 1 and "first".
TEST(UserStore, CloseForgetsUnflushedWritesAndKeepsFlushedOnes) {
    TestEnv env;
    auto& store = UserStore::instance();
    store.setInt("a", 1);
    store.setString("b", "first");
    ASSERT_TRUE(store.flush());
    store.setInt("a", 2);
    store.setString("b", "second");
    store.setBool("c", true);
    EXPECT_TRUE(store.entries().at("a").dirty);

    env.reopenStore();
    EXPECT_EQ(store.getInt("a", 0), 1);
    EXPECT_EQ(store.getString("b", ""), "first");
    EXPECT_FALSE(store.getBool("c", false));
    // The read of "c" just above returned its default; that must not have created an entry.
    EXPECT_EQ(store.entries().count("c"), 0u);
}

// Three reads of the wrong type share one log line, so a value read in a loop does not flood the
// log.
TEST(UserStore, ReadingAKeyAsAnotherTypeGivesTheDefaultAndLogsOnce) {
    TestEnv env;
    auto& store = UserStore::instance();
    store.setInt("kCoinName", 3);
    LogCapture log;
    EXPECT_TRUE(store.getBool("kCoinName", true));
    EXPECT_EQ(store.getString("kCoinName", "d"), "d");
    EXPECT_FALSE(store.getBool("kCoinName", false));
    EXPECT_EQ(log.count("kCoinName"), 1);
    // The mismatched reads must leave the stored integer alone.
    EXPECT_EQ(store.getInt("kCoinName", 0), 3);
    // A new type replaces the old one.
    store.setBool("kCoinName", true);
    EXPECT_TRUE(store.getBool("kCoinName", false));
    // The integer 3 is gone once the bool is stored, so reading an int now falls back to 9.
    EXPECT_EQ(store.getInt("kCoinName", 9), 9);
}

// Writes through the store, inspects and edits the file through SQLite alone, then lets the store
// load the edited rows.
TEST(UserStore, FileIsOnePlainTableThatToolsCanReadAndRepair) {
    TestEnv env;
    auto& store = UserStore::instance();
    store.setInt("kCoinName", 120);
    store.setBool("kMusicKey", false);
    store.setString("kChapter_0", "1_0_0");
    ASSERT_TRUE(store.flush());
    store.close();

    {
        RawDb raw(storePath(env));
        // The primary key on a text column also makes an automatic index, which sqlite_master
        // lists with another type; the filter leaves just the table.
        auto schema = raw.rows("SELECT sql FROM sqlite_master WHERE type = 'table'");
        ASSERT_EQ(schema.size(), 1u);
        // SQLite keeps the text of the CREATE statement, so even a change of spacing in the
        // store's SQL shows up here.
        EXPECT_EQ(schema[0][0],
                  "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
                  "('int','bool','text')), value NOT NULL)");
        // typeof() shows how each value is really stored: a bool is the integer 0 or 1, not a
        // word.
        auto rows = raw.rows("SELECT key, type, value, typeof(value) FROM store ORDER BY key");
        std::vector<std::vector<std::string>> expected = {
            {"kChapter_0", "text", "1_0_0", "text"},
            {"kCoinName", "int", "120", "integer"},
            {"kMusicKey", "bool", "0", "integer"},
        };
        EXPECT_EQ(rows, expected);
        // The CHECK on the type column turns away type names other than the three.
        EXPECT_NE(raw.exec("INSERT INTO store VALUES ('kX', 'float', 1.5)"), SQLITE_OK);
        // Repairs made with the tool: a good row, and a row whose value does not fit its type.
        EXPECT_EQ(raw.exec("INSERT INTO store VALUES ('kRepaired', 'int', 42)"), SQLITE_OK);
        // Accepted, because the CHECK looks at the type column alone and the value column has no
        // declared type. For the same reason '500' below stays text and is not converted by
        // SQLite.
        EXPECT_EQ(raw.exec("INSERT INTO store VALUES ('kBad', 'int', 'lots')"), SQLITE_OK);
        // What "UPDATE store SET value = '500'" leaves: integer text, to be read as the integer.
        EXPECT_EQ(raw.exec("INSERT INTO store VALUES ('kTyped', 'int', '500'), ('kNegative', 'int', '-3'), "
                           "('kFlag', 'bool', '1'), ('kHuge', 'int', '99999999999'), ('kSpaced', 'int', ' 5')"),
                  SQLITE_OK);
    }

    LogCapture log;
    // No explicit open is needed after close(): this first read loads the file again, with the
    // rows added above.
    EXPECT_EQ(store.getInt("kRepaired", 0), 42);
    EXPECT_EQ(store.getInt("kBad", -1), -1);
    EXPECT_EQ(log.count("kBad"), 1);
    EXPECT_EQ(store.getInt("kTyped", 0), 500);
    EXPECT_EQ(store.getInt("kNegative", 0), -3);
    EXPECT_TRUE(store.getBool("kFlag", false));
    EXPECT_EQ(store.getInt("kHuge", -1), -1) << "beyond int";
    // Text counts as an integer only when the whole of it is one; a leading space is enough to get
    // the default.
    EXPECT_EQ(store.getInt("kSpaced", -1), -1);
    EXPECT_EQ(store.getInt("kCoinName", 0), 120);
    // Single rows that do not fit are no reason to treat the whole file as damaged.
    EXPECT_TRUE(damagedCopies(env).empty());
    // The odd row stays in the file for whoever repairs it.
    store.close();
    RawDb raw(storePath(env));
    EXPECT_EQ(raw.rows("SELECT value FROM store WHERE key = 'kBad'").size(), 1u);
}

// The three columns without the primary key (a table remade by hand) are our own shape:
// read, not moved aside; the last row of a repeated key wins and a write leaves one row.
TEST(UserStore, TableWithoutThePrimaryKeyIsStillOurs) {
    TestEnv env;
    {
        RawDb raw(storePath(env));
        // With no primary key SQLite accepts the two kCoinName rows inserted next.
        ASSERT_EQ(raw.exec("CREATE TABLE store(key TEXT, type TEXT, value)"), SQLITE_OK);
        ASSERT_EQ(raw.exec("INSERT INTO store VALUES ('kCoinName', 'int', 5), ('kCoinName', 'int', 7), "
                           "('kChapter_0', 'text', '1_3_0')"),
                  SQLITE_OK);
    }
    LogCapture log;
    auto& store = UserStore::instance();
    EXPECT_EQ(store.getInt("kCoinName", 0), 7);
    EXPECT_EQ(store.getString("kChapter_0", ""), "1_3_0");
    EXPECT_TRUE(damagedCopies(env).empty());
    // Such a table is not even worth a log line.
    EXPECT_TRUE(log.lines().empty());

    store.setInt("kCoinName", 9);
    ASSERT_TRUE(store.flush());
    store.close();
    RawDb raw(storePath(env));
    auto rows = raw.rows("SELECT value FROM store WHERE key = 'kCoinName'");
    // Both old rows, 5 and 7, must have made way for the new one; an insert beside them would give
    // three rows here.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "9");
}

// Runs each kind of unusable file through the same steps: the store opens empty, the old file
// survives unchanged under a new name, and the replacement store works across a reopen.
TEST(UserStore, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        // Called with a path in a fresh folder; it must leave there a file the store cannot use.
        std::function<void(const std::string& path)> damage;
    };
    // The length 17 is the 14 characters of "not a database" plus the three bytes that follow.
    // Without it the string would end at the NUL.
    const std::vector<Case> cases = {
        {"garbage bytes", [](const std::string& path) { writeBytes(path, std::string("not a database\0\x01\x02", 17) + std::string(5000, 'z')); }},
        {"other schema",
         [](const std::string& path) {
             // The connection closes when the lambda returns, so the file is complete before its
             // bytes are read for the later comparison.
             RawDb raw(path);
             raw.exec("CREATE TABLE store(name TEXT, amount INTEGER)");
             raw.exec("INSERT INTO store VALUES ('coins', 5)");
         }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        TestEnv env;
        item.damage(storePath(env));
        // Taken before the store first touches the file, as the reference for the moved copy.
        const std::string original = readBytes(storePath(env));

        LogCapture log;
        auto& store = UserStore::instance();
        EXPECT_TRUE(store.entries().empty());
        auto copies = damagedCopies(env);
        ASSERT_EQ(copies.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing kilobytes of binary data.
        EXPECT_TRUE(readBytes(copies[0]) == original) << "the moved file was changed";
        std::string copyName = std::filesystem::path(copies[0]).filename().string();
        EXPECT_EQ(log.count("damaged"), 1);
        EXPECT_EQ(log.count("kept 0 of its entries"), 1);
        // The log must name both the copy and the original path, so that the data can be found
        // again.
        EXPECT_EQ(log.count(copyName), 1);
        EXPECT_EQ(log.count(storePath(env)), 1);

        store.setInt("kCoinName", 9);
        ASSERT_TRUE(store.flush());
        env.reopenStore();
        EXPECT_EQ(store.getInt("kCoinName", 0), 9);
        // The reopen met a good file, so no second copy may have appeared.
        EXPECT_EQ(damagedCopies(env).size(), 1u);
    }
}

// The damaged files of fuzz/corpus/raw_store_files, each 61 rows ("key00".."key59" and
// "kCoinName") in 1 KiB pages: what can be read comes over into a fresh store, what
// cannot is named in the one log line.
TEST(UserStore, DamagedFileIsSalvagedIntoAFreshStore) {
    struct Case {
        const char* file;
        size_t kept;          // entries brought over
        const char* report;   // in the log line
    };
    // Of 61 entries the three files lose 0, 17 and 19. The last two reports end in a comma because
    // only the start of the list of lost keys is checked.
    const Case cases[] = {
        {"index-page-damaged.db", 61, "kept 61 of its entries in a new store"},
        {"one-table-page-damaged.db", 44, "; lost key17, key18,"},
        {"cut-short.db", 42, "; lost kCoinName, key34, key35,"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.file);
        TestEnv env;
        const std::string source = TestEnv::sourceDir() + "/fuzz/corpus/raw_store_files/" + item.file;
        const std::string original = readBytes(source);
        // The store moves and replaces its file, so it gets a copy and the corpus file stays as it
        // is.
        writeBytes(storePath(env), original);

        LogCapture log;
        auto& store = UserStore::instance();
        EXPECT_EQ(store.entries().size(), item.kept);
        // An ASSERT, because the message of the next check reads the first log line, which must
        // exist.
        ASSERT_EQ(log.count("damaged"), 1);
        EXPECT_EQ(log.count(item.report), 1) << log.lines()[0];
        auto copies = damagedCopies(env);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(readBytes(copies[0]) == original) << "the moved file was changed";
        for (const auto& [key, entry] : store.entries()) {
            EXPECT_FALSE(entry.dirty) << key << " was written to the new file at once";
            // The number is parsed, so leading zeros go: "key05" gives 5, and its text is forty
            // v's followed by "5".
            if (key == "kCoinName") EXPECT_EQ(entry.number, 500);
            else EXPECT_EQ(entry.text, std::string(40, 'v') + std::to_string(std::stoi(key.substr(3))));
        }
        // Now the entries can come only from the new file. If the salvage had stayed in memory,
        // this count would fall short.
        env.reopenStore();
        EXPECT_EQ(store.entries().size(), item.kept) << "the new file holds the salvage";
        EXPECT_EQ(damagedCopies(env).size(), 1u);
    }
}

// A save damaged at every start keeps only the newest few copies.
TEST(UserStore, OnlyTheNewestThreeDamagedCopiesAreKept) {
    TestEnv env;
    std::vector<std::string> made;
    // Each pass plants another unusable file with a "-wal" companion and lets the store open it.
    for (int start = 0; start < 5; ++start) {
        writeBytes(storePath(env), std::string("not a database, start ") + std::to_string(start) + std::string(600, 'z'));
        writeBytes(storePath(env) + "-wal", "a companion");
        // The store is still open from the pass before; the reopen makes the entries() call below
        // look at the file just written.
        env.reopenStore();
        (void)UserStore::instance().entries();
        // Collects the copies in the order they appear. Old ones are deleted along the way and the
        // directory gives no order, so a listing at the end could not show which came first.
        for (const std::string& copy : damagedCopies(env))
            if (std::find(made.begin(), made.end(), copy) == made.end()) made.push_back(copy);
    }
    // Five starts in quick succession must give five different names; a reused name would
    // overwrite an earlier copy or go uncounted here.
    ASSERT_EQ(made.size(), 5u);
    std::vector<std::string> left = damagedCopies(env);
    std::sort(left.begin(), left.end());
    // With five starts, these are the copies of starts 2, 3 and 4; those of starts 0 and 1 must be
    // gone.
    std::vector<std::string> newest(made.end() - 3, made.end());
    std::sort(newest.begin(), newest.end());
    EXPECT_EQ(left, newest);
    for (const std::string& gone : {made[0], made[1]})
        EXPECT_FALSE(std::filesystem::exists(gone + "-wal")) << "its companion goes with it";
}

// A first flush puts 1 in the file, so the final read can tell the retried value 2 from the old
// one.
TEST(UserStore, FailedFlushKeepsTheEntriesDirtyForTheNextOne) {
    TestEnv env;
    auto& store = UserStore::instance();
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    store.setInt("a", 2);

    RawDb other(storePath(env));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything, so the store's
    // flush cannot write until the ROLLBACK.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the file
    {
        LogCapture log;
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(log.count("flush failed"), 1);
    }
    // The dirty flag is what carries the value 2 over to the next flush; clearing it on failure
    // would lose the write silently.
    EXPECT_TRUE(store.entries().at("a").dirty);
    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);

    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.entries().at("a").dirty);
    env.reopenStore();
    EXPECT_EQ(store.getInt("a", 0), 2);
}

namespace {

// Large enough that one flush spans several database pages.
std::string payload(int seq) {
    // The text depends on the sequence number alone, so the parent can rebuild it and compare. For
    // 12 it is "v12;" 1500 times, exactly 6000 characters.
    std::string text;
    while (text.size() < 6000) text += "v" + std::to_string(seq) + ";";
    return text;
}

// Failure leaves through _exit, so the forked child does not run the exit handlers it inherited
// from the test process.
void mark(int fd, const std::string& line) {
    // One write per line, so a line is either whole in the pipe or absent.
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
}

// The child: sets several keys to one sequence number, flushes, reports, and again.
[[noreturn]] void runWriter(int fd) {
    auto& store = UserStore::instance();
    // Sent before the first read, which is what opens the file, so a kill on "O" can land in the
    // middle of opening.
    mark(fd, "O\n");
    // Carries on from the number the last round left, so the sequence grows over the rounds.
    int seq = store.getInt("seq", 0);
    // Far more flushes than the parent waits for; the loop is meant to end by SIGKILL.
    for (int i = 0; i < 100000; ++i) {
        ++seq;
        for (int k = 0; k < 5; ++k) store.setInt("k" + std::to_string(k), seq);
        store.setBool("odd", seq % 2 == 1);
        store.setString("text", payload(seq));
        store.setInt("seq", seq);
        // "S" says the keys are set but not yet flushed; a kill on it lands before or during the
        // flush.
        mark(fd, "S\n");
        if (!store.flush()) {
            mark(fd, "X\n");
            _exit(3);
        }
        // Sent only after flush() returned true, so each number the parent reads is one the file
        // must hold.
        mark(fd, "F " + std::to_string(seq) + "\n");
    }
    _exit(0);
}

// Cuts the pipe's byte stream into lines. One read may bring several lines, and the surplus waits
// in buffer_, so one reader has to serve the pipe from start to end. A last piece without a
// newline is dropped.
class MarkerReader {
public:
    explicit MarkerReader(int fd) : fd_(fd) {}
    // False at the end of the pipe.
    bool next(std::string& line) {
        for (;;) {
            size_t newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return true;
            }
            char chunk[256];
            ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

}  // namespace

// Each round forks a writer, kills it at a chosen point, then opens the same file here and checks
// that it holds one complete flush, no older than the last one reported.
TEST(UserStore, WriterKilledAtAnyPointLosesNoCompletedFlush) {
    TestEnv env;
    auto& store = UserStore::instance();
    const int kRounds = 40;
    int stored = 0;  // the sequence number the store held after the previous round
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        store.close();  // the child opens its own connection
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // Does not return, so the child cannot run on into the rest of the test.
            runWriter(fds[1]);
        }
        // As long as this process held a write end, the reader would wait for more input instead
        // of seeing the end of the pipe.
        close(fds[1]);

        // Kill points: while opening (recovering the previous kill), right after the
        // keys were set (inside or just before the flush: every other round), or right
        // after a flush.
        const int stages[] = {0, 1, 2, 1};
        const int stage = stages[round % 4];
        // Gives 0, 2, 4, 1, 3 and repeats every 5 rounds while the stages repeat every 4, so 40
        // rounds meet each of the 20 pairings twice.
        const int flushesFirst = (round * 7) % 5;
        int confirmed = stored;
        int flushes = 0;
        bool killed = false;
        MarkerReader reader(fds[0]);
        std::string line;
        while (!killed && reader.next(line)) {
            if (line[0] == 'F') {
                confirmed = std::stoi(line.substr(2));
                ++flushes;
            }
            ASSERT_NE(line, "X") << "the child's flush failed";
            // Round 1 has stage 1 and count 2: it kills on the first "S" after two flushes. Round
            // 2 has stage 2 and count 4: it kills on the fifth "F".
            if ((stage == 0 && line == "O") || (stage == 1 && line == "S" && flushes >= flushesFirst) ||
                (stage == 2 && line[0] == 'F' && flushes > flushesFirst)) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        int status = 0;
        // Once the child is reaped it can write no more, so the reading loop below is sure to
        // reach the end of the pipe.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(killed) << "the child ended on its own";
        ASSERT_TRUE(WIFSIGNALED(status));
        // Flushes reported before the kill landed still count.
        while (reader.next(line)) {
            if (line[0] == 'F') confirmed = std::stoi(line.substr(2));
        }
        close(fds[0]);

        LogCapture log;
        // This read opens the file the killed child left and has to recover it quietly: no copy
        // moved aside, no log line about the store.
        int seq = store.getInt("seq", 0);
        EXPECT_TRUE(damagedCopies(env).empty());
        EXPECT_EQ(log.count("store"), 0);
        // The flush after the last report may or may not have committed, but wholly.
        ASSERT_TRUE(seq == confirmed || seq == confirmed + 1) << "seq " << seq << ", confirmed " << confirmed;
        // The number is still 0 if no flush has completed yet, as after round 0, which kills on
        // "O"; then there are no keys to compare.
        if (seq > 0) {
            // All keys of a flush carry the same number, so a mix of two flushes shows here. The
            // defaults are wrong on purpose, so a missing key fails too.
            for (int k = 0; k < 5; ++k) EXPECT_EQ(store.getInt("k" + std::to_string(k), -1), seq);
            EXPECT_EQ(store.getBool("odd", seq % 2 == 0), seq % 2 == 1);
            EXPECT_EQ(store.getString("text", ""), payload(seq));
        }
        // Taken from the file, not from the reports, because a flush may have committed without
        // its "F" being sent.
        stored = seq;
    }
    // Guards against rounds that pass without storing anything. The kill points alone demand at
    // least 70 flushes over the 40 rounds: 40 from stage 1 and 30 from stage 2.
    EXPECT_GT(stored, kRounds / 2);
}
