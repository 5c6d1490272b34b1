#include "frame_times.h"

#include <time.h>

#include <algorithm>
#include <map>
#include <utility>

namespace budget {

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

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double FrameTimes::worst() const {
    double worst = 0;
    for (const FrameRecord& r : records_)
        if (r.event != FrameEvent::Launch) worst = std::max(worst, r.seconds);
    return worst;
}

namespace {

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    size_t at = size_t(p * double(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace

void FrameTimes::print(std::FILE* out, size_t worstShown) const {
    // Groups in the enum's order, the first times before the later ones.
    std::map<std::pair<int, bool>, std::vector<double>> groups;
    for (const FrameRecord& r : records_) groups[{int(r.event), !r.first}].push_back(r.seconds * 1e3);
    std::fprintf(out, "\nGame-thread CPU per frame, %zu frames\n\n", records_.size());
    std::fprintf(out, "| frame | count | p50 | p99 | max |\n|---|---|---|---|---|\n");
    for (auto& [key, ms] : groups) {
        std::sort(ms.begin(), ms.end());
        std::fprintf(out, "| %s, %s | %zu | %.2f ms | %.2f ms | %.2f ms |\n", eventName(FrameEvent(key.first)),
                     key.second ? "later" : "first", ms.size(), percentile(ms, 0.5), percentile(ms, 0.99), ms.back());
    }
    std::vector<const FrameRecord*> worst;
    for (const FrameRecord& r : records_)
        if (r.event != FrameEvent::Launch) worst.push_back(&r);
    size_t shown = std::min(worstShown, worst.size());
    std::partial_sort(worst.begin(), worst.begin() + long(shown), worst.end(),
                      [](const FrameRecord* a, const FrameRecord* b) { return a->seconds > b->seconds; });
    std::fprintf(out, "\nThe %zu worst frames after the launch\n\n| ms | frame | cause |\n|---|---|---|\n", shown);
    for (size_t i = 0; i < shown; ++i)
        std::fprintf(out, "| %.2f | %s, %s | %s |\n", worst[i]->seconds * 1e3, eventName(worst[i]->event),
                     worst[i]->first ? "first" : "later", worst[i]->cause.c_str());
    std::fflush(out);
}

}  // namespace budget
