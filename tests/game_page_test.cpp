// The level screen's board: its box and touch registration, how batches are chosen,
// dropped and previewed, and the drop cadence driven by the level's notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "GameConfig.h"
#include "Rules/BatchDraw.h"
#include "MultilanguageUtil.h"
#include "Util/readerwriter.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/engine.h"
#include "game_page_probe.h"
#include "harness.h"

namespace {

// Builds a table holding one level. The arguments fill the target score, the seconds, the batch
// interval and the stone count, while c stays 0. goals is a flat list of name and count pairs,
// such as "deer,4,cat,2". snprintf cuts the text at 255 characters, so a goal list has to stay
// short enough for the closing tags to fit.
std::string level(int target, int time, int interval, int stones, const std::string& goals = "") {
    char text[256];
    std::snprintf(text, sizeof text, "<level id=\"1\" a=\"%d\" b=\"%d\" c=\"0\" d=\"%d\" e=\"%d\"><goals>%s</goals></level>",
                  target, time, interval, stones, goals.c_str());
    return text;
}

// Fixture that gives each test its own chapter, harness and level table. Tests that need frames,
// touches or notifications go through open, which fills page_. Tests that only look at generated
// batches or goal counts use the pointer from offStage, which leaves page_ null.
class GamePageTest : public ::testing::Test {
protected:
    // Declared first so that it outlives the scenes the harness tears down.
    Chapter chapter_;
    testing_support::Harness h_;
    GamePageProbe* page_ = nullptr;

