#include "GamePage.h"
#include "PicturesAhead.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Chapter.h"
#include "ChapterManager.h"
#include "GB2ShapeCache.h"
#include "GameConfig.h"
#include "JNI.h"
#include "LoseLayer.h"
#include "MultilanguageUtil.h"
#include "NeedScore.h"
#include "PauseLayer.h"
#include "Rules/BatchDraw.h"
#include "Rules/DropCadence.h"
#include "Rules/EffectAreas.h"
#include "Rules/LevelClock.h"
#include "Rules/LevelEnd.h"
#include "Rules/LevelLayout.h"
#include "Rules/Props.h"
#include "Rules/Saturating.h"
#include "Util/ModalDialog.h"
#include "Util/musicutil.h"
#include "Util/sceneutil.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "WinLayer.h"
#include "datamanager.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace {

using engine::Vec2;
using util::WindowUtil;

const float kPieceRadiusPixels = 37.121f;
const float kEffectFrameDelay = 0.04f;
const char* const kDropTick = "initByTime";
const char* const kDelayedDrop = "delayInit";
const char* const kClockTick = "flushTime";
const char* const kResetEnd = "DelayRestartAllTime";
using rules::kAddTimeProp;
using rules::kBombProp;
using rules::kResetProp;
// Width a prop count may take on its badge of the prop bar, which is slim to clear the
// next prop's button.
const float kPropCountRoom = 34;
// Width a goal count may take on its pill, which is slim to clear the next goal's icon.
const float kGoalCountRoom = 28;

// str_format's text lives only until the end of the frame.
template <class... Args>
std::string format(const char* pattern, Args... args) {
    return util::str_format(pattern, args...);
}

// "OK" and counts wider than the pill's room are drawn smaller to stay on it.
void fitGoalCount(engine::Label* counter) {
    ModalDialog::ScaleToFit(counter, WindowUtil::button_scale, kGoalCountRoom * WindowUtil::button_scale);
}

engine::Texture* texture(const std::string& image) { return engine::TextureCache::instance().addImage(image); }

Vec2 toScreen(const b2Vec2& metres) {
    return Vec2(metres.x * GamePage::kPixelsPerMetre, metres.y * GamePage::kPixelsPerMetre);
}

unsigned repeatsOf(const rules::ResumableTick::Plan& plan) {
    return plan.runs <= 0 ? engine::kRepeatForever : unsigned(plan.runs - 1);
}

// The scheduler runs a timer without delay one interval after it is scheduled; a wait
// that is due already runs on the next frame.
float delayOf(const rules::ResumableTick::Plan& plan) {
    if (plan.first_in >= plan.interval) return 0.f;
    return std::max(plan.first_in, 1e-4f);
}

// The kind number a piece name "animal_0K" stands for; 0 for any other text.
int kindOfName(const char* name) {
    for (int kind = 1; kind <= GameConfig::kAnimalKindCount; ++kind)
        if (util::str_format("animal_0%d", kind) == std::string(name ? name : "")) return kind;
    return 0;
}

engine::Rect toRect(const rules::Area& area) { return engine::Rect(area.x, area.y, area.width, area.height); }

engine::Animate* animationOf(const char* framePattern, int first, int last) {
    std::vector<engine::SpriteFrame*> frames;
    for (int i = first; i <= last; ++i)
        frames.push_back(engine::SpriteFrameCache::instance().spriteFrameByName(format(framePattern, i)));
    return engine::Animate::create(engine::Animation::create(frames, kEffectFrameDelay));
}

}  // namespace

// --- construction ------------------------------------------------------------------

engine::Scene* GamePage::scene(Chapter* chapter) { return util::SceneWith<GamePage>(chapter); }

GamePage* GamePage::create(Chapter* chapter) { return engine::createAutoreleased<GamePage>(chapter); }

GamePage::~GamePage() {
    engine::NotificationCenter::instance().removeAllObservers(this);
    // Bodies point at the records, so the world goes first.
    world_.reset();
    animal_infos_.clear();
}

bool GamePage::init(Chapter* chapter) {
    srand48(long(engine::Clock::instance().now()));
    if (!engine::Layer::init()) return true;
    if (!chapter) engine::log("GamePage: no chapter given, playing chapter 0 level 0");
    chapter_ = chapter;
    chapter_id_ = chapter ? chapter->id() : 0;
    // Nothing to do when the chapter map asked for them; otherwise the effects and the
    // overlays are ready long before they show.
    PicturesAhead::Decode(PicturesAhead::Level(chapter_id_));
    level_index_ = chapter ? chapter->Current_level() : 0;
    if (level_index_ < 0 || level_index_ > Chapter::kLastLevel) {
        // The table has no such level: it would be won on the first tick with nothing to do.
        const int playable = std::clamp(level_index_, 0, Chapter::kLastLevel);
        engine::log("GamePage: level %d is outside 0..%d, playing level %d", level_index_, Chapter::kLastLevel, playable);
        level_index_ = playable;
        if (chapter) chapter->set_level(playable);
    }

    util::WindowUtil::DoInit();
    LevelConfig::DoInit();

    level_info_ = LevelConfig::GetLevelInfo(chapter_id_, level_index_);
    std::vector<rules::GoalCounters::Goal> goals;
    for (const LevelConfig::NeedNum& goal : level_info_.need_nums) goals.push_back({goalKindOf(goal.type), goal.num});
    round_ = rules::Round(level_index_, level_info_.time_limit, level_info_.target_score,
                          rules::GoalCounters(std::move(goals)));

    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("gamerole/animal.plist", WindowUtil::button_scale);
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("Obstacle/obstacle.plist", WindowUtil::button_scale);

    std::fill(std::begin(next_sprites_), std::end(next_sprites_), nullptr);
    setKeypadEnabled(true);

    initWorld();
    initBackGround();
    initBoxGround();
    initMenu();
    initScoreBar();
    initAnimation();
    initDebugDraw();
    initLabel();
    initNeedClearNum();
    if (level_info_.stone_interval != 0 && !rules::BatchDraw::stoneCountInRange(level_info_.stone_count))
        // Six slots cannot hold more stones; asking for them would never end.
        engine::log("GamePage: stone_count %d is outside 0..6, using %d", level_info_.stone_count,
                    rules::BatchDraw(0, level_info_.stone_count, {}).stoneCount());

    scheduleUpdate();
    setTouchEnabled(true);
    input_enabled_ = true;

    openLevel(chapter);
    return true;
}

