#pragma once
// The director's end request takes effect at the next frame; the store-backed tests
// check it through this.
#include "engine/director.h"
#include "test_env.h"

namespace testing_support {

// Runs one frame, reports whether the director ended, and resets it for the next test.
inline bool directorEndsAtNextFrame() {
    auto& director = engine::Director::instance();
    director.mainLoop(1 / 60.f);
    bool ended = director.isEnded();
    director.reset();
    return ended;
}

}  // namespace testing_support
