// Pictures asked ahead: once a screen's wishes are decoded, going where it leads decodes
// nothing on the game thread, even where the pictures went with an earlier screen.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "CShopLayer.h"
#include "ChapterManager.h"
#include "GamePage.h"
#include "GuidePage.h"
#include "MainMap.h"
#include "MainPage.h"
#include "MapPage.h"
#include "PauseLayer.h"
#include "PayTipLayer.h"
#include "ResultOverlay.h"
#include "WinLayer.h"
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

// With the first level won, so the second is open.
engine::Scene* chapterMapPlayed() { return MapPage::scene(testing_support::playChapter(0, {3})); }

engine::Scene* levelScreen() {
    Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(0);
    chapter->set_level(1);
    return GamePage::scene(chapter);
}

// The menu item tagged tag under holder, pressed as a tap would.
void press(testing_support::Harness& h, engine::Node* holder, int tag) {
    auto* item = dynamic_cast<engine::MenuItem*>(h.find([tag](engine::Node* n) { return n->getTag() == tag; }, holder));
    ASSERT_NE(item, nullptr);
    item->activate();
    h.frames(1);
}

// The level won: its results up, as the level screen shows them.
void winLevel(engine::Node* level) {
    GameConfig::GameInfo info;
    info.chapter_id = 0;
    info.level = 1;
    level->addChild(WinLayer::create(info));
}

engine::Scene* wonLevel() {
    engine::Scene* scene = levelScreen();
    winLevel(scene->getChildren().front());
    return scene;
}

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
        {"shop → its purchase question",
         [] { return CShopLayer::scene(); }, [](testing_support::Harness& h) { h.tap(500, 648); },
         [](testing_support::Harness& h) { return h.findOf<PayTipLayer>() != nullptr; }},
        {"pause → quit to the title", pausedLevel,
         [](testing_support::Harness& h) { press(h, h.findOf<PauseLayer>(), PauseLayer::kQuitTag); },
         [](testing_support::Harness& h) { return h.findOf<MainPage>() != nullptr; }},
        {"chapter map → a level", chapterMapPlayed, [](testing_support::Harness& h) { h.tap(242, 760); },
         [](testing_support::Harness& h) { return h.findOf<GamePage>() && !h.findOf<GuidePage>(); }},
        {"chapter map → the tutorial", chapterMap, [](testing_support::Harness& h) { h.tap(87, 760); },
         [](testing_support::Harness& h) { return h.findOf<GuidePage>() != nullptr; }},
        {"chapter map → its shop and back → a level", chapterMapPlayed,
         [](testing_support::Harness& h) {
             h.tap(570, 890);
             h.frames(2);
             ASSERT_TRUE(waitForPicturesAhead());
             h.tap(530, 40);
             h.frames(2);
             ASSERT_TRUE(waitForPicturesAhead());
             h.tap(242, 760);
         },
         [](testing_support::Harness& h) { return h.findOf<GamePage>() && !h.findOf<GuidePage>(); }},
        {"title → world map → back to the title beneath", [] { return MainPage::scene(); },
         [](testing_support::Harness& h) {
             h.tap(320, 480);
             h.frames(2);
             ASSERT_TRUE(waitForPicturesAhead());
             h.tap(530, 40);
         },
         [](testing_support::Harness& h) { return h.findOf<MainPage>() && !h.findOf<MainMap>(); }},
        {"won level → retry", wonLevel,
         [](testing_support::Harness& h) { press(h, h.findOf<WinLayer>(), result_overlay::kRetryTag); },
         [](testing_support::Harness& h) { return h.findOf<GamePage>() && !h.findOf<WinLayer>(); }},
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

// A game on its screens, from the data the splash loads.
class ScreensAhead : public ::testing::Test {
protected:
    testing_support::Harness h_{true};
    TextureCache& cache_ = TextureCache::instance();

    void SetUp() override { testing_support::loadGameData(); }
    void TearDown() override {
        engine::Director::instance().reset();
        cache_.removeAll();
    }
    // A couple of frames, then the helper's work for what the screen asked ahead.
    template <class Screen>
    void settleOn() {
        h_.frames(2);
        ASSERT_NE(h_.findOf<Screen>(), nullptr);
        ASSERT_TRUE(waitForPicturesAhead());
    }
    bool ready(const char* name) { return cache_.addImage(name)->isReady(); }
};

// Beneath the shop the chapter map's wishes (the level's pictures, megabytes of them) are
// not held: the shop asks in their place, and the map asks again once uncovered.
TEST_F(ScreensAhead, TheShopOverAChapterMapHoldsNotTheLevelsPictures) {
    h_.start(chapterMap());
    settleOn<MapPage>();
    const size_t onTheMap = cache_.decodedBytes();
    constexpr size_t kLevelBackground = 640 * 960 * 4;

    h_.tap(570, 890);
    settleOn<CShopLayer>();
    EXPECT_LT(cache_.decodedBytes() + kLevelBackground, onTheMap);
    EXPECT_FALSE(ready("gamepage/gamebg_1.jpg"));

    h_.tap(530, 40);
    settleOn<MapPage>();
    EXPECT_GE(cache_.decodedBytes(), onTheMap);
    EXPECT_TRUE(ready("gamepage/gamebg_1.jpg"));
}

// Covered by the maps and the levels, the title's background stays decoded only while the
// world map, whose back leads to the title, is up.
TEST_F(ScreensAhead, TheTitlesBackgroundGoesBeneathAChapterMap) {
    h_.start(MainPage::scene());
    h_.tap(320, 480);
    settleOn<MainMap>();
    EXPECT_TRUE(ready("mainpage/mainbg.jpg"));

    h_.tap(320, 720);
    h_.frames(2);
    ASSERT_NE(h_.findOf<MapPage>(), nullptr);
    EXPECT_FALSE(ready("mainpage/mainbg.jpg"));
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
