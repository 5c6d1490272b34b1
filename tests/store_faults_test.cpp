// The store when the file system fails under it: SQLite's own file layer with faults
// put in between (the tests run as root, where permission bits would not stop writes).
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/file_utils.h"
#include "engine/user_store.h"
#include "test_env.h"

using engine::UserStore;
using testing_support::LogCapture;
using testing_support::TestEnv;

namespace {

enum class Fault { None, ReadOnlyFiles, DiskFull, ReadError };

Fault g_fault = Fault::None;
// Syncs asked of the file layer, by the thread that runs the test and by any other.
std::thread::id g_test_thread = std::this_thread::get_id();
std::atomic<int> g_test_thread_syncs{0};
std::atomic<int> g_other_syncs{0};

struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
    int flags;
};

sqlite3_vfs* realVfs() { return static_cast<sqlite3_vfs*>(sqlite3_vfs_find("unix")); }
sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->real; }
bool isMainDb(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->flags & SQLITE_OPEN_MAIN_DB; }

int faultClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int faultRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    if (g_fault == Fault::ReadError && isMainDb(f)) return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), out, amount, offset);
}
int faultWrite(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
    if (g_fault == Fault::DiskFull) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), in, amount, offset);
}
int faultTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int faultSync(sqlite3_file* f, int flags) {
    ++(std::this_thread::get_id() == g_test_thread ? g_test_thread_syncs : g_other_syncs);
    return real(f)->pMethods->xSync(real(f), flags);
}
int faultFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int faultLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int faultUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int faultCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int faultFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int faultSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int faultDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int faultShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int faultShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void faultShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int faultShmUnmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
int faultFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int faultUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

const sqlite3_io_methods kFaultMethods = {
    3,          faultClose,     faultRead,  faultWrite,     faultTruncate,   faultSync,  faultFileSize,
    faultLock,  faultUnlock,    faultCheckReserved, faultFileControl, faultSectorSize, faultDevice,
    faultShmMap, faultShmLock,  faultShmBarrier, faultShmUnmap, faultFetch, faultUnfetch,
};

int faultOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<FaultFile*>(file);
    wrapper->base.pMethods = nullptr;
    // As the file layer answers on a read-only file system: what exists opens read-only,
    // nothing can be created.
    if (g_fault == Fault::ReadOnlyFiles && (flags & SQLITE_OPEN_READWRITE)) {
        int exists = 0;
        if (!name || realVfs()->xAccess(realVfs(), name, SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists)
            return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    wrapper->flags = flags;
    int code = realVfs()->xOpen(realVfs(), name, wrapper->real, flags, outFlags);
    if (code == SQLITE_OK) wrapper->base.pMethods = &kFaultMethods;
    return code;
}
int faultDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (g_fault == Fault::ReadOnlyFiles) return SQLITE_IOERR_DELETE;
    return realVfs()->xDelete(realVfs(), name, syncDir);
}
int faultAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs()->xAccess(realVfs(), name, flags, out);
}
int faultFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs()->xFullPathname(realVfs(), name, size, out);
}

