#include "store_syncer.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace engine {

namespace {
// Commits close together (a won level writes three times) share one checkpoint.
constexpr auto kGatherCommits = std::chrono::milliseconds(400);
constexpr int kBusyTimeoutMs = 2000;
}  // namespace

bool startWal(sqlite3* db) {
    sqlite3_stmt* read = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW)
        version = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    const std::string write = "PRAGMA user_version=" + std::to_string(version);
    return sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

StoreSyncer::StoreSyncer(std::string path) : path_(std::move(path)), owner_pid_(long(::getpid())) {
    worker_ = std::thread([this] { run(); });
}

StoreSyncer::~StoreSyncer() {
    // A forked child has no helper of its own.
    if (long(::getpid()) != owner_pid_) {
        worker_.detach();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        ++asked_;
    }
    changed_.notify_all();
    worker_.join();
}

void StoreSyncer::syncSoon() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++asked_;
    }
    changed_.notify_all();
}

void StoreSyncer::syncNow() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++asked_;
        urgent_ = true;
    }
    changed_.notify_all();
}

void StoreSyncer::waitForSync() {
    std::unique_lock<std::mutex> lock(mutex_);
    const unsigned long wanted = ++asked_;
    urgent_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return done_ >= wanted; });
}

unsigned long StoreSyncer::checkpoints() {
    std::lock_guard<std::mutex> lock(mutex_);
    return checkpoints_;
}

std::string StoreSyncer::takeFailure() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string failure;
    failure.swap(failure_);
    return failure;
}

void StoreSyncer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return asked_ > done_ || stopping_; });
        if (!urgent_ && !stopping_) changed_.wait_for(lock, kGatherCommits, [this] { return urgent_ || stopping_; });
        const unsigned long covered = asked_;
        urgent_ = false;
        const bool last = stopping_;
        lock.unlock();
        checkpoint(last);
        lock.lock();
        done_ = covered;
        changed_.notify_all();
        if (stopping_ && asked_ == done_) break;
    }
    lock.unlock();
    // The last connection to close also removes the WAL, its commits being in the file.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void StoreSyncer::checkpoint(bool last) {
    std::string problem;
    if (!db_) {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            problem = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close_v2(db_);
            db_ = nullptr;
        } else {
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            // A first read makes the connection see the file is in WAL mode; until then a
            // checkpoint finds no WAL to copy.
            sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
    }
    // PASSIVE never blocks the game's next commit. Once everything is copied, the next
    // commit would start the WAL afresh, with a sync: this helper starts it instead
    // (unless no commit comes after the last checkpoint).
    int frames = 0, copied = 0;
    if (db_ && sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) != SQLITE_OK)
        problem = sqlite3_errmsg(db_);
    else if (db_ && !last && frames == copied && !startWal(db_))
        problem = sqlite3_errmsg(db_);
    std::lock_guard<std::mutex> lock(mutex_);
    if (problem.empty()) ++checkpoints_;
    else failure_ = "checkpoint of " + path_ + " failed: " + problem;
}

}  // namespace engine
