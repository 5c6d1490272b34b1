#pragma once
// Game-thread CPU time of single frames, each tagged with what happened in it, and the
// report over many: per group p50, p99 and max, and the worst frames with their cause.
//
// A frame's time is the game thread's own CPU (not wall-clock, not a GL driver's worker
// threads) from the first input it handles to the end of its director loop, so touches
// handled between two frames count to the frame they feed.
#include <cstdio>
#include <string>
#include <vector>

namespace budget {

// What a frame did, most telling first: a frame that enters a screen and drops pieces
// is a screen entry.
// The launch is the app's very first frame (the splash's set-up of everything): it is the
// cold start's, measured there, and kept out of worst().
enum class FrameEvent { Launch, ScreenEntry, Overlay, Release5, Release4, Release3, Prop, Drop, None };
const char* eventName(FrameEvent event);

// The calling thread's wall clock, page faults and switches: where a frame's time went
// when it was not the game's own work (the memory system, another process).
struct ThreadUsage {
    double wall_seconds = 0;        // waits included
    long minor_faults = 0;          // pages touched for the first time
    long involuntary_switches = 0;  // taken off the core
    static ThreadUsage now();
    ThreadUsage operator-(const ThreadUsage& earlier) const;
    ThreadUsage& operator+=(const ThreadUsage& more);
};

struct FrameRecord {
    double seconds = 0;
    FrameEvent event = FrameEvent::None;
    bool first = false;  // the first of its kind (event and detail) since launch
    std::string cause;   // every event seen, with details, and where it was
    ThreadUsage usage;   // over the same pieces of the frame
    double started = 0;  // CLOCK_MONOTONIC seconds, to line up with a system profile
};

class FrameTimes {
public:
    void add(FrameRecord record) { records_.push_back(std::move(record)); }
    size_t size() const { return records_.size(); }
    double worst() const;  // launches aside
    // The group table and the worst frames.
    void print(std::FILE* out, size_t worstShown = 10) const;

private:
    std::vector<FrameRecord> records_;
};

// Thread CPU seconds of the calling thread.
double threadCpuSeconds();

double monotonicSeconds();

}  // namespace budget
