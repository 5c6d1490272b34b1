#pragma once
// Drives the real director headless: a 640 × 960 window, frames of 1/60 s, touches in
// design units, the Back key, and lookups of nodes in the running scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "input_steps.h"
#include "test_env.h"

namespace testing_support {

class Harness : public TestEnv {
public:
    // With draw, frames are really drawn by an off-screen renderer.
    explicit Harness(bool draw = false, double clockStart = 1767225600.0);
    ~Harness();

    void frames(int n = 1);
    void seconds(double s);  // ⌈s × 60⌉ frames, as a scenario's seconds

    void down(float x, float y, int id = 0);
    void move(float x, float y, int id = 0);
    void up(float x, float y, int id = 0);
    void tap(float x, float y);  // down, a frame, up, a frame
    // As a scenario's path: down at the first point, moves in steps of at most 8 units
    // with a frame after each, then up and a frame.
    void drag(const std::vector<engine::Vec2>& points);
    void back();  // the Back key and a frame
    void backKey();  // the Back key alone

    // Runs scene as the first scene and steps one frame so it is on stage.
    void start(engine::Scene* scene);

    engine::Scene* running() const { return engine::Director::instance().runningScene(); }
    engine::Renderer* renderer() const { return renderer_.get(); }

    // Depth-first, in drawing order, from the running scene (or from root).
    std::vector<engine::Node*> findAll(const std::function<bool(engine::Node*)>& match,
                                       engine::Node* root = nullptr) const;
    engine::Node* find(const std::function<bool(engine::Node*)>& match, engine::Node* root = nullptr) const;
    template <class T>
    std::vector<T*> findAllOf(engine::Node* root = nullptr) const {
        std::vector<T*> out;
        for (engine::Node* n : findAll([](engine::Node* x) { return dynamic_cast<T*>(x) != nullptr; }, root))
            out.push_back(static_cast<T*>(n));
        return out;
    }
    template <class T>
    T* findOf(engine::Node* root = nullptr) const {
        auto all = findAllOf<T>(root);
        return all.empty() ? nullptr : all.front();
    }
    engine::Sprite* findImage(const std::string& image, engine::Node* root = nullptr) const;
    engine::Label* findText(const std::string& text, engine::Node* root = nullptr) const;

    // The world position of a node's centre.
    static engine::Vec2 centreOf(const engine::Node* node);

    // Log lines written since the harness started.
    const std::vector<std::string>& logLines() const { return log_.lines(); }
    int countLog(const std::string& fragment) const { return log_.count(fragment); }

private:
    // The director itself, as the scenario's input steps drive it.
    class Input : public inputscript::InputTarget {
    public:
        explicit Input(Harness& harness) : harness_(harness) {}
        void frame() override { harness_.frames(1); }
        void touch(engine::TouchPhase phase, const inputscript::Point& at) override;
        void backKey() override;

    private:
        Harness& harness_;
    };

    LogCapture log_;
    Input input_{*this};
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace testing_support