    // Puts a level screen for level index `index` of the given table on stage.
    void open(const std::string& levels, int index = 0) {
        // The table is written before the page is built, because the page takes its target, time
        // and goals from it.
        useLevelTable(h_.dataDir(), levels);
        chapter_.set_level(index);
        page_ = GamePageProbe::open(h_, &chapter_);
    }
    // A level screen that is never shown: enough for generating batches.
    GamePageProbe* offStage(const std::string& levels, int index = 0) {
        useLevelTable(h_.dataDir(), levels);
        chapter_.set_level(index);
        return GamePageProbe::create(&chapter_);
    }
    // The stone field holds 0 or 1, so adding it up over the slots counts the stones.
    int stonesIn(GamePageProbe* page) {
        int n = 0;
        for (const auto& slot : page->next_animals_) n += slot.stone;
        return n;
    }
};

TEST_F(GamePageTest, BoxIsClosedAndTheBoardSwallowsTheTouchesItClaims) {
    open(level(170, 60, 0, 0, "deer,4"));
    EXPECT_EQ(page_->world_->GetGravity(), b2Vec2(0, -20));
    // A set makes the comparison independent of the order in which Box2D lists the fixtures. The
    // direction of an edge still counts: the same edge with its two ends swapped would be another
    // entry.
    std::set<std::vector<float>> edges;
    for (b2Fixture* f = page_->ground_body_->GetFixtureList(); f; f = f->GetNext()) {
        ASSERT_EQ(f->GetType(), b2Shape::e_edge);
        auto* edge = static_cast<b2EdgeShape*>(f->GetShape());
        // The world is in metres at 32 pixels each. Scaling by a power of two changes only a
        // float's exponent, so 52 / 32 = 1.625 comes back as exactly 52 and the sets can be
        // compared without a tolerance.
        edges.insert({edge->m_vertex1.x * 32, edge->m_vertex1.y * 32, edge->m_vertex2.x * 32, edge->m_vertex2.y * 32});
    }
    std::set<std::vector<float>> box = {
        {50, 52, 50, 680}, {50, 52, 590, 52}, {50, 680, 590, 680}, {590, 680, 590, 52}};
    EXPECT_EQ(edges, box);
    EXPECT_EQ(page_->score_label_->getString(), "0/170");
    ASSERT_EQ(page_->goal_labels_.size(), 1u);
    EXPECT_EQ(page_->goal_labels_[0]->getString(), "4");
    // A vector rather than a set: the order of the menu's children is checked too, not only which
    // tags exist.
    std::vector<int> tags;
    for (engine::Node* item : page_->prop_menu_->getChildren()) tags.push_back(item->getTag());
    EXPECT_EQ(tags, (std::vector<int>{1, 0, 2, 4}));

    // A handler behind the board sees a touch only when the board does not claim it.
    struct Behind : engine::TouchDelegate {
        int began = 0;
        // Counts the touch and then, through the comma operator, claims it.
        bool touchBegan(engine::Touch*) override { return ++began, true; }
    } behind;
    auto& touches = engine::Director::instance().touchDispatcher();
    EXPECT_EQ(touches.priorityOf(page_), 0);
    // Priority 1 places this handler after the board, which is registered at 0.
    touches.addTargetedDelegate(&behind, 1, false);
    h_.down(300, 300);
    h_.up(300, 300);
    EXPECT_EQ(behind.began, 0);
    // With its input off the board declines the touch, so the same press at the same point now
    // reaches the handler behind it.
    page_->input_enabled_ = false;
    h_.down(300, 300);
    h_.up(300, 300);
    EXPECT_EQ(behind.began, 1);
    // The handler is a local of this test while the dispatcher outlives it, so it has to be taken
    // out before the function returns.
    touches.removeDelegate(&behind);
}

// Where a node sits, how it is scaled and on which layer; anchor only when given.
struct Placed {
    const char* what;
    engine::Node* node;
    float x, y, scale_x, scale_y;
    int z;
    std::optional<engine::Vec2> anchor = std::nullopt;
};

// Checks one node against its row. The null check is an ASSERT, which leaves only this function,
// so a missing node fails under its own name and the caller goes on with the remaining rows.
void expectPlaced(const Placed& p) {
    SCOPED_TRACE(p.what);
    ASSERT_NE(p.node, nullptr);
    EXPECT_FLOAT_EQ(p.node->getPosition().x, p.x);
    EXPECT_FLOAT_EQ(p.node->getPosition().y, p.y);
    EXPECT_FLOAT_EQ(p.node->getScaleX(), p.scale_x);
    EXPECT_FLOAT_EQ(p.node->getScaleY(), p.scale_y);
    EXPECT_EQ(p.node->getZOrder(), p.z);
    if (p.anchor) {
        EXPECT_EQ(p.node->getAnchorPoint(), *p.anchor);
    }
}

// Screens whose two scales differ, so that every mix-up of sx, sy and bs shows on one of
// them: the button scale is sx on the tall one and sy on the wide one.
struct Screen {
    float width, height;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter in
// failure messages, instead of dumping the struct's bytes.
void PrintTo(const Screen& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class StretchedGamePageTest : public GamePageTest, public ::testing::WithParamInterface<Screen> {
protected:
    // For 480x1200 this gives sx = 0.75, sy = 1.25 and bs = 0.75; for 960x720 it gives sx = 1.5,
    // sy = 0.75 and bs = 0.75. The order of the members matters, since bs is initialised from the
    // two before it.
    float sx = GetParam().width / 640, sy = GetParam().height / 960, bs = std::min(sx, sy);
    void SetUp() override { engine::View::instance().setDesignResolutionSize(GetParam().width, GetParam().height); }
    // The metrics are process-wide: later tests expect the design screen again.
    void TearDown() override {
        // The design size goes back first, so that DoInit works from 640 by 960 again.
        engine::View::instance().setDesignResolutionSize(640, 960);
        util::WindowUtil::DoInit();
    }
};

INSTANTIATE_TEST_SUITE_P(Screens, StretchedGamePageTest, ::testing::Values(Screen{480, 1200}, Screen{960, 720}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             const Screen& s = info.param;
                             // Compares the width with the one that would keep the 640:960 shape.
                             // 480 is below 1200 * 640 / 960 = 800, giving "Tall480x1200"; 960 is
                             // above 480, giving "Wide960x720". The casts to int keep a decimal
                             // point out, as test names may hold only letters, digits and
                             // underscores.
                             return std::string(s.width < s.height * 640 / 960 ? "Tall" : "Wide") +
                                    std::to_string(int(s.width)) + "x" + std::to_string(int(s.height));
                         });

TEST_P(StretchedGamePageTest, TheBoardIsLaidOutByTheScreenScales) {
    open(level(170, 60, 0, 0, "deer,4,cat,2"), 0);
    // The expected positions below are built from the fixture's own scales, so the test stops here
    // if the game worked out different ones.
    ASSERT_FLOAT_EQ(util::WindowUtil::scale_x, sx);
    ASSERT_FLOAT_EQ(util::WindowUtil::scale_y, sy);
    ASSERT_FLOAT_EQ(util::WindowUtil::button_scale, bs);
    const float W = GetParam().width, H = GetParam().height;
    auto item = [&](int tag) { return page_->prop_menu_->getChildByTag(tag); };
    const engine::Vec2 kLowerLeft(0, 0), kLowerRight(1, 0);
    // Positions are design coordinates times sx and sy. The background, side pictures and score
    // bar stretch on each axis, while buttons, labels and panels keep their shape through bs. The
    // offsets of 16 and 15 on the score bar and score are plain pixels that no scale touches: with
    // sy = 1.25 the bar sits at 694 * 1.25 + 16 = 883.5.
    std::vector<Placed> table = {
        {"background", h_.findImage("gamepage/gamebg_1.jpg"), W / 2, H / 2, sx, sy, 0, engine::Vec2(0.5f, 0.5f)},
        {"left side", h_.findImage("gamepage/leftitem_1.png"), 0, 0, sx, sy, 2, kLowerLeft},
        {"right side", h_.findImage("gamepage/rightitem_1.png"), 640 * sx, 0, sx, sy, 2, kLowerRight},
        {"prop bar", h_.findImage("gamepage/probg.png"), W / 2, 920 * sy, bs, bs, 0},
        {"prop menu", page_->prop_menu_, 0, 0, 1, 1, 1, kLowerLeft},
        {"bomb", item(1), 240 * sx, 920 * sy, bs, bs, 0},
        {"add time", item(0), 320 * sx, 920 * sy, bs, bs, 0},
        {"reset", item(2), 400 * sx, 920 * sy, bs, bs, 0},
        {"pause", item(4), 150 * sx, 920 * sy, bs, bs, 0},
        {"score bar", page_->score_bar_, 349 * sx, 694 * sy + 16, sx, sy, 3},
        {"score bar picture", page_->score_bar_->getSprite(), 0, 0, sx, sy, 0},
        {"combo banner", page_->combo_banner_, W / 2, H / 2, bs, bs, 5},
        {"clock background", h_.findImage("gamepage/timebg.png"), 540 * sx, 910 * sy, bs, bs, 0},
        {"score", page_->score_label_, W / 2, 695 * sy + 15, bs, bs, 10},
        {"clock", page_->time_label_, 560 * sx, 915 * sy, bs, bs, 0},
        {"goal panel", h_.findImage("gamepage/taskbg.png"), W / 2, 860 * sy, bs, bs, 0},
    };
    // The three counts stand 75 design units apart from 280, so at sx = 0.75 they are at 210,
    // 266.25 and 322.5.
    for (int i = 0; i < 3; ++i)
        table.push_back({"prop count", page_->prop_labels_[i], float(75 * i) * sx + 280 * sx, 900 * sy, bs, bs, 0});
    // The level asks for deer first and cat second, which are kinds 2 and 4; the icons follow the
    // order of the goals.
    const char* icons[] = {"gamerole/animal_02.png", "gamerole/animal_04.png"};
    // Both counters use the same picture, so a search by image name alone could not tell them
    // apart. They are collected together and matched to the goals by index, which is why their
    // number is asserted before the loop.
    std::vector<engine::Node*> counter_backgrounds = h_.findAll([](engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s && s->imageName() == "gamepage/numbg.png";
    });
    ASSERT_EQ(counter_backgrounds.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const float x = float(80 * i) * sx;
        table.push_back({"goal icon", h_.findImage(icons[i]), x + 90 * sx, 865 * sy, 0.5f * bs, 0.5f * bs, 0});
        table.push_back({"goal counter background", counter_backgrounds[size_t(i)], x + 130 * sx, 865 * sy, bs, bs, 0});
        table.push_back({"goal counter", page_->goal_labels_[size_t(i)], x + 130 * sx, 865 * sy, bs, bs, 0});
    }
    for (const Placed& p : table) expectPlaced(p);

    EXPECT_FALSE(page_->combo_banner_->isVisible());
    EXPECT_EQ(page_->score_bar_->getMidpoint(), engine::Vec2(0, 0));
    EXPECT_EQ(page_->score_bar_->getBarChangeRate(), engine::Vec2(1, 0));
    EXPECT_FLOAT_EQ(page_->score_bar_->getPercentage(), 0.f);
    EXPECT_EQ(page_->score_label_->fontName(), MultilanguageUtil::CurrentFontFileName());
    EXPECT_EQ(page_->time_label_->fontName(), MultilanguageUtil::CurrentFontFileName());
    EXPECT_EQ(page_->time_label_->getString(), "60");
    EXPECT_EQ(page_->prop_labels_[0]->fontName(), "");
    EXPECT_EQ(page_->goal_labels_[1]->fontName(), "");
    EXPECT_EQ(page_->goal_labels_[1]->getString(), "2");
}

TEST_P(StretchedGamePageTest, TheBoxStretchesWhilePiecesAndTheirReachFollowTheButtonScale) {
    open(level(100, 60, 0, 0));
    std::set<std::vector<float>> edges;
    for (b2Fixture* f = page_->ground_body_->GetFixtureList(); f; f = f->GetNext()) {
        auto* edge = static_cast<b2EdgeShape*>(f->GetShape());
        edges.insert({edge->m_vertex1.x * 32, edge->m_vertex1.y * 32, edge->m_vertex2.x * 32, edge->m_vertex2.y * 32});
    }
    const float left = 50 * sx, right = 590 * sx, floor = 52 * sy, lid = 680 * sy;
    EXPECT_EQ(edges, (std::set<std::vector<float>>{
                         {left, floor, left, lid}, {left, floor, right, floor}, {left, lid, right, lid}, {right, lid, right, floor}}));

    // Overwrites the upcoming batch with kinds 1 to 6 and a stone in slot 4, so that what falls
    // does not depend on chance.
    for (int i = 0; i < 6; ++i) page_->next_animals_[i] = {i + 1, i == 4 ? 1 : 0};
    page_->initBalls();
    page_->showNextAnimalList();
    std::vector<b2Body*> pieces = page_->pieces();
    ASSERT_EQ(pieces.size(), 6u);
    // Box2D puts a new body at the head of its list, so the pieces come newest first. Reversed,
    // index i is slot i.
    std::reverse(pieces.begin(), pieces.end());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "slot " << i);
        b2Body* body = pieces[size_t(i)];
        AnimalInfo* info = GamePage::infoOf(body);
        const float x = float(50 * i + 180) * sx;
        EXPECT_FLOAT_EQ(body->GetPosition().x * 32, x);
        EXPECT_FLOAT_EQ(body->GetPosition().y * 32, 600 * sy);
        EXPECT_FLOAT_EQ(body->GetFixtureList()->GetShape()->m_radius * 32, 37.121f * bs);
        // No frame has run since the drop, so the sprite must already have been put on its body
        // when the piece was made.
        expectPlaced({"piece", info->sprite, x, 600 * sy, bs, bs, 0, engine::Vec2(0.5f, 0.5f)});
        if (info->stone_sprite) expectPlaced({"stone", info->stone_sprite, x, 600 * sy, bs, bs, 0});
        expectPlaced({"preview", page_->next_sprites_[i], float(80 * i + 115) * sx, 760 * sy, bs, bs, 0});
    }
    // The loop skips the stone check when there is no stone sprite. This makes sure that slot 4
    // had one and was really checked.
    EXPECT_NE(GamePage::infoOf(pieces[4])->stone_sprite, nullptr);

