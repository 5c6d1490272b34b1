#pragma once
// The tutorial in front of a chapter's first level: the level screen without intro,
// clock, preview, goals shown, props or result. Chapter 0 drops one fixed batch with
// three equal pieces and, 2 s later, shows a hint sweeping a finger across them;
// clearing them hands over, once, to the real first level with its intro. Chapters
// without a script of their own hand over at once. Spends no energy, stores nothing.
#include "GamePage.h"

class GuidePage : public GamePage {
public:
    static engine::Scene* scene(Chapter* chapter);
    static GuidePage* create(Chapter* chapter);
    ~GuidePage() override;

    bool init(Chapter* chapter) override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;

    void SelectGuideModeBy(Chapter* chapter);
    void DealFirstLevel();
    void ShowTips(float dt);
    void initNeedClearNum() override;
    void smallBombCallBack(engine::Node* node);

protected:
    friend struct engine::Construction;
    GuidePage() = default;
    using GamePage::init;

    void openLevel(Chapter* chapter) override;
    // Only runs of three: points and a small explosion on each piece, no stones turned.
    void applyRunEffects(const rules::Run& run) override;
    // Replaces the tutorial with the chapter's real first level; only the first call counts.
    void handOver();

    engine::Sprite* finger_ = nullptr;
    engine::Sprite* bone_a_ = nullptr;
    engine::Sprite* bone_b_ = nullptr;
    bool handed_over_ = false;
};
