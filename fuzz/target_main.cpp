// The libFuzzer entry for one target, chosen at build time by FUZZ_TARGET.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "loaders.h"

namespace {
const fuzzing::Target* target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    target = fuzzing::findTarget(FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "fuzz: no target %s\n", FUZZ_TARGET);
        std::abort();
    }
    // The loaders log every bad input; millions of lines would only slow the search.
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::string problem = target->run(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz %s: %s\n", FUZZ_TARGET, problem.c_str());
        std::abort();
    }
    return 0;
}