    // The reach is 120 pixels times the button scale.
    const float reach = 120 * bs;
    b2Body* a = page_->place(1, 200, 300);
    b2Body* b = page_->place(1, 200 + reach, 300);
    // Both screens have bs = 0.75 and so a reach of 90: the pieces stand at 200, 290 and 380.05.
    // The step from a to b is exactly the reach and still links, while the step from b to c is
    // 0.05 too long, so the chain ends at b.
    b2Body* c = page_->place(1, 200 + 2 * reach + 0.05f, 300);
    h_.down(200, 300);
    for (b2Body* body : {a, b, c}) h_.move(body->GetPosition().x * 32, 300);
    EXPECT_EQ(page_->chain_, (std::vector<b2Body*>{a, b}));
    h_.up(0, 0);

    // The combo banner pops by the screen's own two scales, not the button scale.
    std::vector<b2Body*> run;
    // Four pieces of one kind, 60 pixels apart at bs = 0.75 and so well inside the reach of 90.
    for (int i = 0; i < 4; ++i) run.push_back(page_->place(2, 100 + 80 * bs * float(i), 400));
    h_.down(100, 400);
    for (b2Body* body : run) h_.move(body->GetPosition().x * 32, 400);
    h_.up(0, 0);
    // The body is expected to be gone by now, so its pointer is only handed over here and not
    // followed.
    EXPECT_FALSE(page_->alive(run[0]));
    h_.seconds(0.4);
    // On the tall screen this is 1.125 wide by 1.875 high, on the wide one 2.25 by 1.125. The
    // tolerance is there because the scale is reached through an animation.
    EXPECT_NEAR(page_->combo_banner_->getScaleX(), 1.5f * sx, 1e-3);
    EXPECT_NEAR(page_->combo_banner_->getScaleY(), 1.5f * sy, 1e-3);
}

TEST_F(GamePageTest, BatchesComeFromTheLevelRecordThroughTheProcesssRandomStream) {
    GamePageProbe* page = offStage(level(100, 60, 2, 2, "cat,5,rabbit,5,deer,1"));
    // The same record as in the level's table: interval 2, two stones, and the goals cat, rabbit
    // and deer as kinds 4, 5 and 2 in the order they are listed.
    const rules::BatchDraw record(2, 2, {4, 5, 2});
    for (int batch = 0; batch < 6; ++batch) {
        SCOPED_TRACE(testing::Message() << "batch " << batch);
        // srand48 seeds a generator shared by the whole process. Seeding it with the same value
        // before each of the two draws gives both the same numbers, so the batches agree only if
        // the page uses the stream just as the record does. A new seed per batch keeps a mismatch
        // in one from spreading to the next.
        srand48(100 + batch);
        const rules::BatchDraw::Batch expected = record.draw(batch, rules::systemRandom());
        srand48(100 + batch);
        page->generateNextAnimalType();
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(page->next_animals_[i].kind, expected[size_t(i)].kind) << "slot " << i;
            EXPECT_EQ(page->next_animals_[i].stone, expected[size_t(i)].stone ? 1 : 0) << "slot " << i;
        }
        // The expected draw was given the batch's index, while the page keeps its own count. It
        // goes up by one per generated batch, and building the page adds nothing to it.
        EXPECT_EQ(page->round().batchCount(), batch + 1);
    }
}

