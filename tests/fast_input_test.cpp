// Input faster than frames: a shell queues touches and keys onto the game thread, so
// during a slow frame two presses arrive before the next one. Scene changes wait for
// that frame, and so does the input behind them: every sequence ends as it does with
// a frame between the presses.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "AppDelegate.h"
#include "MainMap.h"
#include "harness.h"

using testing_support::Harness;

namespace {

struct Press {
    bool back;
    float x = 0, y = 0;  // a tap when not back
};
const Press kBack{true};
const Press kPlay{false, 320, 480};

struct Outcome {
    bool ended = false;
    std::vector<std::string> scenes;  // the layer class of each scene, bottom to top
    int worldMaps = 0;
    bool operator==(const Outcome& other) const { return ended == other.ended && scenes == other.scenes; }
};

// From a fresh start on the title screen (and on the world map when asked), the presses
// one after another, with a frame between them or none.
Outcome play(bool onWorldMap, const std::vector<Press>& presses, bool framesApart) {
    Harness h;
    AppDelegate app;
    app.run();
    h.seconds(2);
    if (onWorldMap) {
        h.tap(kPlay.x, kPlay.y);
        h.seconds(0.5);
    }
    for (const Press& press : presses) {
        if (press.back) {
            h.backKey();
        } else {
            h.down(press.x, press.y);
            h.up(press.x, press.y);
        }
        if (framesApart) h.frames(1);
    }
    h.seconds(1);
    auto& director = engine::Director::instance();
    Outcome outcome;
    outcome.ended = director.isEnded();
    for (engine::Scene* scene : director.sceneStack()) {
        engine::Node* layer = scene->getChildren().empty() ? nullptr : scene->getChildren().front();
        outcome.scenes.push_back(layer ? typeid(*layer).name() : "");
        if (dynamic_cast<MainMap*>(layer)) ++outcome.worldMaps;
    }
    return outcome;
}

}  // namespace

TEST(FastInput, PressesBeforeAFrameEndAsPressesAFrameApart) {
    struct Case {
        const char* name;
        bool onWorldMap;
        std::vector<Press> presses;
        bool ends;
    };
    const Case cases[] = {
        {"two Backs on the world map: back to the title, whose Back ends", true, {kBack, kBack}, true},
        {"fifty Backs on the world map", true, std::vector<Press>(50, kBack), true},
        {"two taps on Play", false, {kPlay, kPlay}, false},
        {"Play then Back", false, {kPlay, kBack}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome apart = play(c.onWorldMap, c.presses, true);
        const Outcome together = play(c.onWorldMap, c.presses, false);
        EXPECT_EQ(apart.ended, c.ends);
        EXPECT_TRUE(together == apart) << "ended " << together.ended << " with " << together.scenes.size()
                                       << " scenes, a frame apart " << apart.ended << " with " << apart.scenes.size();
        EXPECT_LE(together.worldMaps, 1);
    }
}
