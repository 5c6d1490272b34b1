#pragma once
// The level screen with a full box (44 pieces) while a finger holds a ten-piece chain,
// drawn off screen at 640 × 960. Its floor is the bare Box2D step of the very same world:
// same bodies, contacts and broad-phase, so the ratio shows only what the screen adds.
#include <box2d/box2d.h>

#include <benchmark/benchmark.h>

#include <memory>

#include "game_page_probe.h"
#include "engine/engine.h"
#include "test_env.h"

namespace budget {

constexpr float kFrame = 1.f / 60.f;
constexpr int kVelocityIterations = 8;  // as the level screen steps
constexpr int kPositionIterations = 1;

enum class Pieces { Awake, AtRest };

class FullBox {
public:
    explicit FullBox(Pieces pieces);
    ~FullBox();
    FullBox(const FullBox&) = delete;
    FullBox& operator=(const FullBox&) = delete;

    bool ready() const { return ready_; }
    GamePageProbe* page() const { return page_; }
    engine::Renderer* renderer() const { return renderer_.get(); }

    // The world stepped by Box2D alone.
    void stepBare() { page_->world_->Step(kFrame, kVelocityIterations, kPositionIterations); }

    void frames(int n);
    int awakePieces() const;

private:
    bool holdChain(size_t length);

    testing_support::TestEnv env_;
    std::unique_ptr<engine::Renderer> renderer_;
    Chapter chapter_;
    GamePageProbe* page_ = nullptr;
    bool ready_ = false;
};

// Skips the benchmark with a reason when the box could not be set up.
bool ready(benchmark::State& state, const FullBox& box);

}  // namespace budget