void GamePage::openLevel(Chapter* chapter) {
    // The intro posts kGameStart when it has slid away; until then nothing falls and
    // no clock runs.
    addChild(NeedScore::create(chapter), 3);
}

void GamePage::initWorld() {
    world_ = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
}

void GamePage::initBackGround() {
    const int n = chapter_id_ + 1;
    engine::Sprite* background = engine::Sprite::create(format("gamepage/gamebg_%d.jpg", n));
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    background->setScaleX(WindowUtil::scale_x);
    background->setScaleY(WindowUtil::scale_y);
    addChild(background, 0);

    engine::Sprite* left = engine::Sprite::create(format("gamepage/leftitem_%d.png", n));
    left->setPosition(0, 0);
    left->setScaleX(WindowUtil::scale_x);
    left->setScaleY(WindowUtil::scale_y);
    left->setAnchorPoint(Vec2(0, 0));
    addChild(left, 2);

    engine::Sprite* right = engine::Sprite::create(format("gamepage/rightitem_%d.png", n));
    right->setPosition(640 * WindowUtil::scale_x, 0);
    right->setScaleX(WindowUtil::scale_x);
    right->setScaleY(WindowUtil::scale_y);
    right->setAnchorPoint(Vec2(1, 0));
    addChild(right, 2);
}

void GamePage::initBoxGround() {
    b2BodyDef definition;
    ground_body_ = world_->CreateBody(&definition);
    auto metres = [](float x, float y) {
        return b2Vec2(x * WindowUtil::scale_x / kPixelsPerMetre, y * WindowUtil::scale_y / kPixelsPerMetre);
    };
    auto edge = [&](b2Vec2 a, b2Vec2 b) {
        b2EdgeShape shape;
        shape.SetTwoSided(a, b);
        ground_body_->CreateFixture(&shape, 0.f);
    };
    using Box = rules::LevelLayout;
    const b2Vec2 floor_left = metres(Box::kBoxLeft, Box::kBoxFloor), floor_right = metres(Box::kBoxRight, Box::kBoxFloor);
    const b2Vec2 lid_left = metres(Box::kBoxLeft, Box::kBoxLid), lid_right = metres(Box::kBoxRight, Box::kBoxLid);
    edge(floor_left, lid_left);    // left wall
    edge(floor_left, floor_right);  // floor
    edge(lid_left, lid_right);      // lid
    edge(lid_right, floor_right);   // right wall
    world_->SetGravity(b2Vec2(0.f, -20.f));
}

void GamePage::initMenu() {
    auto handler = [this](engine::Ref* sender) { ProButtonClick(sender); };
    using Layout = rules::LevelLayout;
    std::vector<engine::MenuItem*> items;
    for (const rules::Prop& prop : rules::Props::kAll) {
        engine::MenuItem* item = engine::MenuItemImage::create(prop.image, prop.pressed_image, handler);
        item->setTag(prop.menu_tag);
        item->setScale(WindowUtil::button_scale);
        item->setPosition(Layout::kPropButtonX[prop.index] * WindowUtil::scale_x,
                          Layout::kPropBarY * WindowUtil::scale_y);
        items.push_back(item);
    }
    engine::Sprite* pause_pressed = engine::Sprite::create("gamepage/pause.png");
    pause_pressed->setScale(0.9f * WindowUtil::button_scale);
    engine::MenuItem* pause =
        engine::MenuItemSprite::create(engine::Sprite::create("gamepage/pause.png"), pause_pressed, handler);
    pause->setTag(rules::Props::kPauseTag);
    pause->setScale(WindowUtil::button_scale);
    pause->setPosition(Layout::kPause.x * WindowUtil::scale_x, Layout::kPause.y * WindowUtil::scale_y);
    items.push_back(pause);

    prop_menu_ = engine::Menu::createWithArray(items);
    prop_menu_->setAnchorPoint(Vec2(0, 0));
    prop_menu_->setPosition(0, 0);
    addChild(prop_menu_, 1);

    engine::Sprite* bar = engine::Sprite::create("gamepage/probg.png");
    bar->setScale(WindowUtil::button_scale);
    bar->setPosition(WindowUtil::width / 2, Layout::kPropBarY * WindowUtil::scale_y);
    addChild(bar, 0);
}

void GamePage::initScoreBar() {
    engine::Sprite* image = engine::Sprite::create("timeBar.png");
    image->setScaleX(WindowUtil::scale_x);
    image->setScaleY(WindowUtil::scale_y);
    score_bar_ = engine::ProgressBar::create(image);
    score_bar_->setScaleX(WindowUtil::scale_x);
    score_bar_->setScaleY(WindowUtil::scale_y);
    score_bar_->setMidpoint(Vec2(0, 0));
    score_bar_->setBarChangeRate(Vec2(1, 0));
    score_bar_->setPosition(349 * WindowUtil::scale_x, 694 * WindowUtil::scale_y + 16);
    score_bar_->setPercentage(0);
    addChild(score_bar_, 3);
}

