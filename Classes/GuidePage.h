#pragma once
// The tutorial in front of a chapter's first level: the level screen plus its script.
// Chapter 0 drops one fixed batch with three equal pieces and, 2 s later, shows a hint
// sweeping a finger across them; clearing them hands over, once, to the real first
// level with its intro. Chapters without a script of their own hand over at once.
//
// Everything else is the level screen's own: its entering and leaving, touches, chains,
// clears and effects. What the tutorial leaves out it says through the level screen's
// hooks: it plays no round (no intro, clock, drops, result, energy or store), its goals
// are counted but not shown, and its prop and pause buttons are off.
#include "GamePage.h"
#include "engine/text_ahead.h"

class GuidePage : public GamePage {
public:
    static engine::Scene* scene(Chapter* chapter);
    static GuidePage* create(Chapter* chapter);
    ~GuidePage() override;

    void SelectGuideModeBy(Chapter* chapter);
    void DealFirstLevel();
    void ShowTips(float dt);
    static engine::LabelText HintText();
    void initNeedClearNum() override;
    // The end of a cleared piece's explosion: the hand-over.
    void smallBombCallBack(engine::Node* node) override;

protected:
    friend struct engine::Construction;
    GuidePage() = default;

    void openLevel(Chapter* chapter) override;
    bool playsRound() const override { return false; }
    // The hint goes for good at the first touch.
    void chainStarted() override;
    // The hint's text; the tutorial has no pause.
    std::vector<engine::LabelText> TextsAhead() const override { return {HintText()}; }
    // Replaces the tutorial with the chapter's real first level; only the first call counts.
    void handOver();

    engine::Sprite* finger_ = nullptr;
    engine::Sprite* bone_a_ = nullptr;
    engine::Sprite* bone_b_ = nullptr;
    bool handed_over_ = false;
};
