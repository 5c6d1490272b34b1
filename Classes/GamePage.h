#pragma once
// The level screen: a closed box in a Box2D world that animal pieces fall into in
// batches of six; dragging links pieces into a chain, releasing clears its runs.
//
// The screen holds the nodes, the physics world and the wiring. The level itself (the
// score, the clock, the goals, the batches and the end) is a rules::Round: the screen
// asks it, and applies what it answers to the nodes, the store, the tips and the
// overlays. A level runs from the intro's kGameStart to its one result: after the won
// or lost overlay no timer runs again and nothing more is judged, recorded or rewarded.
//
// Ownership: the layer owns the world (and with it every body) and the piece records;
// sprites, labels and overlays belong to the node tree.
//
// Defined in GamePage.cpp (construction, pieces, frame, chains), LevelScreen/
// GamePageRound.cpp (drops, clock, tips, the result) and LevelScreen/GamePageProps.cpp
// (the prop bar); the nodes themselves are built by the helpers in LevelScreen/.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "GameConfig.h"
#include "LevelConfig.h"
#include "PhysicsDebugDraw.h"
#include "Rules/ChainRules.h"
#include "Rules/GoalCounters.h"
#include "Rules/LevelTips.h"
#include "Rules/RandomSource.h"
#include "Rules/ResumableTick.h"
#include "Rules/Round.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/progress_bar.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/text_ahead.h"

class Chapter;

// The record every piece body carries as its user data; bodies without one (the box)
// are not pieces.
struct AnimalInfo {
    engine::Sprite* sprite = nullptr;        // the normal image, owned by the layer
    engine::Sprite* stone_sprite = nullptr;  // shown instead while is_stone
    std::string name;                        // "animal_0K": pieces compare by it
    bool is_stone = false;
    int kind = 0;  // 1..6
};

class GamePage : public engine::Layer {
public:
    static constexpr float kPixelsPerMetre = 32.f;
    static constexpr int kBatchSize = 6;
    static constexpr int kKindCount = 6;

    static engine::Scene* scene(Chapter* chapter);
    static GamePage* create(Chapter* chapter);
    ~GamePage() override;
    // Runs the whole construction; true even when the base layer fails to initialise.
    virtual bool init(Chapter* chapter);

    // Engine overrides. Entering, leaving and the touches are the same for the tutorial:
    // what it does otherwise goes through the hooks below, so nothing added here can be
    // skipped there by accident.
    void update(float dt) override;
    void onEnter() final;
    void onExit() final;
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform, float opacity) override;
    bool touchBegan(engine::Touch* touch) final;
    void touchMoved(engine::Touch* touch) final;
    void touchEnded(engine::Touch* touch) final;
    void registerWithTouchDispatcher() override;
    void keyBackClicked() override;

    // Batches.
    void generateNextAnimalType();
    void initBalls();
    void showNextAnimalList();
    // nullptr when the board holds no piece.
    b2Body* getRandomBody();
    int GetRandTypeBySelf(int kind);

    // Chains and clearing.
    void isPointInObject(const engine::Vec2& point);
    void lineTwoPoint(engine::Vec2 a, engine::Vec2 b);
    void setScoreByCount(int n);
    void reduceNeedClearNum(const char* name, int n);
    void clearBodyAroundPoint(const b2Vec2& point, int radius);
    void clearBodyInRect(const engine::Rect& rect);
    engine::Animate* getSmallBombAnimation();
    engine::Animate* getBigBombAnimation();
    engine::Animate* getLightingAnimation();
    // The end of a run's small explosion; the tutorial hands over there.
    virtual void smallBombCallBack(engine::Node* node);
    void bigBombCallBack(engine::Node* node, void* data);

    // Drops and timers.
    void StartGame(engine::Ref* object);
    void initByTime(float dt);
    void delayInit(float dt);
    void flushTime(float dt);
    void RestartAllTime(engine::Ref* object);
    void StopAllTime();
    bool isBoxFull();
    bool JugeIsScoreAndNumSucced();
    void showSuccedLayer();
    void showLoseLayer();
    void DeleteWhenOver(engine::Node* node);
    void GuideTipsDis(engine::Node* node);

    // Props and the pause button.
    void ProButtonClick(engine::Ref* object);
    bool UserPro(int index);
    void FlushProNum();
    void DealResetPro();
    void DelayRestartAllTime(float dt);

    // The round as it stands: score, clock, goals, batches, the end.
    const rules::Round& round() const { return round_; }

    static AnimalInfo* infoOf(const b2Body* body) {
        // Box2D offers the user data only through a non-const body.
        return reinterpret_cast<AnimalInfo*>(const_cast<b2Body*>(body)->GetUserData().pointer);
    }