void GamePage::initAnimation() {
    auto& frames = engine::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("bomb.plist", "bomb.png");
    frames.addSpriteFramesWithFile("boomb.plist", "boomb.png");
    frames.addSpriteFramesWithFile("lighting.plist", "lighting.png");
    combo_banner_ = engine::Sprite::create("gamepage/4.png");
    combo_banner_->setScale(WindowUtil::button_scale);
    combo_banner_->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    combo_banner_->setVisible(false);
    addChild(combo_banner_, 5);
}

void GamePage::initDebugDraw() { debug_draw_ = std::make_unique<PhysicsDebugDraw>(kPixelsPerMetre); }

void GamePage::initLabel() {
    engine::Sprite* clock = engine::Sprite::create("gamepage/timebg.png");
    using Layout = rules::LevelLayout;
    clock->setPosition(Layout::kClockPicture.x * WindowUtil::scale_x, Layout::kClockPicture.y * WindowUtil::scale_y);
    clock->setScale(WindowUtil::button_scale);
    addChild(clock, 0);

    score_label_ = engine::Label::create(format("%d/%d", 0, rules::shownCount(level_info_.target_score)),
                                         MultilanguageUtil::CurrentFontFileName(), 30);
    score_label_->setColor(engine::Color3B(255, 255, 255));
    score_label_->setPosition(WindowUtil::width / 2, Layout::kScoreRowY * WindowUtil::scale_y + Layout::kScoreLift);
    score_label_->setScale(WindowUtil::button_scale);
    addChild(score_label_, 10);

    time_label_ = engine::Label::create(format("%d", rules::shownCount(round_.timeLeft())),
                                        MultilanguageUtil::CurrentFontFileName(), 30);
    time_label_->setPosition(Layout::kClockLabel.x * WindowUtil::scale_x, Layout::kClockLabel.y * WindowUtil::scale_y);
    time_label_->setScale(WindowUtil::button_scale);
    addChild(time_label_, 0);

    for (int i = 0; i < 3; ++i) {
        prop_labels_[i] = engine::Label::create("", "", 30);
        prop_labels_[i]->setPosition(Layout::propCount(i).x * WindowUtil::scale_x,
                                     Layout::propCount(i).y * WindowUtil::scale_y);
        prop_labels_[i]->setScale(WindowUtil::button_scale);
        addChild(prop_labels_[i], 0);
    }
    FlushProNum();
}

void GamePage::initNeedClearNum() {
    engine::Sprite* panel = engine::Sprite::create("gamepage/taskbg.png");
    panel->setScale(WindowUtil::button_scale);
    using Layout = rules::LevelLayout;
    panel->setPosition(WindowUtil::width / 2, Layout::kGoalPanel.y * WindowUtil::scale_y);
    addChild(panel, 0);

    need_nums_ = level_info_.need_nums;
    goal_labels_.clear();
    for (size_t i = 0; i < need_nums_.size(); ++i) {
        const LevelConfig::NeedNum& goal = need_nums_[i];
        std::string file = GameConfig::GetAnimalFileName(goal.type);
        if (file.empty())
            engine::log("GamePage: goal %zu names no animal kind (\"%s\"); it can never be met", i, goal.type.c_str());
        if (goal.num < 0) engine::log("GamePage: goal %zu asks for %d pieces; nothing to clear", i, goal.num);
        const rules::Place icon_at = Layout::goalIcon(int(i)), count_at = Layout::goalCount(int(i));
        engine::Sprite* icon = engine::Sprite::create("gamerole/" + file);
        icon->setScale(0.5f * WindowUtil::button_scale);
        icon->setPosition(icon_at.x * WindowUtil::scale_x, icon_at.y * WindowUtil::scale_y);
        addChild(icon, 0);

        engine::Sprite* counter_bg = engine::Sprite::create("gamepage/numbg.png");
        counter_bg->setScale(WindowUtil::button_scale);
        counter_bg->setPosition(count_at.x * WindowUtil::scale_x, count_at.y * WindowUtil::scale_y);
        addChild(counter_bg, 0);

        engine::Label* counter = engine::Label::create(format("%d", std::max(goal.num, 0)), "", 30);
        counter->setColor(engine::Color3B(255, 255, 255));
        fitGoalCount(counter);
        counter->setPosition(count_at.x * WindowUtil::scale_x, count_at.y * WindowUtil::scale_y);
        addChild(counter, 0);
        goal_labels_.push_back(counter);
    }
}

// --- pieces and batches ------------------------------------------------------------

b2Body* GamePage::addPiece(int kind, bool stone, const Vec2& point, const b2Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::create(format("gamerole/animal_0%d.png", kind));
    sprite->setPosition(point);
    sprite->setScale(WindowUtil::button_scale);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(sprite, 0);

    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = position;
    b2Body* body = world_->CreateBody(&definition);
    b2CircleShape circle;
    circle.m_radius = kPieceRadiusPixels * WindowUtil::button_scale / kPixelsPerMetre;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 2.0f;
    fixture.restitution = 0.5f;
    body->CreateFixture(&fixture)->SetFriction(1000.f);

    auto info = std::make_unique<AnimalInfo>();
    info->sprite = sprite;
    info->name = format("animal_0%d", kind);
    info->kind = kind;
    if (stone) {
        info->is_stone = true;
        info->stone_sprite = engine::Sprite::create(format("gamerole/animal_stone_0%d.png", kind));
        info->stone_sprite->setScale(WindowUtil::button_scale);
        info->stone_sprite->setPosition(point);
        addChild(info->stone_sprite, 0);
        sprite->setVisible(false);
    }
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(info.get());
    animal_infos_.push_back(std::move(info));
    round_.piecePlaced();
    return body;
}

int GamePage::goalKindOf(const std::string& type) {
    return GameConfig::GetAnimalFileName(type).empty() ? 0 : GameConfig::GetAnimalIndexByType(type) + 1;
}

std::vector<int> GamePage::goalKinds() const {
    std::vector<int> kinds;
    for (const LevelConfig::NeedNum& goal : need_nums_) kinds.push_back(GameConfig::GetAnimalIndexByType(goal.type) + 1);
    return kinds;
}

