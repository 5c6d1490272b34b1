#pragma once
// Pictures decoded ahead of their first use on one helper thread below the game thread's
// priority, so that a screen or an effect shown later decodes nothing on the game thread.
//
// Threads: the helper reads only the job's file path and writes only the job's own
// result; the game thread takes the result when the texture first needs its pixels. A job
// still queued then is withdrawn and the picture decoded on the spot, as without the
// helper; a job being decoded is waited for (it is nearly done, and decoding twice is
// worse).
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct DecodedPicture {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    bool ok = false;
    bool translucent = false;  // some pixel not fully opaque: found by the decoding thread

    std::string error;
};

// Reads a PNG (png true) or JPEG file into RGBA bytes: the one decoder on either thread.
DecodedPicture decodePictureFile(const std::string& path, bool png);

// True when some pixel's alpha is below 255.
bool anyTranslucentPixel(const std::vector<unsigned char>& rgba);

class DecodeJob;

class DecodeAhead {
public:
    static DecodeAhead& instance();
    ~DecodeAhead();

    std::shared_ptr<DecodeJob> submit(const std::string& path, bool png);
    // The decoded picture, or false when the job had not started (it is withdrawn, and
    // the caller decodes on the spot). Game thread; waits for a job being decoded.
    bool take(DecodeJob& job, DecodedPicture& into);
    // Nobody wants the picture any more: a queued job is dropped, a running one finishes
    // unread, a finished one's pixels are freed on the helper.
    void withdraw(DecodeJob& job);
    // The job has finished: take() would not wait.
    bool isDone(const DecodeJob& job);
    // Frees pixels on the helper: handing a large block back to the system (a decoded
    // picture's, from the helper's own heap) costs the freeing thread a millisecond or more.
    void discard(std::vector<unsigned char>&& pixels);

private:
    DecodeAhead() = default;
    void run();
    void startWorker();  // under the lock

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<DecodeJob>> queue_;
    std::vector<std::vector<unsigned char>> discarded_;
    bool stopping_ = false;
    std::thread worker_;
    long owner_pid_ = 0;
};

}  // namespace engine
