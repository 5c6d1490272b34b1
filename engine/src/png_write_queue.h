#pragma once
// Share screenshots are finished off the game thread: the game thread hands over either
// the read-back pixels or a picture still to be rasterised (see DeferredPicture); one
// helper thread rasterises, encodes and writes the files in the order they came. Only
// the queue below is shared with that thread; no game or engine state is touched there,
// pictures are destroyed on the game thread (collect, wait, write) and failures are
// logged from it.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "deferred_picture.h"
#include "engine/renderer.h"

namespace engine {

class PngWriteQueue {
public:
    static PngWriteQueue& instance();

    // Return at once; the file appears whole (see writePngAtomically) a little later. A
    // picture still waiting for the same path is dropped for this one.
    void write(const std::string& path, PixelBuffer pixels);
    void write(const std::string& path, std::shared_ptr<DeferredPicture> picture);
    // Blocks until every file handed over is written; logs those that failed.
    void wait();
    // Drops the pictures the helper is done with (game thread; cheap when there are none).
    void collect();
    // An empty buffer for the next picture, reusing a written one's memory.
    PixelBuffer takeBuffer();
    // CPU seconds the helper thread has used so far (benchmarks).
    double helperCpuSeconds();
    // Memory pressure: the written ones' memory goes.
    void dropSpareBuffers();

    ~PngWriteQueue();

private:
    PngWriteQueue() = default;
    struct Job {
        std::string path;
        PixelBuffer pixels;
        std::shared_ptr<DeferredPicture> picture;  // rasterised first when set
    };
    void push(Job job);
    void run();
    // Game thread, with the lock held: the pictures done with leave through done.
    void logFailures();
    void takeFinished(std::vector<std::shared_ptr<DeferredPicture>>& done);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::vector<std::string> failures_;
    std::vector<PixelBuffer> spare_;
    // Pictures the helper has finished with: the helper never lets go of one itself.
    std::vector<std::shared_ptr<DeferredPicture>> finished_;
    std::atomic<bool> has_finished_{false};
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
    long owner_pid_ = 0;
};

}  // namespace engine