void GamePage::generateNextAnimalType() {
    const rules::BatchDraw draw(level_info_.stone_interval, level_info_.stone_count, goalKinds());
    const rules::BatchDraw::Batch batch = draw.draw(round_.drawBatch(), random_);
    for (int i = 0; i < kBatchSize; ++i) next_animals_[i] = {batch[size_t(i)].kind, batch[size_t(i)].stone ? 1 : 0};
}

void GamePage::showNextAnimalList() {
    for (int i = 0; i < kBatchSize; ++i) {
        const NextAnimal& slot = next_animals_[i];
        std::string image = slot.stone ? format("gamerole/animal_stone_0%d.png", slot.kind)
                                       : format("gamerole/animal_0%d.png", slot.kind);
        if (!next_sprites_[i]) {
            next_sprites_[i] = engine::Sprite::create(image);
            addChild(next_sprites_[i], 0);
        } else {
            next_sprites_[i]->setTexture(texture(image));
        }
        next_sprites_[i]->setScale(WindowUtil::button_scale);
        next_sprites_[i]->setPosition(rules::LevelLayout::preview(i).x * WindowUtil::scale_x,
                                      rules::LevelLayout::preview(i).y * WindowUtil::scale_y);
    }
}

void GamePage::initBalls() {
    for (int i = 0; i < kBatchSize; ++i) {
        const float x = float(50 * i + 180);
        addPiece(next_animals_[i].kind, next_animals_[i].stone != 0,
                 Vec2(x * WindowUtil::scale_x, 600 * WindowUtil::scale_y),
                 b2Vec2(x / kPixelsPerMetre * WindowUtil::scale_x, 18.75f * WindowUtil::scale_y));
    }
    // After the fourth batch the drops slow down for good. A batch that lands while the
    // timers stand still (a pause, a tip, the end of the level) only switches the cadence
    // they would resume: nothing is scheduled then.
    const rules::DropCadence::Change change = round_.batchDropped();
    if (change != rules::DropCadence::Change::kKeep) unschedule(kDropTick);
    if (change == rules::DropCadence::Change::kStop) drop_tick_.clear();
    if (change == rules::DropCadence::Change::kSteady) scheduleDropTick(drop_tick_.set(rules::DropCadence::kSteady));
}

b2Body* GamePage::getRandomBody() {
    const int count = pieceCount();
    if (count == 0) return nullptr;
    int r = rules::pickIndex(count, random_);
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (!infoOf(body)) continue;
        if (r-- == 0) return body;
    }
    return nullptr;
}

int GamePage::GetRandTypeBySelf(int kind) { return rules::BatchDraw::otherKind(kind, random_); }

int GamePage::pieceCount() const {
    int count = 0;
    for (const b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        if (infoOf(body)) ++count;
    return count;
}

void GamePage::destroyPiece(b2Body* body) {
    AnimalInfo* info = infoOf(body);
    if (info) {
        round_.pieceRemoved();
        removeChild(info->sprite);
        info->sprite = nullptr;
        if (info->stone_sprite) removeChild(info->stone_sprite);
        info->stone_sprite = nullptr;
    }
    chain_.erase(std::remove(chain_.begin(), chain_.end(), body), chain_.end());
    world_->DestroyBody(body);
}

// --- frame -------------------------------------------------------------------------

void GamePage::update(float dt) {
    world_->Step(dt, 8, 1);
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        AnimalInfo* info = infoOf(body);
        if (!info) continue;
        Vec2 at = toScreen(body->GetPosition());
        info->sprite->setPosition(at);
        if (info->is_stone && info->stone_sprite) info->stone_sprite->setPosition(at);
    }
    // The marks are drawn anew every frame on the sprites of the last one.
    links_drawn_ = 0;
    for (size_t i = 1; i < chain_.size(); ++i)
        lineTwoPoint(toScreen(chain_[i - 1]->GetPosition()), toScreen(chain_[i]->GetPosition()));
    while (link_sprites_.size() > links_drawn_) {
        removeChild(link_sprites_.back());
        link_sprites_.pop_back();
    }
}

void GamePage::draw(engine::Renderer* renderer, const engine::AffineTransform& transform, float opacity) {
    debug_draw_->drawWorld(world_.get(), renderer, transform, opacity);
}

void GamePage::lineTwoPoint(Vec2 a, Vec2 b) {
    if (a.x > b.x) std::swap(a, b);
    const float dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    engine::Sprite* link = nullptr;
    if (links_drawn_ < link_sprites_.size()) {
        link = link_sprites_[links_drawn_];
    } else {
        link = engine::Sprite::create("bone.png");
        addChild(link, 0);
        link_sprites_.push_back(link);
    }
    ++links_drawn_;
    link->setScaleX(length / 120.f);  // the picture is one 120-pixel link
    link->setPosition((a.x + b.x) / 2, (a.y + b.y) / 2);
    // Two pieces on the same spot have no direction: keep the mark level.
    const float angle = length > 0.f ? std::atan(dy / dx) : 0.f;
    const float degrees = angle / (2 * b2_pi) * 360.f;
    link->setRotation(a.y - b.y > 0 ? degrees : -degrees);
}

// --- touches and chains ------------------------------------------------------------

void GamePage::registerWithTouchDispatcher() {
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, 0, true);
}

bool GamePage::touchBegan(engine::Touch*) {
    if (!input_enabled_) return false;
    // A second finger starts over: the pieces it drops must not stay highlighted.
    for (b2Body* body : chain_) unmarkPiece(body);
    chain_.clear();
    return true;
}

void GamePage::touchMoved(engine::Touch* touch) { isPointInObject(touch->getLocation()); }

void GamePage::touchEnded(engine::Touch*) { releaseChain(); }