protected:
    friend struct engine::Construction;
    GamePage() = default;
    using engine::Layer::init;

    void initWorld();
    void initBackGround();
    void initBoxGround();
    void initMenu();
    void initScoreBar();
    void initAnimation();
    void initDebugDraw();
    void initLabel();
    virtual void initNeedClearNum();

    // Where the tutorial plays otherwise. The last construction step: the level screen
    // puts up its intro.
    virtual void openLevel(Chapter* chapter);
    // Whether this screen plays a round: spends energy, hears the intro's start and the
    // restarts, plays the level's music. The tutorial does not.
    virtual bool playsRound() const { return true; }
    // A touch has started a new chain.
    virtual void chainStarted() {}
    // The texts of what may show over the screen later, made ahead once it is up.
    virtual std::vector<engine::LabelText> TextsAhead() const;

    // One piece of kind 1..6: images at a screen point, body at a world position.
    b2Body* addPiece(int kind, bool stone, const engine::Vec2& point, const b2Vec2& position);
    // Removes the piece's image and body; its record stays until the screen goes.
    void destroyPiece(b2Body* body);
    void markPiece(b2Body* body);
    void unmarkPiece(b2Body* body);
    void turnStoneBack(AnimalInfo* info);
    void collect(b2Body* body);
    void releaseChain();
    void scoreChain();
    // A run that clears: its points float up, its effect plays, its pieces are collected.
    void applyRunEffects(const rules::Run& run);
    // What every explosion and lightning ends with: the score shows what it has reached.
    void effectEnded(engine::Node* node);
    int pieceCount() const;
    std::vector<int> goalKinds() const;
    // The kind number a goal counts: 0 for a name that is no animal kind.
    static int goalKindOf(const std::string& type);
    void reduceGoals(int kind, int n);
    // Clears the collected pieces as a prop does: counted against the goals, no points.
    void destroyCollected();
    void useBomb();
    void showTip(rules::Tip tip);
    // A tip's five props, added to the count held.
    void grantTipProps(int prop);
    GameConfig::GameInfo gameInfo() const;
    // The pulsing banner over a finished level.
    void showResultBanner(const char* image);
    // Marks the level as ended; false when it had ended already.
    bool endLevel();
    // Schedules a tick as the plan says; nothing when there is no plan.
    void scheduleDropTick(const std::optional<rules::ResumableTick::Plan>& plan);
    void scheduleClockTick(const std::optional<rules::ResumableTick::Plan>& plan);
    // Whether the pause overlay is up: nothing but its continue restarts the timers then.
    bool pauseShown() const;

    // The scheduler's keys of the level's timers.
    static constexpr const char* kDropTick = "initByTime";
    static constexpr const char* kDelayedDrop = "delayInit";
    static constexpr const char* kClockTick = "flushTime";
    static constexpr const char* kResetEnd = "DelayRestartAllTime";

    struct NextAnimal {
        int kind = 1;
        int stone = 0;
    };

    std::unique_ptr<b2World> world_;
    b2Body* ground_body_ = nullptr;
    std::vector<b2Body*> chain_;
    std::vector<engine::Sprite*> link_sprites_;
    engine::ProgressBar* score_bar_ = nullptr;
    engine::Label* score_label_ = nullptr;
    engine::Label* time_label_ = nullptr;
    std::vector<b2Body*> clear_list_;
    int run_length_ = 0;
    bool input_enabled_ = false;
    int level_index_ = 0;
    int chapter_id_ = 0;
    Chapter* chapter_ = nullptr;
    std::vector<engine::Label*> goal_labels_;
    NextAnimal next_animals_[kBatchSize];
    engine::Sprite* next_sprites_[kBatchSize] = {};
    engine::Label* prop_labels_[3] = {};
    LevelConfig::LevelInfo level_info_;
    engine::Sprite* combo_banner_ = nullptr;
    std::vector<LevelConfig::NeedNum> need_nums_;
    engine::Menu* prop_menu_ = nullptr;

    // The level's score, clock, goals, batches and end: the screen shows what it says.
    rules::Round round_;
    // The drop and clock ticks as they stood at the last stop: a restart resumes them.
    rules::ResumableTick drop_tick_;
    rules::ResumableTick clock_tick_;
    // Every random choice of the board draws from here.
    rules::RandomSource random_ = rules::systemRandom();
    // Link marks in use this frame; the sprites beyond it are dropped after the frame.
    size_t links_drawn_ = 0;
    // Every record made on this screen, freed with it.
    std::vector<std::unique_ptr<AnimalInfo>> animal_infos_;
    std::unique_ptr<PhysicsDebugDraw> debug_draw_;
};
