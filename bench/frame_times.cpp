/*
 * Reads the calling thread's CPU clock and usage counters, and turns collected frame records into
 * a Markdown report. The clock functions return running totals, so a caller takes one reading
 * before and one after a piece of work and subtracts. Records are kept in the order they were
 * added; print() groups and ranks them without changing them.
 */
#include "frame_times.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace budget {

// The names are report text and also part of the keys by which FrameWatch recognises a first time,
// so two events must not share one.
const char* eventName(FrameEvent event) {
    switch (event) {
        case FrameEvent::Launch: return "launch";
        case FrameEvent::ScreenEntry: return "screen entry";
        case FrameEvent::Overlay: return "overlay";
        case FrameEvent::Release5: return "release of 5+";
        case FrameEvent::Release4: return "release of 4";
        case FrameEvent::Release3: return "release of 3";
        case FrameEvent::Prop: return "prop";
        case FrameEvent::Drop: return "drop";
        case FrameEvent::None: return "no event";
    }
    return "?";
}

// Time spent asleep or switched out is not counted. Both readings of a difference must come from
// the same thread.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

ThreadUsage ThreadUsage::now() {
    rusage usage{};
    // RUSAGE_THREAD is Linux's per-thread count; the totals run from the thread's start.
    getrusage(RUSAGE_THREAD, &usage);
    ThreadUsage now;
    now.wall_seconds = monotonicSeconds();
    now.minor_faults = usage.ru_minflt;
    now.involuntary_switches = usage.ru_nivcsw;
    return now;
}

// The later reading goes on the left, or the differences come out negative.
ThreadUsage ThreadUsage::operator-(const ThreadUsage& earlier) const {
    ThreadUsage delta;
    delta.wall_seconds = wall_seconds - earlier.wall_seconds;
    delta.minor_faults = minor_faults - earlier.minor_faults;
    delta.involuntary_switches = involuntary_switches - earlier.involuntary_switches;
    return delta;
}

ThreadUsage& ThreadUsage::operator+=(const ThreadUsage& more) {
    wall_seconds += more.wall_seconds;
    minor_faults += more.minor_faults;
    involuntary_switches += more.involuntary_switches;
    return *this;
}

// Unlike the time of day, this clock does not jump when the date is set; its zero point is
// arbitrary.
double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// In seconds; 0 when there are no frames besides launches.
double FrameTimes::worst() const {
    double worst = 0;
    for (const FrameRecord& r : records_)
        if (r.event != FrameEvent::Launch) worst = std::max(worst, r.seconds);
    return worst;
}

namespace {

// Takes the nearest value without interpolating, and expects ascending order. With 10 values p50
// is index 5 (4.5 + 0.5) and p99 index 9 (8.91 + 0.5, cut), so in small groups p99 equals the
// maximum.
double percentile(const std::vector<double>& sorted, double p) {
    // Also keeps size() - 1 below from wrapping round.
    if (sorted.empty()) return 0;
    size_t at = size_t(p * double(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace

void FrameTimes::print(std::FILE* out, size_t worstShown) const {
    // Groups in the enum's order, the first times before the later ones.
    std::map<std::pair<int, bool>, std::vector<double>> groups;
    // The flag is negated because false sorts before true, which puts "first" ahead of "later".
    for (const FrameRecord& r : records_) groups[{int(r.event), !r.first}].push_back(r.seconds * 1e3);
    std::fprintf(out, "\nGame-thread CPU per frame, %zu frames\n\n", records_.size());
    std::fprintf(out, "| frame | count | p50 | p99 | max |\n|---|---|---|---|---|\n");
    for (auto& [key, ms] : groups) {
        std::sort(ms.begin(), ms.end());
        // A group exists because a frame was put in it, so back() has a value, and after the sort
        // it is the maximum.
        std::fprintf(out, "| %s, %s | %zu | %.2f ms | %.2f ms | %.2f ms |\n", eventName(FrameEvent(key.first)),
                     key.second ? "later" : "first", ms.size(), percentile(ms, 0.5), percentile(ms, 0.99), ms.back());
    }
    std::vector<const FrameRecord*> worst;
    for (const FrameRecord& r : records_)
        if (r.event != FrameEvent::Launch) worst.push_back(&r);
    // Capped because partial_sort needs its middle inside the list; with 4 frames and 10 asked
    // for, 4 are shown.
    size_t shown = std::min(worstShown, worst.size());
    std::partial_sort(worst.begin(), worst.begin() + long(shown), worst.end(),
                      [](const FrameRecord* a, const FrameRecord* b) { return a->seconds > b->seconds; });
    // The stamp is only for lining a frame up with a system profile of the same run.
    const bool stamps = std::getenv("TUMBLEFOLD_FRAME_STAMPS") != nullptr;
    // The optional column has to appear in the heading, the divider and each row alike, or the
    // table breaks.
    std::fprintf(out,
                 "\nThe %zu worst frames after the launch\n\n"
                 "| ms | wall ms | page faults | switched out | frame | cause |%s\n"
                 "|---|---|---|---|---|---|%s\n",
                 shown, stamps ? " started |" : "", stamps ? "---|" : "");
    for (size_t i = 0; i < shown; ++i) {
        const FrameRecord& r = *worst[i];
        std::fprintf(out, "| %.2f | %.2f | %ld | %ld | %s, %s | %s |", r.seconds * 1e3, r.usage.wall_seconds * 1e3,
                     r.usage.minor_faults, r.usage.involuntary_switches, eventName(r.event), r.first ? "first" : "later",
                     r.cause.c_str());
        if (stamps) std::fprintf(out, " %.6f |", r.started);
        std::fprintf(out, "\n");
    }
    std::fflush(out);
}

}  // namespace budget
