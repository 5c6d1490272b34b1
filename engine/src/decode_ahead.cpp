/*
 * Moves picture decoding and the freeing of large pixel blocks onto one helper thread, started by
 * the first request. submit() queues a job, run() takes it from Queued through Running to Done,
 * and take() or withdraw() settles what becomes of it. One mutex guards the queue, the discarded
 * blocks and the job states, but is let go while the helper decodes or frees. The one condition
 * variable wakes both the helper and a caller waiting in take(), hence notify_all.
 */
#include "decode_ahead.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/file_utils.h"
#include "picture_reader.h"

namespace engine {

namespace {
constexpr int kHelperNiceness = 10;
}  // namespace

class DecodeJob {
public:
    enum class State { Queued, Running, Done, Withdrawn };
    DecodeJob(std::string path, bool png) : path(std::move(path)), png(png) {}
    const std::string path;
    const bool png;
    State state = State::Queued;  // under the queue's lock
    DecodedPicture result;
};

DecodedPicture decodePictureFile(const std::string& path, bool png) {
    DecodedPicture picture;
    // Set beforehand for the early return, and cleared once the file has been read.
    picture.error = "cannot read the file";
    std::vector<unsigned char> file;
    if (!FileUtils::instance().readFile(path, file)) return picture;  // safe from helper threads
    picture.error.clear();
    picture.ok = png ? readPngPixels(file, picture.rgba, picture.width, picture.height, picture.error)
                     : readJpegPixels(file, picture.rgba, picture.width, picture.height, picture.error);
    // A full look at an opaque background costs a frame's fraction; a JPEG is opaque.
    picture.translucent = png && anyTranslucentPixel(picture.rgba);
    return picture;
}

bool anyTranslucentPixel(const std::vector<unsigned char>& rgba) {
    // Alpha is the last of each four bytes: 3, 7, 11 and so on.
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return true;
    return false;
}

DecodeAhead& DecodeAhead::instance() {
    static DecodeAhead queue;
    return queue;
}

DecodeAhead::~DecodeAhead() {
    if (!worker_.joinable()) return;
    // A forked child has no helper of its own.
    if (long(::getpid()) != owner_pid_) {
        // Joining would wait for a thread this process does not have, and destroying a joinable
        // std::thread ends the program.
        worker_.detach();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();  // nobody waits for pictures at exit
        discarded_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

void DecodeAhead::startWorker() {
    // A fork copies the thread object but not the thread, so joinable() alone proves nothing; the
    // process id must match too.
    if (worker_.joinable() && long(::getpid()) == owner_pid_) return;
    if (worker_.joinable()) worker_.detach();  // the parent's, in a forked child
    owner_pid_ = long(::getpid());
    worker_ = std::thread([this] { run(); });
}

std::shared_ptr<DecodeJob> DecodeAhead::submit(const std::string& path, bool png) {
    auto job = std::make_shared<DecodeJob>(path, png);
    std::lock_guard<std::mutex> lock(mutex_);
    startWorker();
    queue_.push_back(job);
    changed_.notify_all();
    return job;
}

void DecodeAhead::discard(std::vector<unsigned char>&& pixels) {
    // Declared before the lock, so on the early return the pixels are freed after the mutex is
    // released.
    std::vector<unsigned char> taken(std::move(pixels));
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;  // freed here, at exit
    startWorker();
    discarded_.push_back(std::move(taken));
    changed_.notify_all();
}

bool DecodeAhead::take(DecodeJob& job, DecodedPicture& into) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (job.state == DecodeJob::State::Queued || job.state == DecodeJob::State::Withdrawn) {
        // The queue entry stays where it is; run() sees the state and skips it. A second take() of
        // the same job also ends here.
        job.state = DecodeJob::State::Withdrawn;
        return false;
    }
    changed_.wait(lock, [&] { return job.state == DecodeJob::State::Done; });
    into = std::move(job.result);
    job.state = DecodeJob::State::Withdrawn;
    return true;
}

void DecodeAhead::withdraw(DecodeJob& job) {
    // Carried out of the locked block because discard() locks the same mutex and would deadlock
    // inside it.
    std::vector<unsigned char> unread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (job.state == DecodeJob::State::Queued) job.state = DecodeJob::State::Withdrawn;
        if (job.state == DecodeJob::State::Done) unread.swap(job.result.rgba);
    }
    if (!unread.empty()) discard(std::move(unread));
}

bool DecodeAhead::isDone(const DecodeJob& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    return job.state == DecodeJob::State::Done;
}

void DecodeAhead::run() {
    // Linux keeps niceness for each thread, so the thread id lowers this one alone.
    setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), kHelperNiceness);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty() || !discarded_.empty(); });
        if (stopping_) return;
        // Freeing goes before decoding, so memory is given back before a new picture asks for
        // more.
        if (!discarded_.empty()) {
            std::vector<std::vector<unsigned char>> freed;
            freed.swap(discarded_);
            lock.unlock();
            freed.clear();
            lock.lock();
            continue;
        }
        // This reference keeps the job alive while the lock is open, even if the submitter drops
        // its own.
        std::shared_ptr<DecodeJob> job = std::move(queue_.front());
        queue_.pop_front();
        if (job->state != DecodeJob::State::Queued) continue;  // withdrawn meanwhile
        job->state = DecodeJob::State::Running;
        lock.unlock();
        DecodedPicture decoded = decodePictureFile(job->path, job->png);
        lock.lock();
        job->result = std::move(decoded);
        job->state = DecodeJob::State::Done;
        changed_.notify_all();
    }
}

}  // namespace engine
