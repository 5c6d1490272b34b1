/*
 * A call made on the adopted thread runs at once inside run. From another thread it goes into one
 * deque guarded by a mutex, and runQueued later takes the whole deque and runs it. The thread id
 * and the adopted flag are atomics, so isCurrent needs no lock.
 */
#include "gl_thread.h"

#include <pthread.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/log.h"

namespace glthread {

namespace {

// A shell that stops rendering (the app in the background) while another thread keeps
// calling must not grow the queue without end.
constexpr size_t kQueueLimit = 4096;

struct Queued {
    const char* name;
    std::function<void()> call;
};

std::atomic<bool> adopted{false};
std::atomic<pthread_t> glThread{};

std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}
std::deque<Queued>& queue() {
    static std::deque<Queued> calls;
    return calls;
}

}  // namespace

void adoptCurrentThread() {
    glThread.store(pthread_self());
    // Set after the id, so a thread that sees the flag also finds an id stored.
    adopted.store(true);
}

bool isCurrent() { return adopted.load() && pthread_equal(glThread.load(), pthread_self()); }

void run(const char* name, std::function<void()> call) {
    if (isCurrent()) {
        call();
        return;
    }
    if (!adopted.load()) {
        engine::log("%s before nativeInit ignored", name);
        return;
    }
    std::lock_guard<std::mutex> hold(lock());
    // When full, the new call is the one dropped; those already waiting keep their order.
    if (queue().size() >= kQueueLimit) {
        engine::log("%s from another thread dropped: %zu calls wait for the GL thread", name, queue().size());
        return;
    }
    queue().push_back(Queued{name, std::move(call)});
}

void runQueued() {
    std::deque<Queued> due;
    {
        // Only the swap holds the lock. The calls run after it is released, so a slow one does not
        // block threads that want to queue more.
        std::lock_guard<std::mutex> hold(lock());
        due.swap(queue());
    }
    for (Queued& queued : due) queued.call();
}

}  // namespace glthread