void GamePage::isPointInObject(const Vec2& point) {
    const b2Vec2 at(point.x / kPixelsPerMetre, point.y / kPixelsPerMetre);
    b2Body* hit = nullptr;
    // The body list starts with the newest body, so the later of two overlapping wins.
    for (b2Body* body = world_->GetBodyList(); body && !hit; body = body->GetNext()) {
        if (!infoOf(body)) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->TestPoint(at)) {
                hit = body;
                break;
            }
        }
    }
    if (!hit) return;
    if (chain_.empty()) {
        markPiece(hit);
        chain_.push_back(hit);
        return;
    }
    if (std::find(chain_.begin(), chain_.end(), hit) != chain_.end()) return;
    const b2Vec2& p = hit->GetPosition();
    const b2Vec2& q = chain_.back()->GetPosition();
    if (rules::ChainRules::canLink(double(p.x) - double(q.x), double(p.y) - double(q.y), WindowUtil::button_scale,
                                   kPixelsPerMetre)) {
        markPiece(hit);
        chain_.push_back(hit);
    }
}

void GamePage::markPiece(b2Body* body) {
    AnimalInfo* info = infoOf(body);
    info->sprite->setTexture(texture("gamerole/" + info->name.substr(0, 9) + "_click.png"));
}

void GamePage::unmarkPiece(b2Body* body) {
    AnimalInfo* info = infoOf(body);
    info->sprite->setTexture(texture("gamerole/" + info->name + ".png"));
}

void GamePage::releaseChain() {
    if (chain_.size() >= 2) scoreChain();
    else if (chain_.size() == 1) unmarkPiece(chain_.front());

    for (b2Body* body : clear_list_) {
        reduceGoals(infoOf(body)->kind, 1);
        destroyPiece(body);
        util::MusicUtil::PlayEffectMusic("music/clear.wav");
    }
    for (engine::Sprite* link : link_sprites_) removeChild(link);
    chain_.clear();
    link_sprites_.clear();
    links_drawn_ = 0;
    clear_list_.clear();
}

void GamePage::scoreChain() {
    std::vector<int> kinds;
    for (b2Body* body : chain_) kinds.push_back(infoOf(body)->kind);
    for (const rules::Run& run : round_.release(kinds)) {
        for (int i = run.first; i <= run.last; ++i) unmarkPiece(chain_[size_t(i)]);
        run_length_ = run.length();
        if (run.clears()) applyRunEffects(run);
    }
    run_length_ = 1;
}

engine::Sprite* GamePage::playEffect(const char* frame, const Vec2& at, int z, engine::Animate* animation,
                                     std::function<void(engine::Node*)> ending) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(at);
    addChild(sprite, z);
    sprite->runAction(engine::Sequence::create({animation, engine::CallFunc::create(std::move(ending))}));
    return sprite;
}

void GamePage::showFloatingPoints(const Vec2& p) {
    engine::AtlasLabel* points = engine::AtlasLabel::create(format(":%d", 10), "gamepage/num.png", 32, 42, '0');
    points->setPosition(p.x, p.y + 10);
    addChild(points, 0);
    // Gone once faded: a long level would otherwise pile up invisible labels.
    points->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(0.5f, Vec2(p.x, p.y + 50)), engine::FadeOut::create(0.5f)}),
         engine::CallFunc::create([](engine::Node* node) { node->removeFromParent(); })}));
}

void GamePage::applyRunEffects(const rules::Run& run) {
    auto small_ended = [this](engine::Node* node) { smallBombCallBack(node); };
    auto big_ended = [this](engine::Node* node) { bigBombCallBack(node, nullptr); };
    bool big_placed = false, lightning_placed = false;
    Vec2 centre(0, 0);
    rules::Area band;
    for (int j = run.first; j <= run.last; ++j) {
        b2Body* body = chain_[size_t(j)];
        AnimalInfo* info = infoOf(body);
        const Vec2 p = info->sprite->getPosition();

        showFloatingPoints(p);

        const bool first = j == run.first;
        if (run.effect == rules::RunEffect::kSmallExplosions) {
            playEffect("boom_01.png", p, 0, getSmallBombAnimation(), small_ended);
        } else if (run.effect == rules::RunEffect::kBigExplosion && first) {
            centre = toScreen(chain_[size_t(run.middle())]->GetPosition());
            playEffect("boomb_01.png", centre, 4, getBigBombAnimation(), big_ended)->setScale(1.0f);
            showComboBanner("gamepage/4.png");
            util::MusicUtil::PlayEffectMusic("music/boom.wav");
            big_placed = true;
        } else if (run.effect == rules::RunEffect::kLightning && first) {
            if (b2Body* random = getRandomBody()) {
                const float y = random->GetPosition().y * kPixelsPerMetre;
                band = rules::EffectAreas::lightningBand(y);
                playEffect("0.png", Vec2(band.width / 2, y), 0, getLightingAnimation(), big_ended)->setScaleX(1.0f);
                showComboBanner("gamepage/6.png");
                util::MusicUtil::PlayEffectMusic("music/lighting.wav");
                lightning_placed = true;
            }
        }

        if (info->is_stone) turnStoneBack(info);
        else collect(body);
    }
    if (big_placed)
        clearBodyAroundPoint(b2Vec2(centre.x / kPixelsPerMetre, centre.y / kPixelsPerMetre),
                             rules::EffectAreas::kBigExplosionRadiusMetres);
    if (lightning_placed) clearBodyInRect(toRect(band));
}

void GamePage::collect(b2Body* body) {
    if (std::find(clear_list_.begin(), clear_list_.end(), body) == clear_list_.end()) clear_list_.push_back(body);
}

void GamePage::turnStoneBack(AnimalInfo* info) {
    info->is_stone = false;
    info->sprite->setVisible(true);
    if (info->stone_sprite) removeChild(info->stone_sprite);
    info->stone_sprite = nullptr;
}

