// The overlays on stretched screens: positions follow the screen's scale_x and
// scale_y, buttons, numbers and stars the button scale.
#include <gtest/gtest.h>

#include "Chapter.h"
#include "ChapterManager.h"
#include "LevelConfig.h"
#include "LoseLayer.h"
#include "NeedScore.h"
#include "PauseLayer.h"
#include "ResultOverlay.h"
#include "WinLayer.h"
#include "overlay_test_support.h"

namespace {

// A screen size in design units, used as the test parameter.
struct Screen {
    float width, height;
};

class OverlayLayoutTest : public overlay_testing::OverlayTest, public ::testing::WithParamInterface<Screen> {
protected:
    // On 480x1200 this gives sx 0.75, sy 1.25 and bs 0.75; on 960x720 it gives sx 1.5, sy 0.75 and
    // bs 0.75. The smaller scale comes from the width in one case and from the height in the
    // other, so code that uses the wrong axis fails on one of them.
    float sx = GetParam().width / 640, sy = GetParam().height / 960, bs = std::min(sx, sy);
    void SetUp() override {
        // The size must be in place before the base SetUp, so that what it builds is laid out for
        // the stretched screen.
        engine::View::instance().setDesignResolutionSize(GetParam().width, GetParam().height);
        OverlayTest::SetUp();
        ChapterManager::SharedInstance()->InitChapteres();
    }
    // The metrics are process-wide: later tests expect the design screen again.
    void TearDown() override {
        OverlayTest::TearDown();
        // The level table is static and may have been filled by a test here, so it is emptied for
        // whatever runs next.
        LevelConfig::theme_levels.clear();
        engine::View::instance().setDesignResolutionSize(640, 960);
        // Runs after the size is restored, so that the shared metrics are worked out from 640x960
        // again.
        util::WindowUtil::DoInit();
    }
    // One row of expectations: position in the parent's coordinates and the scale on each axis.
    // The name appears in the failure trace.
    struct Placed {
        const char* name;
        engine::Node* node;
        float x, y, scale_x, scale_y;
    };
    void check(const std::vector<Placed>& table) {
        for (const Placed& p : table) {
            SCOPED_TRACE(p.name);
            // A node that was not found stops this table at its row, before it is dereferenced;
            // the rows after it are not checked.
            ASSERT_TRUE(p.node);
            EXPECT_NEAR(p.node->getPosition().x, p.x, 1e-3);
            EXPECT_NEAR(p.node->getPosition().y, p.y, 1e-3);
            EXPECT_FLOAT_EQ(p.node->getScaleX(), p.scale_x);
            EXPECT_FLOAT_EQ(p.node->getScaleY(), p.scale_y);
        }
    }
    // Finds a number drawn with an AtlasLabel by its exact text within the overlay. Other kinds of
    // node fail the cast and are passed over.
    engine::Node* number(engine::Node* overlay, const std::string& text) {
        return h_.find([&](engine::Node* n) {
            auto* label = dynamic_cast<engine::AtlasLabel*>(n);
            return label && label->getString() == text;
        }, overlay);
    }
};

INSTANTIATE_TEST_SUITE_P(Screens, OverlayLayoutTest, ::testing::Values(Screen{480, 1200}, Screen{960, 720}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // Gives test names such as 480x1200, which show the failing screen
                             // directly.
                             return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
                         });

TEST_P(OverlayLayoutTest, IntroAndPause) {
    LevelConfig::LevelInfo level;
    level.target_score = 170;
    level.time_limit = 45;
    level.need_nums = {{"deer", 4}, {"cat", 7}, {"pander", 2}};
    // The level table has to be filled before the intro is created, since the target, time and
    // goals it shows are looked for right afterwards. Theme 1 holds this single level.
    LevelConfig::theme_levels = {{1, {level}}};
    Chapter chapter;
    NeedScore* intro = NeedScore::create(&chapter);
    board_->addChild(intro, 3);
    // The intro starts one full screen height up, for example at 1200 on the 480x1200 screen.
    EXPECT_FLOAT_EQ(intro->getPosition().y, 960 * sy);
    // On 480x1200 the target stands at x 330 * 0.75 = 247.5 and y 590 * 1.25 + 7 = 744.5: the 7 is
    // a fixed offset and is not scaled. OK is measured from its menu, which is why its x is 0 and
    // its y negative, here -368.75.
    check({
        {"intro panel", h_.findImage("gamepage/needscorebg.png", intro), GetParam().width / 2, GetParam().height / 2, sx, sy},
        {"target", h_.findText("170", intro), 330 * sx, 590 * sy + 7, bs, bs},
        {"time", h_.findText("45", intro), 330 * sx, 530 * sy + 7, bs, bs},
        {"third goal", h_.findImage("gamerole/animal_01.png", intro), 180 * sx, 380 * sy, 0.8f * bs, 0.8f * bs},
        {"second count", h_.findText("x7", intro), 450 * sx, 470 * sy, 0.8f * bs, 0.8f * bs},
        {"OK", h_.findOf<engine::MenuItem>(intro), 0, -295 * sy, bs, bs},
    });
    intro->removeFromParent();

    PauseLayer* pause = PauseLayer::create();
    board_->addChild(pause);
    // Unlike the intro's panel, which stretches by sx and sy, the pause panel keeps its
    // proportions and takes bs on both axes.
    check({
        {"pause panel", h_.findImage("shoppage/tipbg.png", pause), GetParam().width / 2, GetParam().height / 2, bs, bs},
        {"continue", item(pause, PauseLayer::kContinueTag), 100 * sx, -120 * sy, bs, bs},
        {"quit", item(pause, PauseLayer::kQuitTag), -100 * sx, -120 * sy, bs, bs},
    });
}

TEST_P(OverlayLayoutTest, ResultOverlays) {
    // The leading 2 is a zero-based level, shown as "3" on the won overlay; 345 is the score that
    // the lost overlay shows.
    GameConfig::GameInfo info{2, 345, 40, 60, 0};
    WinLayer* win = WinLayer::create(info);
    board_->addChild(win);
    EXPECT_FLOAT_EQ(win->getPosition().y, 960 * sy);
    // The start position is checked before any time passes. The 4.1 seconds then let the overlay
    // run on until the three stars exist.
    h_.seconds(2.5 + 1.6);
    std::vector<engine::Sprite*> stars;
    for (engine::Sprite* s : h_.findAllOf<engine::Sprite>(win))
        if (s->imageName() == "scorepage/lizistar.png") stars.push_back(s);
    // The table takes stars[1] as the second star, so the count has to be right before it is
    // indexed.
    ASSERT_EQ(stars.size(), 3u);
    // The numbers are drawn at three times the button scale, 2.25 on both screens, whereas the
    // stars stretch with sx and sy like the panel.
    check({
        {"won panel", h_.findImage("scorepage/succedbg.png", win), GetParam().width / 2, GetParam().height / 2, sx, sy},
        {"back", item(win, result_overlay::kBackTag), 170 * sx, 250 * sy, bs, bs},
        {"next", item(win, result_overlay::kNextLevelTag), 470 * sx, 250 * sy, bs, bs},
        {"share", item(win, result_overlay::kShareTag), 300 * sx, 100 * sy, bs, bs},
        {"level", number(win, "3"), 310 * sx, 470 * sy, 3 * bs, 3 * bs},
        {"time", number(win, "400"), 310 * sx, 365 * sy, 3 * bs, 3 * bs},
        {"second star", stars[1], 310 * sx, 570 * sy, sx, sy},
    });
    win->removeFromParent();

    LoseLayer* lose = LoseLayer::create(info);
    board_->addChild(lose);
    // No time has to pass here: the panel, button and score are in their places as soon as the
    // overlay is created.
    check({
        {"lost panel", h_.findImage("scorepage/losebg.png", lose), GetParam().width / 2, GetParam().height / 2, sx, sy},
        {"again", item(lose, result_overlay::kRetryTag), 420 * sx, 250 * sy, bs, bs},
        {"score", number(lose, "345"), 310 * sx, 455 * sy, 3 * bs, 3 * bs},
    });
}

}  // namespace