TEST_F(GamePageTest, StoneCountsOutsideTheSlotsAreClampedAndLoggedOnce) {
    struct Case {
        int stone_count, stones;
        bool logged;
    };
    // 9 comes down to the six slots and -3 goes up to 1, each with a log entry. 0 also gives one
    // stone but is not logged, and 6 is used as it is. With interval 1 each of the three batches
    // carries stones.
    const Case cases[] = {{9, 6, true}, {-3, 1, true}, {0, 1, false}, {6, 6, false}};
    for (const Case& c : cases) {
        // The harness's log goes on growing over the cases, so each one is judged by the
        // difference. The count is taken before the page is built and read after three batches,
        // which shows that the entry is made once per page and not once per batch.
        int before = h_.countLog("stone_count");
        GamePageProbe* page = offStage(level(100, 60, 1, c.stone_count));
        for (int batch = 0; batch < 3; ++batch) {
            page->generateNextAnimalType();
            EXPECT_EQ(stonesIn(page), c.stones) << "stone_count " << c.stone_count;
        }
        EXPECT_EQ(h_.countLog("stone_count") - before, c.logged ? 1 : 0) << "stone_count " << c.stone_count;
    }
}

TEST_F(GamePageTest, FourGoalCountersStayOnTheirPillsAndThePillsClearTheNextIcon) {
    open(level(100, 60, 0, 0, "cat,17,rabbit,5,chicken,1,pander,100"));
    // Brings the chicken goal from 1 to 0, which shows as "OK"; the next line takes pander from
    // 100 to 99. The four labels then cover a two-digit number, a single digit, a word and a count
    // that has lost its third digit.
    page_->reduceNeedClearNum("animal_06", 1);
    page_->reduceNeedClearNum("animal_01", 1);
    const float bs = util::WindowUtil::button_scale;
    const float goal_row = 865 * util::WindowUtil::scale_y;
    auto inGoalRow = [&](const char* prefix) {
        return h_.findAll([&](engine::Node* n) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            // Pictures under gamerole/ also serve the pieces and previews, so the row's height is
            // needed to pick out the goal icons. rfind with position 0 is a starts-with test. The
            // exact comparison holds because the row is worked out from the same product; if
            // nothing matched, the size checks below would stop the test.
            return s && s->imageName().rfind(prefix, 0) == 0 && s->getPosition().y == goal_row;
        });
    };
    std::vector<engine::Node*> pills = inGoalRow("gamepage/numbg.png");
    std::vector<engine::Node*> icons = inGoalRow("gamerole/");
    ASSERT_EQ(pills.size(), 4u);
    ASSERT_EQ(icons.size(), 4u);
    struct Case {
        const char* text;
        bool full_size;
    };
    // The pill holds 32 points of label: "OK" and long counts are drawn smaller.
    const Case cases[] = {{"17", false}, {"5", true}, {"OK", false}, {"99", false}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].text);
        engine::Label* label = page_->goal_labels_[i];
        EXPECT_EQ(label->getString(), cases[i].text);
        EXPECT_LE(label->getContentSize().width * label->getScale(), 32 * bs + 1e-3f);
        if (cases[i].full_size) EXPECT_FLOAT_EQ(label->getScale(), bs);
        else EXPECT_GT(label->getScale(), 0.7f * bs) << "still readable";
        EXPECT_EQ(label->getPosition(), pills[i]->getPosition());
        // The last pill has no icon to its right.
        if (i + 1 == 4) continue;
        // The animal's token fills 74 of its picture's 84 points.
        const float pill_right = pills[i]->getPosition().x + pills[i]->getContentSize().width * pills[i]->getScale() / 2;
        // For a picture 84 points wide at half size, the token reaches 74 / 84 * 84 * 0.5 / 2 =
        // 18.5 points left of the icon's centre, where the whole picture would reach 21.
        const float token_left =
            icons[i + 1]->getPosition().x - 74.f / 84 * icons[i + 1]->getContentSize().width * icons[i + 1]->getScale() / 2;
        EXPECT_LE(pill_right, token_left);
    }
}

