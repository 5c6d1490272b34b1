// Pictures asked ahead: once a screen's wishes are decoded, going where it leads decodes
// nothing on the game thread, even where the pictures went with an earlier screen.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "CShopLayer.h"
#include "ChapterManager.h"
#include "MainPage.h"
#include "MapPage.h"
#include "PauseLayer.h"
#include "engine/engine.h"
#include "harness.h"
#include "screens_test_support.h"

namespace {

using engine::Texture;
using engine::TextureCache;

// Until the helper has decoded everything asked ahead (it runs beside the frames).
bool waitForPicturesAhead() {
    for (int i = 0; i < 20000; ++i) {
        bool ready = true;
        for (Texture* texture : TextureCache::instance().waitingAhead()) ready = ready && texture->isReady();
        if (ready) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

struct Way {
    const char* name;
    std::function<engine::Scene*()> from;
    std::function<void(testing_support::Harness&)> go;
    std::function<bool(testing_support::Harness&)> arrived;
};

engine::Scene* chapterMap() { return MapPage::scene(ChapterManager::SharedInstance()->GetChapter(0)); }

// A level screen stand-in under the pause overlay, the way quitting a level goes.
engine::Scene* pausedLevel() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* board = engine::Layer::create();
    scene->addChild(board);
    board->addChild(PauseLayer::create());
    return scene;
}

TEST(PicturesAhead, WhereAScreenLeadsDecodesNothingOnTheGameThread) {
    const Way ways[] = {
        {"chapter map → shop", chapterMap, [](testing_support::Harness& h) { h.tap(570, 890); },
         [](testing_support::Harness& h) { return h.findOf<CShopLayer>() != nullptr; }},
        {"shop → its coin packs",
         [] { return CShopLayer::scene(); }, [](testing_support::Harness& h) { h.tap(500, 225); },
         [](testing_support::Harness& h) { return h.findImage("shoppage/gold_bg.png") != nullptr; }},
        {"pause → quit to the title", pausedLevel,
         [](testing_support::Harness& h) {
             PauseLayer* pause = h.findOf<PauseLayer>();
             auto* quit = dynamic_cast<engine::MenuItem*>(
                 h.find([](engine::Node* n) { return n->getTag() == PauseLayer::kQuitTag; }, pause));
             ASSERT_NE(quit, nullptr);
             quit->activate();
             h.frames(1);
         },
         [](testing_support::Harness& h) { return h.findOf<MainPage>() != nullptr; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        testing_support::Harness h(true);
        testing_support::loadGameData();
        h.start(way.from());
        h.frames(2);
        // The pictures the first screen shows went with earlier screens in a real run:
        // only what it asked ahead may be there.
        ASSERT_TRUE(waitForPicturesAhead());
        const long before = Texture::decodedOnTheSpot();
        way.go(h);
        h.frames(2);
        ASSERT_TRUE(way.arrived(h));
        EXPECT_EQ(Texture::decodedOnTheSpot(), before);
        engine::Director::instance().reset();
        TextureCache::instance().removeAll();
    }
}

// An overlay's wishes add to its screen's: both stay until the next screen asks anew.
TEST(PicturesAhead, PicturesAskedTooStayBesideTheScreensOwn) {
    testing_support::Harness h(true);
    h.start(engine::Scene::create());
    TextureCache& cache = TextureCache::instance();
    auto serial = [&](const char* name) { return cache.addImage(name)->serial(); };
    cache.decodeAhead({"boomb.png"});
    cache.alsoDecodeAhead({"mainpage/mainbg.jpg", "boomb.png"});
    const auto boom = serial("boomb.png"), title = serial("mainpage/mainbg.jpg");
    engine::Director::instance().replaceScene(engine::Scene::create());
    h.frames(2);
    EXPECT_EQ(serial("boomb.png"), boom);
    EXPECT_EQ(serial("mainpage/mainbg.jpg"), title);

    cache.decodeAhead({});
    engine::Director::instance().replaceScene(engine::Scene::create());
    h.frames(2);
    EXPECT_NE(serial("boomb.png"), boom) << "let go with the next screen's wishes";
    EXPECT_NE(serial("mainpage/mainbg.jpg"), title);
    engine::Director::instance().reset();
    cache.removeAll();
}

// A picture no screen wants any more goes at the end of the frame, scene change or not:
// its place in a GPU's picture page is wanted by the pictures asked instead.
TEST(PicturesAhead, APictureNoLongerWantedGoesWithoutASceneChange) {
    testing_support::Harness h(true);
    h.start(engine::Scene::create());
    TextureCache& cache = TextureCache::instance();
    cache.decodeAhead({"boomb.png", "bomb.png"});
    h.frames(1);
    const auto boom = cache.addImage("boomb.png")->serial(), bomb = cache.addImage("bomb.png")->serial();
    cache.decodeAhead({"bomb.png"});
    h.frames(1);
    EXPECT_NE(cache.addImage("boomb.png")->serial(), boom);
    EXPECT_EQ(cache.addImage("bomb.png")->serial(), bomb) << "still wanted";
    engine::Director::instance().reset();
    cache.removeAll();
}

}  // namespace
