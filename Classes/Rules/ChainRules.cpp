/*
 * Judges a chain without stored state: a distance test for each link, then a cut into runs whose
 * points and effects follow from length alone.
 */
#include "Rules/ChainRules.h"

#include <cmath>

#include "Rules/Saturating.h"

namespace rules {

bool ChainRules::canLink(double dx, double dy, double button_scale, double pixels_per_metre) {
    // The limit is converted to metres: at scale 1 and 32 pixels per metre it is 3.75, itself
    // included.
    return std::sqrt(dx * dx + dy * dy) <= kLinkDistancePixels * button_scale / pixels_per_metre;
}

std::vector<Run> ChainRules::cut(const std::vector<int>& kinds) {
    std::vector<Run> runs;
    const int count = int(kinds.size());
    // Kinds 2 2 2 5 5 give run 0 to 2 with 30 points and run 3 to 4 with none. Continuing at last
    // + 1 puts each piece in exactly one run; an empty chain gives no runs.
    for (int first = 0; first < count;) {
        int last = first;
        while (last + 1 < count && kinds[size_t(last + 1)] == kinds[size_t(first)]) ++last;
        Run run;
        run.first = first;
        run.last = last;
        run.points = pointsFor(run.length());
        run.effect = effectFor(run.length());
        runs.push_back(run);
        first = last + 1;
    }
    return runs;
}

int ChainRules::pointsFor(int run_length) {
    if (run_length <= 2) return 0;
    if (run_length == 3) return 30;
    if (run_length == 4) return 80;
    if (run_length == 5) return 200;
    return 300;
}

RunEffect ChainRules::effectFor(int run_length) {
    if (run_length <= 2) return RunEffect::kNone;
    if (run_length == 3) return RunEffect::kSmallExplosions;
    if (run_length == 4) return RunEffect::kLightning;
    return RunEffect::kBigExplosion;
}

int ChainRules::points(const std::vector<Run>& runs) {
    int sum = 0;
    for (const Run& run : runs) sum = saturatingAdd(sum, run.points);
    return sum;
}

}  // namespace rules