TEST_F(GamePageTest, GoalsBeyondSixAndUnknownKindsStayInsideTheGoalList) {
    GamePageProbe* page = offStage(level(100, 60, 0, 0,
                                         "pander,1,deer,1,monkey,1,cat,1,rabbit,1,tiger,4,chicken,1,cat,2"));
    // Each listed goal gets a label, the unknown tiger and the second cat included.
    ASSERT_EQ(page->goal_labels_.size(), 8u);
    EXPECT_EQ(h_.countLog("tiger"), 1);
    // The kinds are drawn at random, so many batches are made to give an out-of-range kind from
    // the longer goal list a chance to show.
    for (int batch = 0; batch < 50; ++batch) {
        page->generateNextAnimalType();
        for (const auto& slot : page->next_animals_) {
            EXPECT_GE(slot.kind, 1);
            EXPECT_LE(slot.kind, 6);
        }
    }
    page->reduceNeedClearNum("animal_04", 1);
    page->reduceNeedClearNum("animal_01", 1);
    std::vector<std::string> texts;
    for (engine::Label* label : page->goal_labels_) texts.push_back(label->getString());
    // One cleared cat counts for both cat goals: the one at index 3 goes from 1 to "OK" and the
    // last from 2 to 1. The tiger goal keeps its 4, as no clear reported here belongs to it.
    EXPECT_EQ(texts, (std::vector<std::string>{"OK", "1", "1", "OK", "1", "4", "1", "1"}));
}

TEST_F(GamePageTest, ABatchFallsFromSixPointsAndTheNextOneIsPreviewedAboveTheLid) {
    open(level(100, 60, 0, 0));
    for (int i = 0; i < 6; ++i) page_->next_animals_[i] = {i + 1, i == 2 ? 1 : 0};
    page_->initBalls();
    std::vector<b2Body*> pieces = page_->pieces();
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(page_->round().dropCount(), 1);
    std::reverse(pieces.begin(), pieces.end());  // oldest first: slot order
    for (int i = 0; i < 6; ++i) {
        b2Body* body = pieces[size_t(i)];
        AnimalInfo* info = GamePage::infoOf(body);
        EXPECT_FLOAT_EQ(body->GetPosition().x * 32, float(180 + 50 * i));
        EXPECT_FLOAT_EQ(body->GetPosition().y * 32, 600.f);
        EXPECT_EQ(info->name, "animal_0" + std::to_string(i + 1));
        EXPECT_EQ(info->is_stone, i == 2);
        ASSERT_EQ(body->GetFixtureList()->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(body->GetFixtureList()->GetShape()->m_radius, 37.121f / 32);
        EXPECT_FLOAT_EQ(body->GetFixtureList()->GetFriction(), 1000.f);
        EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 2.f);
    }
    AnimalInfo* stone = GamePage::infoOf(pieces[2]);
    ASSERT_NE(stone->stone_sprite, nullptr);
    EXPECT_EQ(stone->stone_sprite->imageName(), "gamerole/animal_stone_03.png");
    EXPECT_TRUE(stone->stone_sprite->isVisible());
    EXPECT_FALSE(stone->sprite->isVisible());
    // Runs one frame so that the body moves; the stone picture and the hidden animal picture have
    // to follow it together.
    h_.frames(1);
    EXPECT_EQ(stone->stone_sprite->getPosition(), stone->sprite->getPosition());

    page_->showNextAnimalList();
    // Keeps the sprite pointers of the first preview, to show below that the second one reuses the
    // same objects.
    std::vector<engine::Sprite*> first(std::begin(page_->next_sprites_), std::end(page_->next_sprites_));
    // Turns the kinds round to 6 down to 1 and moves the stone to slot 0, so that the pictures
    // have to change in the slots.
    for (int i = 0; i < 6; ++i) page_->next_animals_[i] = {6 - i, i == 0 ? 1 : 0};
    page_->showNextAnimalList();
    for (int i = 0; i < 6; ++i) {
        engine::Sprite* preview = page_->next_sprites_[i];
        EXPECT_EQ(preview, first[size_t(i)]) << "re-textured, not replaced";
        EXPECT_EQ(preview->getPosition(), engine::Vec2(float(80 * i + 115), 760.f));
        EXPECT_EQ(preview->imageName(), i == 0 ? "gamerole/animal_stone_06.png"
                                               : "gamerole/animal_0" + std::to_string(6 - i) + ".png");
    }
}

