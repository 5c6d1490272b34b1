#pragma once
// The level screen opened up for wiring tests and benchmarks: the nodes and the board it
// keeps, pieces placed by hand, its random draws scripted, and a level table of the
// test's own. The round's state is read through GamePage::round(); round_ is open here
// only so that a test can set the clock or the score part-way through a level.
#include <fstream>
#include <string>
#include <vector>

#include "rules_scripted_random.h"

#include "Chapter.h"
#include "GamePage.h"
#include "NeedScore.h"
#include "engine/director.h"
#include "engine/file_utils.h"

class GamePageProbe : public GamePage {
public:
    static GamePageProbe* create(Chapter* chapter) { return engine::createAutoreleased<GamePageProbe>(chapter); }
    static engine::Scene* scene(Chapter* chapter, GamePageProbe** page) {
        engine::Scene* scene = engine::Scene::create();
        *page = create(chapter);
        scene->addChild(*page);
        return scene;
    }
    // A level screen on the harness's stage (first scene or replacing the one running),
    // one frame run and its intro gone.
    template <class Harness>
    static GamePageProbe* open(Harness& harness, Chapter* chapter) {
        GamePageProbe* page = nullptr;
        engine::Scene* staged = scene(chapter, &page);
        if (harness.running()) {
            engine::Director::instance().replaceScene(staged);
            harness.frames(1);
        } else {
            harness.start(staged);
        }
        page->dismissIntro();
        return page;
    }

    using GamePage::chain_;
    using GamePage::clear_list_;
    using GamePage::combo_banner_;
    using GamePage::goal_labels_;
    using GamePage::ground_body_;
    using GamePage::input_enabled_;
    using GamePage::link_sprites_;
    using GamePage::next_animals_;
    using GamePage::next_sprites_;
    using GamePage::prop_labels_;
    using GamePage::prop_menu_;
    using GamePage::random_;
    using GamePage::round_;
    using GamePage::score_bar_;
    using GamePage::score_label_;
    using GamePage::time_label_;
    using GamePage::world_;

    // Takes the intro away as its OK would, without starting the level.
    void dismissIntro() {
        std::vector<engine::Node*> intros;
        for (engine::Node* child : getChildren())
            if (dynamic_cast<NeedScore*>(child)) intros.push_back(child);
        for (engine::Node* intro : intros) intro->removeFromParent();
    }
    // A piece of kind 1..6 with its centre at a screen point.
    b2Body* place(int kind, float x, float y, bool stone = false) {
        return addPiece(kind, stone, engine::Vec2(x, y), b2Vec2(x / kPixelsPerMetre, y / kPixelsPerMetre));
    }
    // Piece bodies in body-list order (newest first).
    std::vector<b2Body*> pieces() const {
        std::vector<b2Body*> out;
        for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
            if (infoOf(body)) out.push_back(body);
        return out;
    }
    bool alive(const b2Body* body) const {
        for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
            if (b == body) return true;
        return false;
    }
};

// Makes the next level screen read a level table with one theme of the given level
// elements (level index 0 is the first). folder must exist and stay for the test.
inline void useLevelTable(const std::string& folder, const std::string& levels) {
    std::ofstream(folder + "/levelconfig.xml") << "<levels><theme id=\"1\">" << levels << "</theme></levels>";
    engine::FileUtils::instance().setSearchPaths({folder + "/"});
}
