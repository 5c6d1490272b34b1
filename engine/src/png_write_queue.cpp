#include "png_write_queue.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "engine/log.h"
#include "png_writer.h"

namespace engine {

namespace {
constexpr int kHelperNiceness = 10;
}  // namespace

PngWriteQueue& PngWriteQueue::instance() {
    static PngWriteQueue queue;
    return queue;
}

PngWriteQueue::~PngWriteQueue() {
    if (!worker_.joinable()) return;
    // A forked child has no helper thread of its own: nothing to wait for.
    if (long(::getpid()) != owner_pid_) {
        worker_.detach();
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;  // the queue is finished first, so no saved file is lost at exit
    }
    changed_.notify_all();
    worker_.join();
}

void PngWriteQueue::write(const std::string& path, PixelBuffer pixels) { push(Job{path, std::move(pixels), nullptr}); }

void PngWriteQueue::write(const std::string& path, std::shared_ptr<DeferredPicture> picture) {
    if (picture) push(Job{path, PixelBuffer(), std::move(picture)});
}

void PngWriteQueue::push(Job job) {
    std::vector<std::shared_ptr<DeferredPicture>> done;
    std::unique_lock<std::mutex> lock(mutex_);
    logFailures();
    takeFinished(done);
    if (!worker_.joinable()) {
        owner_pid_ = long(::getpid());
        worker_ = std::thread([this] { run(); });
    }
    // A picture for a file whose last picture is still waiting replaces it: nobody could
    // have read the older one.
    for (Job& waiting : jobs_) {
        if (waiting.path != job.path) continue;
        std::swap(waiting.pixels, job.pixels);
        std::swap(waiting.picture, job.picture);
        if (spare_.empty() && !job.pixels.rgba.empty()) spare_.push_back(std::move(job.pixels));
        done.push_back(std::move(job.picture));
        return;  // the replaced picture goes with done, after the lock
    }
    jobs_.push_back(std::move(job));
    changed_.notify_all();
}

void PngWriteQueue::wait() {
    std::vector<std::shared_ptr<DeferredPicture>> done;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    logFailures();
    takeFinished(done);
}

double PngWriteQueue::helperCpuSeconds() {
    std::unique_lock<std::mutex> lock(mutex_);
    clockid_t clock = 0;
    timespec used{};
    if (!worker_.joinable() || long(::getpid()) != owner_pid_ ||
        pthread_getcpuclockid(worker_.native_handle(), &clock) != 0 || clock_gettime(clock, &used) != 0)
        return 0;
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

void PngWriteQueue::dropSpareBuffers() {
    std::vector<PixelBuffer> dropped;
    std::unique_lock<std::mutex> lock(mutex_);
    dropped.swap(spare_);
}

void PngWriteQueue::collect() {
    if (!has_finished_.load(std::memory_order_acquire)) return;
    std::vector<std::shared_ptr<DeferredPicture>> done;
    std::unique_lock<std::mutex> lock(mutex_);
    logFailures();
    takeFinished(done);
}

PixelBuffer PngWriteQueue::takeBuffer() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (spare_.empty()) return PixelBuffer();
    PixelBuffer buffer = std::move(spare_.back());
    spare_.pop_back();
    return buffer;
}

void PngWriteQueue::logFailures() {
    for (const std::string& failure : failures_) log("%s", failure.c_str());
    failures_.clear();
}

void PngWriteQueue::takeFinished(std::vector<std::shared_ptr<DeferredPicture>>& done) {
    for (auto& picture : finished_) done.push_back(std::move(picture));
    finished_.clear();
    has_finished_.store(false, std::memory_order_release);
}

void PngWriteQueue::run() {
    // Below the game thread, so that finishing a screenshot never takes a core from a frame.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kHelperNiceness);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        if (jobs_.empty()) return;  // stopping, and everything written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        if (job.picture && !spare_.empty()) {
            job.pixels = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        std::string error;
        bool ok = !job.picture || job.picture->rasterise(job.pixels, error);
        ok = ok && writePngAtomically(job.path, job.pixels, error);
        lock.lock();
        // Screenshots come in bursts (a screen's entry): between them no spare buffer is kept.
        const bool idle = jobs_.empty();
        busy_ = false;
        // A picture drawn with a part missing is written all the same, and the reason said.
        if (!ok || !error.empty()) failures_.push_back("screenshot " + job.path + ": " + error);
        if (job.picture) {
            finished_.push_back(std::move(job.picture));
            has_finished_.store(true, std::memory_order_release);
        }
        // One spare is enough: screenshots come one at a time.
        if (!idle && spare_.empty()) spare_.push_back(std::move(job.pixels));
        changed_.notify_all();
    }
}

}  // namespace engine