// Frames after kGameStart at which a new batch appeared.
std::vector<int> dropFrames(testing_support::Harness& h, GamePageProbe* page, int frames) {
    std::vector<int> drops;
    size_t seen = page->pieces().size();
    // Frame 0 stands for pieces already on the board when counting begins. A caller that counts in
    // several stretches gets this entry again at the start of each one.
    if (seen) drops.push_back(0);
    for (int frame = 1; frame <= frames; ++frame) {
        h.frames(1);
        size_t now = page->pieces().size();
        // Any change in the number of pieces counts as a drop, so this only works while nothing is
        // cleared from the board.
        if (now != seen) drops.push_back(frame);
        seen = now;
    }
    return drops;
}

TEST_F(GamePageTest, BatchesFallAtOnceThenAt3_6_6_6_9_6SecondsThenEvery4_5) {
    open(level(100, 600, 0, 0));
    EXPECT_TRUE(page_->pieces().empty()) << "nothing falls before the start";
    util::post_notification(GameConfig::kGameStart);
    EXPECT_EQ(page_->pieces().size(), 6u);
    // The preview shrinks away on the drop tick (3 s) and is back when the batch falls.
    std::vector<int> drops = dropFrames(h_, page_, 215);
    // Frame 215 is the last one before the second batch falls. The drop tick came at frame 180 and
    // the batch waits 0.6 s, or 36 frames, so the preview has shrunk completely by now.
    EXPECT_FLOAT_EQ(page_->next_sprites_[0]->getScaleX(), 0.f);
    std::vector<int> more = dropFrames(h_, page_, 1422 - 215);
    // Leaves out the second stretch's entry for the pieces already there, and adds 215 so that its
    // frames count from the start again.
    for (size_t i = 1; i < more.size(); ++i) drops.push_back(more[i] + 215);
    // The early ticks come every 180 frames and each batch falls 36 later: 216, 396, 576. When the
    // fourth batch lands at 576 the steady tick of 270 frames begins, so the fifth falls at 576 +
    // 270 + 36 = 882 and the later ones 270 apart.
    EXPECT_EQ(drops, (std::vector<int>{0, 216, 396, 576, 882, 1152, 1422}));
    EXPECT_FLOAT_EQ(page_->next_sprites_[0]->getScaleX(), 1.f);
    EXPECT_EQ(page_->round().dropCount(), 7);
}

// Frames after kGameStart at which a batch fell and at which the clock ticked, with the
// timers stopped for `stop_frames` from frame `stop_at` (none when stop_frames is 0).
struct Round {
    std::vector<int> drops, ticks;
};
Round playRound(testing_support::Harness& h, GamePageProbe* page, int frames, int stop_at, int stop_frames) {
    // The first batch falls with the start notification, before this function is called, so it is
    // entered as frame 0 without looking at the board.
    Round round{{0}, {}};
    size_t pieces = page->pieces().size();
    int time_left = page->round().timeLeft();
    for (int frame = 1; frame <= frames; ++frame) {
        // Stop and restart both come before their frame is run, so exactly stop_frames frames pass
        // with the timers stopped: a stop at 100 for 120 frames covers frames 100 to 219.
        if (stop_frames > 0 && frame == stop_at) page->StopAllTime();
        if (stop_frames > 0 && frame == stop_at + stop_frames) util::post_notification(GameConfig::kRestartAllTime);
        h.frames(1);
        if (page->pieces().size() != pieces) round.drops.push_back(frame);
        if (page->round().timeLeft() != time_left) round.ticks.push_back(frame);
        pieces = page->pieces().size();
        time_left = page->round().timeLeft();
    }
    return round;
}

// What a stop of `length` frames from `at` should do to the frames of an unstopped round:
// everything due after the stop began comes `length` frames later, except a drop whose
// 0.6 s wait had begun, which falls when it was due.
std::vector<int> shifted(const std::vector<int>& frames, int at, int length, int waiting_drop = -1) {
    std::vector<int> out;
    // With a stop at 190 for 60 frames, the drop at 216 is named as waiting and stays, while the
    // one at 396 moves to 456. A frame equal to at is already moved, because the stop comes before
    // that frame runs.
    for (int f : frames) out.push_back(f < at || f == waiting_drop ? f : f + length);
    return out;
}

