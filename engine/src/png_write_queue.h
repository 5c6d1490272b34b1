#pragma once
// Share screenshots are encoded off the game thread: the game thread copies the pixels
// and hands them over; one helper thread encodes and writes the files in the order they
// came. Only the queue below is shared with that thread; no game or engine state is
// touched there, and its failures are logged from the game thread.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/renderer.h"

namespace engine {

class PngWriteQueue {
public:
    static PngWriteQueue& instance();

    // Returns at once; the file appears whole (see writePngAtomically) a little later. A
    // picture still waiting for the same path is dropped for this one.
    void write(const std::string& path, PixelBuffer pixels);
    // Blocks until every file handed over is written; logs those that failed.
    void wait();
    // An empty buffer for the next picture, reusing a written one's memory.
    PixelBuffer takeBuffer();

    ~PngWriteQueue();

private:
    PngWriteQueue() = default;
    struct Job {
        std::string path;
        PixelBuffer pixels;
    };
    void run();
    void logFailures();  // game thread, with the lock held

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::vector<std::string> failures_;
    std::vector<PixelBuffer> spare_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
    long owner_pid_ = 0;
};

}  // namespace engine