void GamePage::showComboBanner(const char* image) {
    combo_banner_->setTexture(texture(image));
    combo_banner_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.f, WindowUtil::scale_x, WindowUtil::scale_y),
        engine::Show::create(),
        engine::ScaleTo::create(0.4f, 1.5f * WindowUtil::scale_x, 1.5f * WindowUtil::scale_y),
        engine::DelayTime::create(0.5f),
        engine::Hide::create(),
    }));
}

void GamePage::setScoreByCount(int n) { round_.addRunPoints(n); }

void GamePage::reduceNeedClearNum(const char* name, int n) { reduceGoals(kindOfName(name), n); }

void GamePage::reduceGoals(int kind, int n) {
    for (int i : round_.cleared(kind, n)) {
        if (size_t(i) >= goal_labels_.size()) continue;
        const int left = round_.goals().left(i);
        goal_labels_[size_t(i)]->setString(left != 0 ? format("%d", left) : std::string("OK"));
        fitGoalCount(goal_labels_[size_t(i)]);
    }
}

void GamePage::clearBodyAroundPoint(const b2Vec2& point, int radius) {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        AnimalInfo* info = infoOf(body);
        const b2Vec2& at = body->GetPosition();
        if (!info || !rules::EffectAreas::withinWholeMetres({point.x, point.y}, {at.x, at.y}, radius)) continue;
        if (info->is_stone) turnStoneBack(info);
        else collect(body);
    }
}

void GamePage::clearBodyInRect(const engine::Rect& rect) {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        AnimalInfo* info = infoOf(body);
        if (!info || !rect.containsPoint(toScreen(body->GetPosition()))) continue;
        if (info->is_stone) turnStoneBack(info);
        else collect(body);
    }
}

engine::Animate* GamePage::getSmallBombAnimation() { return animationOf("boom_0%d.png", 1, 6); }
engine::Animate* GamePage::getBigBombAnimation() { return animationOf("boomb_0%d.png", 1, 6); }
engine::Animate* GamePage::getLightingAnimation() { return animationOf("%d.png", 0, 3); }

void GamePage::smallBombCallBack(engine::Node* node) { effectEnded(node); }
void GamePage::bigBombCallBack(engine::Node* node, void*) { effectEnded(node); }

void GamePage::effectEnded(engine::Node* node) {
    removeChild(node);
    refreshScoreDisplay();
}

void GamePage::refreshScoreDisplay() {
    const int target = level_info_.target_score;
    const int score = round_.score();
    score_label_->setString(format("%d/%d", score, rules::shownCount(target)));
    // A level without a target is full from the start rather than dividing by zero.
    score_bar_->setPercentage(target > 0 ? float(score) / float(target) * 100.f : 100.f);
}

// --- drops, timers and the screen's lifecycle --------------------------------------

void GamePage::onEnter() {
    engine::Layer::onEnter();
    auto& centre = engine::NotificationCenter::instance();
    centre.addObserver(this, GameConfig::kGameStart, [this](engine::Ref* object) { StartGame(object); });
    centre.addObserver(this, GameConfig::kRestartAllTime, [this](engine::Ref* object) { RestartAllTime(object); });
    // Every level played costs a unit; leaving the full seven starts the refill period.
    datamanager::EnergyManager::AddEnergyNum(-1);
    if (datamanager::EnergyManager::GetEnergyNum() == datamanager::kMaxEnergy - 1)
        datamanager::EnergyManager::SaveEnergyBeginTime();
    util::MusicUtil::PlayBackgroundMusic("music/bg1.wav", true);
    JNI::getScreenPic();
}

void GamePage::onExit() {
    auto& centre = engine::NotificationCenter::instance();
    centre.removeObserver(this, GameConfig::kGameStart);
    centre.removeObserver(this, GameConfig::kRestartAllTime);
    engine::Layer::onExit();  // also leaves the touch dispatcher
    util::MusicUtil::PlayBackgroundMusic("music/bg.mp3", true);
}

void GamePage::keyBackClicked() { engine::Director::instance().end(); }

void GamePage::StartGame(engine::Ref*) {
    // One start per level: a second post, or one after the end, changes nothing.
    if (!round_.mayStart()) return;
    generateNextAnimalType();
    initBalls();
    generateNextAnimalType();
    showNextAnimalList();
    scheduleDropTick(drop_tick_.set(rules::DropCadence::kAtStart));
    scheduleClockTick(clock_tick_.set(rules::DropCadence::kClock));
}

void GamePage::scheduleDropTick(const std::optional<rules::ResumableTick::Plan>& plan) {
    if (plan) schedule(kDropTick, [this](float dt) { initByTime(dt); }, plan->interval, repeatsOf(*plan), delayOf(*plan));
}

void GamePage::scheduleClockTick(const std::optional<rules::ResumableTick::Plan>& plan) {
    if (plan) schedule(kClockTick, [this](float dt) { flushTime(dt); }, plan->interval, repeatsOf(*plan), delayOf(*plan));
}

void GamePage::initByTime(float) {
    drop_tick_.ran();
    for (engine::Sprite* preview : next_sprites_)
        if (preview) preview->runAction(engine::ScaleTo::create(rules::DropCadence::kPreviewShrinkSeconds, 0.f));
    scheduleOnce(kDelayedDrop, [this](float dt) { delayInit(dt); }, rules::DropCadence::kDropDelaySeconds);
}

void GamePage::delayInit(float) {
    initBalls();
    generateNextAnimalType();
    showNextAnimalList();
}