TEST_F(GamePageTest, AStopAndItsRestartDelayTheDropsAndTheClockByTheStopAndChangeNothingElse) {
    struct Case {
        const char* when;
        int at, length, waiting_drop;
    };
    const Case cases[] = {
        {"between two early drop ticks", 100, 120, -1},
        {"inside the wait of the second batch", 190, 60, 216},
        {"after the fourth batch", 700, 90, -1},
        {"just before the clock ticks", 119, 1, -1},
    };
    open(level(100, 600, 0, 0));
    util::post_notification(GameConfig::kGameStart);
    // The unstopped round is the measure for all the cases: the expected frames are shifted from
    // it rather than written out for each case.
    const Round plain = playRound(h_, page_, 1500, 0, 0);
    ASSERT_EQ(plain.drops, (std::vector<int>{0, 216, 396, 576, 882, 1152, 1422}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // A new board for each case, since the previous round has used up its early drops and part
        // of its clock.
        open(level(100, 600, 0, 0));
        util::post_notification(GameConfig::kGameStart);
        // Runs longer by the length of the stop, so that drops and ticks pushed back at the end of
        // the round still fall within the frames played.
        const Round stopped = playRound(h_, page_, 1500 + c.length, c.at, c.length);
        std::vector<int> drops = shifted(plain.drops, c.at, c.length, c.waiting_drop);
        // The clock has no wait between falling due and ticking, so no frame is exempt from the
        // shift here.
        std::vector<int> ticks = shifted(plain.ticks, c.at, c.length);
        EXPECT_EQ(stopped.drops, drops);
        EXPECT_EQ(stopped.ticks, ticks);
    }
}

TEST_F(GamePageTest, ARestartWhileTheTimersRunAndAFourthBatchLandingWhileStoppedKeepTheCadence) {
    open(level(100, 600, 0, 0));
    util::post_notification(GameConfig::kGameStart);
    h_.frames(100);
    util::post_notification(GameConfig::kRestartAllTime);  // nothing stopped: nothing changes
    // The frames count from 100, so 216, 396 and 576 read as 116, 296 and 476.
    EXPECT_EQ(playRound(h_, page_, 500, 0, 0).drops, (std::vector<int>{0, 116, 296, 476}));

    // Stopped inside the fourth batch's wait: it lands, and the steady 4.5 s starts at the restart.
    open(level(100, 600, 0, 0));
    util::post_notification(GameConfig::kGameStart);
    // Frame 550 lies between the tick at 540 and the landing at 576, which leaves 26 frames of the
    // wait.
    h_.frames(550);
    page_->StopAllTime();
    EXPECT_EQ(playRound(h_, page_, 200, 0, 0).drops, (std::vector<int>{0, 26}));
    EXPECT_EQ(page_->round().dropCount(), 4);
    EXPECT_FALSE(page_->isScheduled("initByTime")) << "nothing falls while stopped";
    util::post_notification(GameConfig::kRestartAllTime);
    // Counted from the restart, the first steady tick comes after 270 frames and its batch falls
    // 36 later, at 306; the next follows 270 after that.
    EXPECT_EQ(playRound(h_, page_, 600, 0, 0).drops, (std::vector<int>{0, 306, 576}));
}

TEST_F(GamePageTest, TheFourthBatchAfterTheClockRanOutDoesNotRestartTheDropTick) {
    open(level(100, 600, 0, 0));
    util::post_notification(GameConfig::kGameStart);
    h_.frames(500);
    // Only the round's state is set, so the drop timer goes on: the tick at 540 still comes and
    // the fourth batch lands at 576, inside the 600 frames played. What must not follow is the
    // steady tick which that landing would otherwise start.
    page_->round_.setTimeOver();
    h_.frames(100);
    EXPECT_EQ(page_->round().dropCount(), 4);
    EXPECT_FALSE(page_->isScheduled("initByTime"));
    EXPECT_TRUE(page_->isScheduled("flushTime"));
}

TEST_F(GamePageTest, ObservesTheLevelNotificationsAndPlaysItsMusicOnlyWhileOnStage) {
    useLevelTable(h_.dataDir(), level(100, 60, 0, 0));
    GamePageProbe* waiting = GamePageProbe::create(&chapter_);
    util::post_notification(GameConfig::kGameStart);
    EXPECT_TRUE(waiting->pieces().empty());

    open(level(100, 60, 0, 0));
    auto& audio = engine::AudioEngine::instance();
    EXPECT_EQ(audio.backgroundTrack(), "music/bg1.wav");
    EXPECT_TRUE(audio.backgroundLoop());
    // The page that was created but not shown has added no observer, so only the one on stage is
    // counted.
    EXPECT_EQ(engine::NotificationCenter::instance().observerCount(GameConfig::kGameStart), 1);

    // Replacing the scene drops its hold on the page. The extra reference keeps the page alive so
    // that it can still be examined after it has left the stage, and is given back at the end.
    page_->retain();
    engine::Director::instance().replaceScene(engine::Scene::create());
    h_.frames(1);
    EXPECT_EQ(audio.backgroundTrack(), "music/bg.mp3");
    EXPECT_TRUE(audio.backgroundLoop());
    util::post_notification(GameConfig::kGameStart);
    util::post_notification(GameConfig::kRestartAllTime);
    EXPECT_TRUE(page_->pieces().empty());
    EXPECT_FALSE(page_->isScheduled("initByTime"));
    EXPECT_FALSE(engine::Director::instance().touchDispatcher().isRegistered(page_));
    page_->release();
}

TEST_F(GamePageTest, EnteringSpendsOneEnergyUnitAndStartsTheRefillWhenSixAreLeft) {
    using datamanager::EnergyManager;
    struct Case {
        int before, after;
        bool refill_starts;
    };
    const Case cases[] = {{7, 6, true}, {3, 2, false}, {0, -1, false}};
    useLevelTable(h_.dataDir(), level(100, 60, 0, 0));
    // An empty scene is put on stage first, so that each case enters the level by replacing a
    // running scene.
    h_.start(engine::Scene::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "energy " << c.before);
        // Both values are stored before the screen is built. Clearing the begin time to 0 lets a
        // refill started by this entry be told from one left by the case before.
        util::ReaderWriter::SaveIntegerToXML(datamanager::kTotalEnergyNumKey, c.before);
        util::ReaderWriter::SaveIntegerToXML(datamanager::kEnergyBeginTimeKey, 0);
        engine::Scene* scene = GamePageProbe::scene(&chapter_, &page_);
        EXPECT_EQ(EnergyManager::GetEnergyNum(), c.before) << "building the screen spends nothing";
        engine::Director::instance().replaceScene(scene);
        h_.frames(1);
        EXPECT_EQ(EnergyManager::GetEnergyNum(), c.after);
        EXPECT_EQ(EnergyManager::GetEnergyBeginTime(),
                  c.refill_starts ? int(engine::Clock::instance().now()) : 0);
        // A second frame on the same screen shows that the unit is spent on entering and not while
        // the screen runs.
        h_.frames(1);
        EXPECT_EQ(EnergyManager::GetEnergyNum(), c.after) << "once per entry";
    }
}