// Made the default file layer while it lives; faults are switched with set().
class FaultInjection {
public:
    FaultInjection() {
        vfs_ = *realVfs();
        vfs_.zName = "fault";
        vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + realVfs()->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = faultOpen;
        vfs_.xDelete = faultDelete;
        vfs_.xAccess = faultAccess;
        vfs_.xFullPathname = faultFullPathname;
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    ~FaultInjection() {
        UserStore::instance().close();
        g_fault = Fault::None;
        sqlite3_vfs_unregister(&vfs_);
    }
    void set(Fault fault) { g_fault = fault; }

private:
    sqlite3_vfs vfs_{};
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool anyDamagedCopy(const TestEnv& env) {
    for (const auto& item : std::filesystem::directory_iterator(env.dataDir()))
        if (item.path().filename().string().find("damaged") != std::string::npos) return true;
    return false;
}

void storeCoins(TestEnv& env, int coins) {
    UserStore::instance().setInt("kCoinName", coins);
    ASSERT_TRUE(UserStore::instance().flush());
    env.reopenStore();
}

}  // namespace

// Unwritable files (a read-only folder or file system) and a full disk: the player's
// progress is read, the game's changes wait in memory, each flush retries, the cause
// is logged once, and the file is written as soon as it can be.
TEST(StoreFaults, AnUnwritableStoreKeepsItsDataAndIsWrittenOnceItCanBe) {
    struct Case {
        const char* name;
        Fault fault;
        bool existingStore;
        int readAtStart;
    } cases[] = {
        {"read-only files, existing progress", Fault::ReadOnlyFiles, true, 500},
        {"read-only files, new player", Fault::ReadOnlyFiles, false, 0},
        {"full disk, existing progress", Fault::DiskFull, true, 500},
        {"full disk, new player", Fault::DiskFull, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnv env;
        FaultInjection injection;
        if (c.existingStore) storeCoins(env, 500);

        injection.set(c.fault);
        auto& store = UserStore::instance();
        LogCapture log;
        EXPECT_EQ(store.getInt("kCoinName", 0), c.readAtStart);
        store.setInt("kCoinName", 650);
        EXPECT_FALSE(store.flush());
        store.setBool("kMusicKey", false);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(log.lines().size(), 1u) << "one line per cause";
        EXPECT_EQ(store.getInt("kCoinName", 0), 650);
        EXPECT_FALSE(anyDamagedCopy(env));

        injection.set(Fault::None);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(log.count("written again"), 1);
        env.reopenStore();
        EXPECT_EQ(store.getInt("kCoinName", 0), 650);
        EXPECT_FALSE(store.getBool("kMusicKey", true));
    }
}

// The game thread never waits for the disk: its flushes only write the WAL, and the
// store's helper syncs them (checkpointed into the file) a moment later or when asked,
// as on going to the background. A new player's first start included, and a store
// closed before the helper's first checkpoint (its last one is the helper's too).
TEST(StoreFaults, FlushesNeverSyncOnTheGameThreadTheHelperDoes) {
    for (bool newPlayer : {true, false})
    for (bool closedAtOnce : {false, true}) {
        SCOPED_TRACE(std::string(newPlayer ? "new player" : "existing save") + (closedAtOnce ? ", closed at once" : ""));
        TestEnv env;
        FaultInjection injection;
        if (!newPlayer) storeCoins(env, 1);
        UserStore::instance().waitForSync();
        g_test_thread = std::this_thread::get_id();
        g_test_thread_syncs = 0;
        g_other_syncs = 0;
        auto& store = UserStore::instance();
        for (int level = 0; level < 30; ++level) {
            store.setInt("kCoinName", level);
            store.setString("kChapter_0", std::to_string(level) + "_3");
            ASSERT_TRUE(store.flush());
        }
        EXPECT_EQ(g_test_thread_syncs, 0);
        if (closedAtOnce) env.reopenStore();
        else store.waitForSync();
        EXPECT_EQ(g_test_thread_syncs, 0);
        EXPECT_GT(g_other_syncs, 0) << "the helper synced the flushes";
        env.reopenStore();
        EXPECT_EQ(store.getInt("kCoinName", -1), 29);
    }
}

// A file that cannot even be read: this run plays on defaults and must not write its
// state over the player's real progress; the next start finds it intact.
TEST(StoreFaults, AnUnreadableStoreIsLeftAsItIsForTheNextStart) {
    TestEnv env;
    FaultInjection injection;
    storeCoins(env, 500);
    const std::string path = env.dataDir() + "/store.db";
    const std::string before = readBytes(path);

    injection.set(Fault::ReadError);
    auto& store = UserStore::instance();
    LogCapture log;
    EXPECT_EQ(store.getInt("kCoinName", 0), 0);
    EXPECT_EQ(log.count("cannot read"), 1);
    store.setInt("kCoinName", 20);
    EXPECT_FALSE(store.flush());
    injection.set(Fault::None);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInt("kCoinName", 0), 20) << "the run goes on in memory";
    EXPECT_EQ(readBytes(path), before);
    EXPECT_FALSE(anyDamagedCopy(env));

    env.reopenStore();
    EXPECT_EQ(store.getInt("kCoinName", 0), 500);
}

namespace {

// In a child process with a mount namespace of its own (the namespace goes with it):
// a tmpfs of size bytes at folder. False when this machine does not allow one.
bool mountTinyFolder(const std::string& folder, size_t size) {
    if (unshare(CLONE_NEWNS) != 0) {
        // Unprivileged: a user namespace in which this user is root.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const std::string options = "size=" + std::to_string(size);
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Fills the folder's free space with one file.
void fillUp(const std::string& folder) {
    const std::string chunk(4096, 'f');
    FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
    if (!filler) return;
    while (std::fwrite(chunk.data(), 1, chunk.size(), filler) == chunk.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
}

}  // namespace

// A real full disk: a tiny tmpfs holding a healthy save and nothing free. Opening the
// save for writing fails there, after SQLite made an empty -wal and -shm; the save is
// read all the same, one line says changes cannot be kept, and nothing is moved.
TEST(StoreFaults, ASaveOnAFullDiskIsReadAndTheFolderLeftAsItWas) {
    TestEnv env;
    storeCoins(env, 500);
    const std::string save = readBytes(env.dataDir() + "/store.db");
    ASSERT_FALSE(save.empty());
    const std::string folder = testing_support::makeTempDir("tumblefold-full-");

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        auto say = [&](const std::string& text) {
            (void)!write(report[1], text.data(), text.size());
            _exit(0);
        };
        if (!mountTinyFolder(folder, 64 * 1024)) say("skip");
        std::ofstream(folder + "/store.db", std::ios::binary) << save;
        fillUp(folder);
        engine::FileUtils::instance().setWritablePath(folder);
        LogCapture log;
        auto& store = UserStore::instance();
        store.close();
        std::string problems;
        if (store.getInt("kCoinName", 0) != 500) problems += "the save was not read; ";
        store.setInt("kCoinName", 650);
        if (store.flush()) problems += "a flush on a full disk reported success; ";
        if (store.getInt("kCoinName", 0) != 650) problems += "the change is not kept in memory; ";
        if (log.lines().size() != 1 || log.count("changes cannot be kept") != 1)
            problems += "not one line saying changes cannot be kept: " + std::to_string(log.lines().size()) + "; ";
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            const std::string name = item.path().filename().string();
            if (name != "store.db" && name != "filler") problems += "left " + name + "; ";
        }
        if (readBytes(folder + "/store.db") != save) problems += "the save was changed; ";
        store.close();
        say(problems.empty() ? "ok" : problems);
    }
    close(report[1]);
    std::string answer;
    char chunk[512];
    for (ssize_t got; (got = read(report[0], chunk, sizeof chunk)) > 0;) answer.append(chunk, size_t(got));
    close(report[0]);
    waitpid(child, nullptr, 0);
    testing_support::removeTree(folder);
    if (answer == "skip") GTEST_SKIP() << "no mount namespace for a tiny folder on this machine";
    EXPECT_EQ(answer, "ok");
}