void GamePage::flushTime(float) {
    if (round_.ended()) return;
    using datamanager::GuideDataManage;
    const rules::Round::ClockTick tick = round_.tickClock(GuideDataManage::GetIsFirstTimeLeft10());
    time_label_->setString(format("%d", tick.shown));
    if (tick.low_time_tip) {
        GuideDataManage::SetIsFirstTimeLeft10(false);
        grantTipProps(kAddTimeProp);
        FlushProNum();
        StopAllTime();
        input_enabled_ = false;
        showTip(rules::Tip::kLowTime);
    }

    switch (round_.judge(isBoxFull())) {
    case rules::Verdict::kGoOn: break;
    case rules::Verdict::kLostBoxFull:
        input_enabled_ = false;
        StopAllTime();
        showLoseLayer();
        break;
    case rules::Verdict::kWon:
        showSuccedLayer();
        StopAllTime();
        break;
    case rules::Verdict::kLostTimeUp:
        StopAllTime();
        showLoseLayer();
        break;
    }
}

void GamePage::RestartAllTime(engine::Ref*) {
    // Timers run only between the start and the end of the level.
    if (!round_.timersMayRun()) return;
    // Both ticks go on as they stood when stopped; ticks that run already are left alone.
    scheduleDropTick(drop_tick_.resume());
    scheduleClockTick(clock_tick_.resume());
}

void GamePage::StopAllTime() {
    drop_tick_.stop(secondsToNextRun(kDropTick));
    clock_tick_.stop(secondsToNextRun(kClockTick));
    unschedule(kDropTick);
    unschedule(kClockTick);
}

bool GamePage::isBoxFull() {
    using datamanager::GuideDataManage;
    const rules::Round::BoxCheck box =
        round_.checkBox(GuideDataManage::GetIsFirstNum25(), GuideDataManage::GetTimePlayGame());
    if (box.crowded_tip) {
        GuideDataManage::SetIsFirstNum25(false);
        input_enabled_ = false;
        StopAllTime();
        grantTipProps(kResetProp);
        FlushProNum();
        showTip(rules::Tip::kCrowdedBox);
    }
    if (box.busy_tip) {
        StopAllTime();
        input_enabled_ = false;
        grantTipProps(kBombProp);
        GuideDataManage::SetTimePlayGame(rules::LevelTips::kBusyShownMark);
        FlushProNum();
        showTip(rules::Tip::kBusyBox);
    }
    return box.full;
}

void GamePage::grantTipProps(int prop) {
    // A gift on top of what the player holds (bought ones included), never in place of it.
    const int held = datamanager::ProNumManager::GetProNum(prop);
    datamanager::ProNumManager::SetProNum(prop, rules::saturatingAdd(held, rules::LevelTips::kGrantedProps));
}

bool GamePage::JugeIsScoreAndNumSucced() {
    return round_.met();
}

void GamePage::showTip(rules::Tip tip) {
    const rules::TipContent content = rules::LevelTips::content(tip);
    engine::ColorLayer* panel = engine::ColorLayer::create(engine::Color4B(100, 100, 100, 100));
    panel->setPosition(0, 0);
    panel->setScale(WindowUtil::button_scale);
    engine::Sprite* background = engine::Sprite::create("shoppage/tipbg.png");
    background->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    panel->addChild(background);
    engine::Sprite* prop = engine::Sprite::create(content.prop_image);
    prop->setPosition(WindowUtil::width / 2, WindowUtil::height / 2 - 100 * WindowUtil::scale_y);
    panel->addChild(prop);
    engine::Label* text = engine::Label::create(MultilanguageUtil::LoadStringByTag(content.text_tag),
                                                MultilanguageUtil::CurrentFontFileName(), 40);
    text->setPosition(250, 200);
    text->setColor(ModalDialog::kPanelTextColour);
    fitPanelText(text, background->getContentSize().width, 1.f);
    background->addChild(text);
    addChild(panel, 5);
    panel->runAction(engine::Sequence::create({
        engine::DelayTime::create(rules::LevelTips::kShowSeconds),
        engine::MoveTo::create(rules::LevelTips::kSlideSeconds, Vec2(0, 1000 * WindowUtil::scale_y)),
        engine::CallFunc::create([this](engine::Node* node) { GuideTipsDis(node); }),
    }));
}

void GamePage::fitPanelText(engine::Label* text, float panel_width, float scale) {
    // Long translations are shrunk to stay inside the panel.
    ModalDialog::ScaleToFit(text, scale, panel_width * 0.92f * scale);
}

bool GamePage::pauseShown() const {
    for (engine::Node* child : getChildren())
        if (dynamic_cast<PauseLayer*>(child)) return true;
    return false;
}

void GamePage::GuideTipsDis(engine::Node* node) {
    removeChild(node);
    // Under the pause overlay the clock waits for its continue.
    if (!pauseShown()) util::post_notification(GameConfig::kRestartAllTime);
    if (!round_.ended()) input_enabled_ = true;
}

void GamePage::DeleteWhenOver(engine::Node* node) { node->removeFromParent(); }

bool GamePage::endLevel() {
    if (!round_.end()) return false;
    input_enabled_ = false;
    StopAllTime();
    unschedule(kResetEnd);
    return true;
}

GameConfig::GameInfo GamePage::gameInfo() const {
    GameConfig::GameInfo info;
    info.level = level_index_;
    info.score = round_.score();
    // As it stands, past 0 too (a time limit of 0): the stars are rated from it, and
    // only what the overlays show is held at 0.
    info.time_left = round_.timeLeft();
    info.time_limit = LevelConfig::GetLevelInfo(chapter_id_, level_index_).time_limit;
    info.chapter_id = chapter_id_;
    return info;
}

void GamePage::showResultBanner(const char* image) {
    // The result has the middle of the screen to itself: a combo word still showing goes.
    combo_banner_->stopAllActions();
    combo_banner_->setVisible(false);
    engine::Sprite* banner = engine::Sprite::create(image);
    banner->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    banner->setScale(WindowUtil::button_scale);
    addChild(banner, 5);
    auto pulse = [] { return engine::ScaleTo::create(0.2f, 1.5f * WindowUtil::scale_x, 1.5f * WindowUtil::scale_y); };
    auto shrink = [] { return engine::ScaleTo::create(0.2f, 0.7f * WindowUtil::scale_x, 0.7f * WindowUtil::scale_y); };
    banner->runAction(engine::Sequence::create({
        pulse(), shrink(), pulse(), shrink(), engine::DelayTime::create(1.f),
        engine::CallFunc::create([this](engine::Node* node) { DeleteWhenOver(node); }),
    }));
}