TEST_F(GamePageTest, RandomBodyIsAPieceAndNoneOnAnEmptyBoard) {
    open(level(100, 60, 0, 0));
    EXPECT_EQ(page_->getRandomBody(), nullptr);
    b2Body* a = page_->place(1, 200, 200);
    b2Body* b = page_->place(2, 300, 200);
    b2Body* c = page_->place(3, 400, 200);
    // One draw over the pieces, counted along the body list (newest first); the box
    // body is not among them.
    page_->random_ = scriptedRandom({0, 1, 2, 5});
    EXPECT_EQ(page_->getRandomBody(), c);
    EXPECT_EQ(page_->getRandomBody(), b);
    EXPECT_EQ(page_->getRandomBody(), a);
    EXPECT_EQ(page_->getRandomBody(), a);
    // Another kind for the reset prop comes from the same stream.
    page_->random_ = scriptedRandom({2, 3});
    EXPECT_EQ(page_->GetRandTypeBySelf(3), 4);
}

TEST_F(GamePageTest, DrawsTheWorldsShapesAt32PixelsPerMetre) {
    open(level(100, 60, 0, 0));
    page_->place(1, 200, 300);
    // A renderer that records outlines and ignores all else, so the physics drawing can be checked
    // as points without any pixels. The points are copied during the call because the pointer
    // belongs to the caller.
    struct Lines : engine::Renderer {
        std::vector<std::vector<engine::Vec2>> lines;
        engine::Size pixelSize() const override { return engine::Size(640, 960); }
        void beginFrame(const engine::Color4B&) override {}
        void endFrame() override {}
        void drawQuad(engine::Texture*, const engine::Vec2[4], const engine::Rect&, const engine::Color4B&) override {}
        void drawSolidQuad(const engine::Vec2[4], const engine::Color4B&) override {}
        void drawPolyline(const engine::Vec2* points, int count, bool, const engine::Color4B&) override {
            lines.emplace_back(points, points + count);
        }
        void drawSolidPolygon(const engine::Vec2*, int, const engine::Color4B&) override {}
    } lines;
    // With the identity transform the recorded points are plain screen pixels. No frame has run
    // since the piece was placed, so it is still at 200, 300.
    page_->draw(&lines, engine::AffineTransform::identity(), 1.f);
    int edges = 0, circles = 0;
    for (const auto& line : lines.lines) {
        if (line.size() == 2 && line[0].x == line[1].x && (line[0].x == 50 || line[0].x == 590)) ++edges;
        if (line.size() == 2 && line[0].y == line[1].y && (line[0].y == 52 || line[0].y == 680)) ++edges;
        // Box edges have two points, so a longer line can only be the outline of a piece.
        if (line.size() > 8) {
            ++circles;
            // The circle and its radius in one line: from the centre, then round.
            EXPECT_NEAR(line.front().distance(engine::Vec2(200, 300)), 0.f, 0.01f);
            // Starts at 1 because point 0 is the centre, which is not on the rim.
            for (size_t i = 1; i < line.size(); ++i)
                EXPECT_NEAR(line[i].distance(engine::Vec2(200, 300)), 37.121f, 0.01f);
        }
    }
    EXPECT_EQ(edges, 4);
    EXPECT_EQ(circles, 1);
}

TEST_F(GamePageTest, BackKeyClosesTheGame) {
    open(level(100, 60, 0, 0));
    h_.back();
    EXPECT_TRUE(engine::Director::instance().isEnded());
}

}  // namespace