void GamePage::showSuccedLayer() {
    if (!endLevel()) return;
    const GameConfig::GameInfo info = gameInfo();
    addResultOverlay(true, info);
    util::MusicUtil::PlayEffectMusic("music/sussed.wav");
    showResultBanner("scorepage/sussedtips.png");
    const int stars = round_.stars();
    if (chapter_) ChapterManager::SharedInstance()->UpdateLevel(chapter_, level_index_, stars);
    // A won level gives back the unit it cost.
    datamanager::EnergyManager::AddEnergyNum(1);
}

void GamePage::showLoseLayer() {
    if (!endLevel()) return;
    addResultOverlay(false, gameInfo());
    showResultBanner("scorepage/losetips.png");
    util::MusicUtil::PlayEffectMusic("music/lose.wav");
}

void GamePage::addResultOverlay(bool won, const GameConfig::GameInfo& info) {
    if (won) addChild(WinLayer::create(info));
    else addChild(LoseLayer::create(info));
}

// --- props ---------------------------------------------------------------------------

bool GamePage::UserPro(int index) {
    const int count = datamanager::ProNumManager::GetProNum(index);
    if (count <= 0) {
        engine::log("pro not entouth");
        return false;
    }
    datamanager::ProNumManager::SetProNum(index, count - 1);
    FlushProNum();
    return true;
}

void GamePage::FlushProNum() {
    for (int i = 0; i < rules::Props::kCount; ++i) {
        if (!prop_labels_[i]) continue;
        prop_labels_[i]->setString(format("%d", rules::shownCount(datamanager::ProNumManager::GetProNum(i))));
        // Longer counts are drawn smaller rather than past the badge's ends.
        ModalDialog::ScaleToFit(prop_labels_[i], WindowUtil::button_scale, kPropCountRoom * WindowUtil::button_scale);
    }
}

void GamePage::ProButtonClick(engine::Ref* object) {
    auto* item = dynamic_cast<engine::MenuItem*>(object);
    if (!item) return;
    if (item->getTag() == rules::Props::kPauseTag) {
        StopAllTime();
        if (auto* button = dynamic_cast<engine::MenuItemSprite*>(item))
            button->setNormalImage(engine::Sprite::create("gamepage/pause.png"));
        addPauseOverlay();
        return;
    }
    const rules::Prop* prop = rules::Props::byMenuTag(item->getTag());
    if (!prop) return;
    if (!UserPro(prop->index)) return shake(item);
    switch (prop->index) {
    case kAddTimeProp:
        round_.addTime();
        flushTime(0);
        break;
    case kBombProp: useBomb(); break;
    case kResetProp: DealResetPro(); break;
    }
}

void GamePage::addPauseOverlay() {
    if (PauseLayer* pause = PauseLayer::create()) addChild(pause);
}

void GamePage::shake(engine::Node* item) {
    const Vec2 there(15 * WindowUtil::scale_x, 0), back(-15 * WindowUtil::scale_x, 0);
    item->runAction(engine::Sequence::create({
        engine::MoveBy::create(0.1f, there), engine::MoveBy::create(0.1f, back),
        engine::MoveBy::create(0.1f, there), engine::MoveBy::create(0.1f, back),
    }));
}

void GamePage::useBomb() {
    playEffect("boomb_01.png", Vec2(WindowUtil::width / 2, WindowUtil::height / 2), 0, getBigBombAnimation(),
               [this](engine::Node* node) { bigBombCallBack(node, nullptr); })
        ->setScale(2.0f);
    clearBodyInRect(
        toRect(rules::EffectAreas::bombArea(WindowUtil::scale_x, WindowUtil::scale_y, WindowUtil::button_scale)));
    destroyCollected();
    util::MusicUtil::PlayEffectMusic("music/boom.wav");
}

void GamePage::destroyCollected() {
    for (b2Body* body : clear_list_) {
        reduceGoals(infoOf(body)->kind, 1);
        destroyPiece(body);
    }
    clear_list_.clear();
}

void GamePage::DealResetPro() {
    StopAllTime();
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        AnimalInfo* info = infoOf(body);
        if (!info) continue;
        engine::Sprite* shown = info->is_stone && info->stone_sprite ? info->stone_sprite : info->sprite;
        shown->runAction(engine::Repeat::create(
            engine::Sequence::create({engine::DelayTime::create(0.1f), engine::Hide::create(),
                                      engine::DelayTime::create(0.1f), engine::Show::create()}),
            4));
    }
    scheduleOnce(kResetEnd, [this](float dt) { DelayRestartAllTime(dt); }, 0.8f);
}

void GamePage::DelayRestartAllTime(float) {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        AnimalInfo* info = infoOf(body);
        if (!info) continue;
        const int kind = GetRandTypeBySelf(info->kind);
        info->sprite->setTexture(texture(format("gamerole/animal_0%d.png", kind)));
        if (info->is_stone && info->stone_sprite)
            info->stone_sprite->setTexture(texture(format("gamerole/animal_stone_0%d.png", kind)));
        info->kind = kind;
        info->name = format("animal_0%d", kind);
        playEffect("boom_01.png", info->sprite->getPosition(), 0, getSmallBombAnimation(), [this](engine::Node* node) {
            DeleteWhenOver(node);
        })->setScale(1.5f * WindowUtil::button_scale);
    }
    if (!pauseShown()) util::post_notification(GameConfig::kRestartAllTime);
}
