/*
 * Builds the level's board and runs its frames and touches. Each frame steps the physics, copies
 * the body positions onto the sprites and redraws the links between the bodies held in chain_.
 * Lifting the finger hands the chain's kinds to round_, which answers with runs; those that clear
 * start effects and put bodies into clear_list_, and the bodies are destroyed once all runs are
 * handled. A batch passes through next_animals_, which generateNextAnimalType must fill before it
 * is previewed or dropped. A body leads to its sprites through the AnimalInfo in its user data,
 * and that record outlives the body.
 */
#include "GamePage.h"
#include "PicturesAhead.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Chapter.h"
#include "GB2ShapeCache.h"
#include "GameConfig.h"
#include "JNI.h"
#include "LevelScreen/Board.h"
#include "LevelScreen/Effects.h"
#include "LevelScreen/Hud.h"
#include "NeedScore.h"
#include "PauseLayer.h"
#include "Rules/BatchDraw.h"
#include "Rules/EffectAreas.h"
#include "Rules/LevelLayout.h"
#include "Util/musicutil.h"
#include "Util/sceneutil.h"
#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprite_frame.h"
#include "engine/text_ahead.h"
#include "engine/texture.h"

namespace {

using engine::Vec2;
using util::WindowUtil;

// str_format's text lives only until the end of the frame.
template <class... Args>
std::string format(const char* pattern, Args... args) {
    return util::str_format(pattern, args...);
}

engine::Texture* texture(const std::string& image) { return engine::TextureCache::instance().addImage(image); }

Vec2 toScreen(const b2Vec2& metres) {
    return Vec2(metres.x * GamePage::kPixelsPerMetre, metres.y * GamePage::kPixelsPerMetre);
}

// The kind number a piece name "animal_0K" stands for; 0 for any other text.
int kindOfName(const char* name) {
    // The whole text must match: "animal_03" gives 3, while "animal_03.png" gives 0. A null name
    // is compared as an empty string and also gives 0.
    for (int kind = 1; kind <= GameConfig::kAnimalKindCount; ++kind)
        if (util::str_format("animal_0%d", kind) == std::string(name ? name : "")) return kind;
    return 0;
}

}  // namespace

// Touches and sprites are converted here with one constant while the level_screen helpers have
// their own; if the two differed, images and touches would drift away from the bodies.
static_assert(GamePage::kPixelsPerMetre == level_screen::kPixelsPerMetre);

// --- construction ------------------------------------------------------------------

engine::Scene* GamePage::scene(Chapter* chapter) { return util::SceneWith<GamePage>(chapter); }

GamePage* GamePage::create(Chapter* chapter) { return engine::createAutoreleased<GamePage>(chapter); }

GamePage::~GamePage() {
    // The observer callbacks capture this, so they must be gone before the members they use are
    // torn down.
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
    // Without a chapter the id and the level both fall back to 0, and chapter_ stays null, so code
    // using it later has to test it.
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
        // The chapter gets the corrected number too, since openLevel hands the same chapter to the
        // intro; a level of -1, for instance, becomes 0 in both places.
        if (chapter) chapter->set_level(playable);
    }

    // These two come before their readers: the level row is looked up right below, and the window
    // scales are used from the shape loading onwards.
    util::WindowUtil::DoInit();
    LevelConfig::DoInit();

    level_info_ = LevelConfig::GetLevelInfo(chapter_id_, level_index_);
    std::vector<rules::GoalCounters::Goal> goals;
    // A goal with an unknown name is still added, with kind 0, so that a goal's index in round_
    // stays its index in need_nums.
    for (const LevelConfig::NeedNum& goal : level_info_.need_nums) goals.push_back({goalKindOf(goal.type), goal.num});
    round_ = rules::Round(level_index_, level_info_.time_limit, level_info_.target_score,
                          rules::GoalCounters(std::move(goals)));

    // The vertices are multiplied by the same button_scale that addPiece gives its sprites, which
    // keeps outlines and pictures the same size.
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("gamerole/animal.plist", WindowUtil::button_scale);
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("Obstacle/obstacle.plist", WindowUtil::button_scale);

    std::fill(std::begin(next_sprites_), std::end(next_sprites_), nullptr);
    setKeypadEnabled(true);

    // The order matters: initBoxGround dereferences the world made here, and initLabel reads the
    // time left from round_, which was set up above.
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

void GamePage::initWorld() { world_ = level_screen::makeWorld(); }

void GamePage::initBackGround() { level_screen::addBackground(this, chapter_id_); }

void GamePage::initBoxGround() { ground_body_ = level_screen::addBox(*world_); }

void GamePage::initMenu() {
    prop_menu_ = level_screen::addPropBar(this, [this](engine::Ref* sender) { ProButtonClick(sender); });
}

void GamePage::initScoreBar() { score_bar_ = level_screen::addScoreBar(this); }

void GamePage::initAnimation() {
    auto& frames = engine::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("bomb.plist", "bomb.png");
    frames.addSpriteFramesWithFile("boomb.plist", "boomb.png");
    frames.addSpriteFramesWithFile("lighting.plist", "lighting.png");
    // One banner serves both the big explosion and the lightning: applyRunEffects passes the
    // picture with each pop, so the sprite is made once and stays hidden until then. Order 5 puts
    // it above the intro's 3.
    combo_banner_ = engine::Sprite::create("gamepage/4.png");
    combo_banner_->setScale(WindowUtil::button_scale);
    combo_banner_->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    combo_banner_->setVisible(false);
    addChild(combo_banner_, 5);
}

void GamePage::initDebugDraw() { debug_draw_ = std::make_unique<PhysicsDebugDraw>(kPixelsPerMetre); }

void GamePage::initLabel() {
    const level_screen::Labels labels = level_screen::addLabels(this, level_info_.target_score, round_.timeLeft());
    score_label_ = labels.score;
    time_label_ = labels.clock;
    std::copy(labels.props.begin(), labels.props.end(), std::begin(prop_labels_));
    FlushProNum();
}

void GamePage::initNeedClearNum() {
    need_nums_ = level_info_.need_nums;
    // Labels are found by goal index in reduceGoals, so this row has to keep the order of
    // need_nums_.
    goal_labels_ = level_screen::addGoalRow(this, need_nums_);
}

// --- pieces and batches ------------------------------------------------------------

b2Body* GamePage::addPiece(int kind, bool stone, const Vec2& point, const b2Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::create(format("gamerole/animal_0%d.png", kind));
    // The point is in screen pixels and the body's position in metres; the caller must make them
    // agree, because update soon overwrites the sprite's place with the body's.
    sprite->setPosition(point);
    sprite->setScale(WindowUtil::button_scale);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(sprite, 0);

    b2Body* body = level_screen::addPieceBody(*world_, position);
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
        // The normal image is kept but hidden, so turnStoneBack only has to show it again and drop
        // the stone picture.
        sprite->setVisible(false);
    }
    // The body holds a bare pointer. Moving the unique_ptr into animal_infos_, or growing that
    // vector later, leaves the record at the same address, so the pointer stays good.
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(info.get());
    animal_infos_.push_back(std::move(info));
    // Paired with pieceRemoved in destroyPiece; a piece made or removed by another path would put
    // the round's count out of step with the board.
    round_.piecePlaced();
    return body;
}

int GamePage::goalKindOf(const std::string& type) {
    // The index lookup answers 0 both for "pander" and for an unknown name, so the file name is
    // tested first: "pander" gives 1, "deer" gives 2 and an unknown name gives 0.
    return GameConfig::GetAnimalFileName(type).empty() ? 0 : GameConfig::GetAnimalIndexByType(type) + 1;
}

std::vector<int> GamePage::goalKinds() const {
    std::vector<int> kinds;
    for (const LevelConfig::NeedNum& goal : need_nums_) kinds.push_back(GameConfig::GetAnimalIndexByType(goal.type) + 1);
    return kinds;
}

void GamePage::generateNextAnimalType() {
    const rules::BatchDraw draw(level_info_.stone_interval, level_info_.stone_count, goalKinds());
    // The batch is stored before anything is shown or dropped; preview and fall both read
    // next_animals_, so the pieces that fall are the ones announced unless it is refilled in
    // between.
    const rules::BatchDraw::Batch batch = draw.draw(round_.drawBatch(), random_);
    for (int i = 0; i < kBatchSize; ++i) next_animals_[i] = {batch[size_t(i)].kind, batch[size_t(i)].stone ? 1 : 0};
}

void GamePage::showNextAnimalList() {
    for (int i = 0; i < kBatchSize; ++i) {
        const NextAnimal& slot = next_animals_[i];
        std::string image = slot.stone ? format("gamerole/animal_stone_0%d.png", slot.kind)
                                       : format("gamerole/animal_0%d.png", slot.kind);
        // The six preview sprites are made on the first call and only change their texture after
        // that, so repeated calls add no further nodes.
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
        // The slots start at 180, 230 and so on up to 430 before scaling. The first one's body
        // sits at 180 / 32 = 5.625 metres, and the height of 600 pixels is the 18.75 metres given
        // to the body.
        const float x = float(50 * i + 180);
        addPiece(next_animals_[i].kind, next_animals_[i].stone != 0,
                 Vec2(x * WindowUtil::scale_x, 600 * WindowUtil::scale_y),
                 b2Vec2(x / kPixelsPerMetre * WindowUtil::scale_x, 18.75f * WindowUtil::scale_y));
    }
    // After the fourth batch the drops slow down for good. A batch that lands while the
    // timers stand still (a pause, a tip, the end of the level) only switches the cadence
    // they would resume: nothing is scheduled then.
    const rules::DropCadence::Change change = round_.batchDropped();
    // Both kinds of change remove the running tick first, so the steady one never runs beside the
    // old one. A stop also clears drop_tick_, leaving a later restart no drop to resume.
    if (change != rules::DropCadence::Change::kKeep) unschedule(kDropTick);
    if (change == rules::DropCadence::Change::kStop) drop_tick_.clear();
    if (change == rules::DropCadence::Change::kSteady) scheduleDropTick(drop_tick_.set(rules::DropCadence::kSteady));
}

b2Body* GamePage::getRandomBody() {
    const int count = pieceCount();
    if (count == 0) return nullptr;
    // With six pieces and a draw of 2, the loop passes two pieces and returns the third. It must
    // skip the same bodies as pieceCount, or the draw could run past the end of the list.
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
        // The record stays in animal_infos_ after the body is gone, so its sprite pointers are set
        // to null instead of pointing at removed nodes.
        removeChild(info->sprite);
        info->sprite = nullptr;
        if (info->stone_sprite) removeChild(info->stone_sprite);
        info->stone_sprite = nullptr;
    }
    // update and the touch code read positions through chain_, so the body has to leave it before
    // it is destroyed. clear_list_ is not touched here; a caller walking that list empties it
    // afterwards.
    chain_.erase(std::remove(chain_.begin(), chain_.end(), body), chain_.end());
    // Box2D frees the body here, so a loop over the world's body list must fetch the next body
    // before calling this method.
    world_->DestroyBody(body);
}

// --- frame -------------------------------------------------------------------------

void GamePage::update(float dt) {
    // Stepping comes first so that the sprites and links below show this frame's positions. The 8
    // and the 1 are Box2D's velocity and position iterations.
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
    // Four chained pieces need three links; with none or one the loop draws nothing. Starting at 1
    // also avoids subtracting from an empty chain's size.
    for (size_t i = 1; i < chain_.size(); ++i)
        lineTwoPoint(toScreen(chain_[i - 1]->GetPosition()), toScreen(chain_[i]->GetPosition()));
    // Marks are left over when the chain has become shorter, as after a new touch: with an empty
    // chain links_drawn_ stays 0 and all the old marks go.
    while (link_sprites_.size() > links_drawn_) {
        removeChild(link_sprites_.back());
        link_sprites_.pop_back();
    }
}

void GamePage::draw(engine::Renderer* renderer, const engine::AffineTransform& transform, float opacity) {
    debug_draw_->drawWorld(world_.get(), renderer, transform, opacity);
}

void GamePage::lineTwoPoint(Vec2 a, Vec2 b) {
    // Putting the left end in a makes the slope's sign depend on the heights alone. From (100,
    // 100) to (160, 180), dx is 60, dy 80 and the length 100: the picture is scaled to 0.83,
    // centred on (130, 140) and turned by about -53 degrees.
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
    // For two pieces exactly above each other dx is 0; the floating-point quotient is then
    // infinite and atan turns it into a quarter turn, 90 degrees.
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
    chainStarted();
    // The touch itself picks no piece; the chain gets its first one from touchMoved.
    return true;
}

void GamePage::touchMoved(engine::Touch* touch) { isPointInObject(touch->getLocation()); }

void GamePage::touchEnded(engine::Touch*) { releaseChain(); }

void GamePage::isPointInObject(const Vec2& point) {
    // Touches arrive in pixels and the world is searched in metres: (320, 160) becomes (10, 5).
    b2Body* hit = level_screen::pieceAt(*world_, b2Vec2(point.x / kPixelsPerMetre, point.y / kPixelsPerMetre));
    if (!hit) return;
    if (chain_.empty()) {
        markPiece(hit);
        chain_.push_back(hit);
        return;
    }
    // Moving back over a chained piece changes nothing: it is neither added twice nor taken off
    // the end.
    if (std::find(chain_.begin(), chain_.end(), hit) != chain_.end()) return;
    const b2Vec2& p = hit->GetPosition();
    const b2Vec2& q = chain_.back()->GetPosition();
    // Reach is measured from the last piece of the chain only, in metres. Kinds are not compared
    // here, so a chain may mix them; the round sorts that out on release.
    if (rules::ChainRules::canLink(double(p.x) - double(q.x), double(p.y) - double(q.y), WindowUtil::button_scale,
                                   kPixelsPerMetre)) {
        markPiece(hit);
        chain_.push_back(hit);
    }
}

void GamePage::markPiece(b2Body* body) {
    AnimalInfo* info = infoOf(body);
    // A name like "animal_03" has exactly nine characters, so the picture asked for is
    // "gamerole/animal_03_click.png".
    info->sprite->setTexture(texture("gamerole/" + info->name.substr(0, 9) + "_click.png"));
}

void GamePage::unmarkPiece(b2Body* body) {
    AnimalInfo* info = infoOf(body);
    info->sprite->setTexture(texture("gamerole/" + info->name + ".png"));
}

void GamePage::releaseChain() {
    // A single piece loses its highlight and earns nothing. Longer chains are scored first, which
    // only gathers bodies in clear_list_ and leaves the destroying to the loop below.
    if (chain_.size() >= 2) scoreChain();
    else if (chain_.size() == 1) unmarkPiece(chain_.front());

    for (b2Body* body : clear_list_) {
        // The kind is read before destroyPiece, because infoOf needs a living body. The loop walks
        // clear_list_ and not chain_, from which destroyPiece erases entries.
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
    // Each run's first and last are indexes into chain_, in the order the pieces were linked, so
    // chain_ must not change until this loop has ended.
    for (const rules::Run& run : round_.release(kinds)) {
        for (int i = run.first; i <= run.last; ++i) unmarkPiece(chain_[size_t(i)]);
        run_length_ = run.length();
        if (run.clears()) applyRunEffects(run);
    }
    run_length_ = 1;
}

void GamePage::applyRunEffects(const rules::Run& run) {
    // Going through smallBombCallBack, which is virtual, lets a derived screen take over when a
    // small explosion ends.
    auto small_ended = [this](engine::Node* node) { smallBombCallBack(node); };
    auto big_ended = [this](engine::Node* node) { bigBombCallBack(node, nullptr); };
    bool big_placed = false, lightning_placed = false;
    Vec2 centre(0, 0);
    rules::Area band;
    for (int j = run.first; j <= run.last; ++j) {
        b2Body* body = chain_[size_t(j)];
        AnimalInfo* info = infoOf(body);
        const Vec2 p = info->sprite->getPosition();

        level_screen::showFloatingPoints(this, p);

        // Small explosions play on each piece of the run, while the big explosion and the
        // lightning belong to the run as a whole and are started at its first piece only.
        const bool first = j == run.first;
        if (run.effect == rules::RunEffect::kSmallExplosions) {
            level_screen::playEffect(this, "boom_01.png", p, 0, getSmallBombAnimation(), small_ended);
        } else if (run.effect == rules::RunEffect::kBigExplosion && first) {
            centre = toScreen(chain_[size_t(run.middle())]->GetPosition());
            level_screen::playEffect(this, "boomb_01.png", centre, 4, getBigBombAnimation(), big_ended)->setScale(1.0f);
            level_screen::popComboBanner(combo_banner_, "gamepage/4.png");
            util::MusicUtil::PlayEffectMusic("music/boom.wav");
            big_placed = true;
        } else if (run.effect == rules::RunEffect::kLightning && first) {
            // The lightning strikes at the height of a random piece, which need not belong to the
            // chain. With no piece on the board lightning_placed stays false, and the unset band
            // is never used.
            if (b2Body* random = getRandomBody()) {
                const float y = random->GetPosition().y * kPixelsPerMetre;
                band = rules::EffectAreas::lightningBand(y);
                level_screen::playEffect(this, "0.png", Vec2(band.width / 2, y), 0, getLightingAnimation(), big_ended)
                    ->setScaleX(1.0f);
                level_screen::popComboBanner(combo_banner_, "gamepage/6.png");
                util::MusicUtil::PlayEffectMusic("music/lighting.wav");
                lightning_placed = true;
            }
        }

        // A stone in the run is turned back into a normal piece instead of being collected here,
        // so this step alone does not count it against a goal.
        if (info->is_stone) turnStoneBack(info);
        else collect(body);
    }
    // The areas are cleared after the loop, when the run's own stones are normal again: one that
    // lies inside the area is then collected, while a stone from outside the run is only turned
    // back.
    if (big_placed)
        clearBodyAroundPoint(b2Vec2(centre.x / kPixelsPerMetre, centre.y / kPixelsPerMetre),
                             rules::EffectAreas::kBigExplosionRadiusMetres);
    if (lightning_placed) clearBodyInRect(level_screen::toRect(band));
}

void GamePage::collect(b2Body* body) {
    // A piece can be reached twice, by its run and by a blast; listed twice, it would be counted
    // twice and its body destroyed a second time.
    if (std::find(clear_list_.begin(), clear_list_.end(), body) == clear_list_.end()) clear_list_.push_back(body);
}

void GamePage::turnStoneBack(AnimalInfo* info) {
    info->is_stone = false;
    info->sprite->setVisible(true);
    if (info->stone_sprite) removeChild(info->stone_sprite);
    // update, destroyPiece and this method test the pointer, so it must not keep pointing at the
    // removed node.
    info->stone_sprite = nullptr;
}

void GamePage::setScoreByCount(int n) { round_.addRunPoints(n); }

void GamePage::reduceNeedClearNum(const char* name, int n) { reduceGoals(kindOfName(name), n); }

void GamePage::reduceGoals(int kind, int n) {
    // The round answers with the indexes of the goals to redraw. The bounds test matters because
    // initNeedClearNum can be overridden, and a screen may then have fewer labels than goals.
    for (int i : round_.cleared(kind, n))
        if (size_t(i) < goal_labels_.size()) level_screen::showGoalCount(goal_labels_[size_t(i)], round_.goals().left(i));
}

void GamePage::clearBodyAroundPoint(const b2Vec2& point, int radius) {
    // Bodies are collected and not destroyed, which keeps GetNext valid during the walk; the
    // caller has to empty clear_list_ afterwards. The point is in metres, and bodies without a
    // record, such as the box, are passed over.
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
        // This rectangle is in screen pixels, unlike the metres of clearBodyAroundPoint, so each
        // position is converted before the test.
        if (!info || !rect.containsPoint(toScreen(body->GetPosition()))) continue;
        if (info->is_stone) turnStoneBack(info);
        else collect(body);
    }
}

engine::Animate* GamePage::getSmallBombAnimation() { return level_screen::smallExplosion(); }
engine::Animate* GamePage::getBigBombAnimation() { return level_screen::bigExplosion(); }
engine::Animate* GamePage::getLightingAnimation() { return level_screen::lightning(); }

void GamePage::smallBombCallBack(engine::Node* node) { effectEnded(node); }
void GamePage::bigBombCallBack(engine::Node* node, void*) { effectEnded(node); }

void GamePage::effectEnded(engine::Node* node) {
    removeChild(node);
    // The total is read at this moment, so when several effects end one after another each writes
    // the current score, not a share of its own.
    level_screen::showScore(score_label_, score_bar_, round_.score(), level_info_.target_score);
}

// --- drops, timers and the screen's lifecycle --------------------------------------

std::vector<engine::LabelText> GamePage::TextsAhead() const { return {PauseLayer::TitleText()}; }

void GamePage::onEnter() {
    engine::Layer::onEnter();
    // In place of the map's: its labels have taken what was made for this screen.
    engine::TextAhead::instance().ask(TextsAhead());
    if (playsRound()) {
        auto& centre = engine::NotificationCenter::instance();
        // Observers are added on entering and removed in onExit, so the level hears its start and
        // restarts only while it is on screen.
        centre.addObserver(this, GameConfig::kGameStart, [this](engine::Ref* object) { StartGame(object); });
        centre.addObserver(this, GameConfig::kRestartAllTime, [this](engine::Ref* object) { RestartAllTime(object); });
        // Every level played costs a unit; leaving the full seven starts the refill period.
        datamanager::EnergyManager::AddEnergyNum(-1);
        // Only the step from seven to six saves a time; going from six to five leaves the refill
        // period already running untouched.
        if (datamanager::EnergyManager::GetEnergyNum() == datamanager::kMaxEnergy - 1)
            datamanager::EnergyManager::SaveEnergyBeginTime();
        util::MusicUtil::PlayBackgroundMusic("music/bg1.wav", true);
    }
    JNI::getScreenPic();
}

void GamePage::onExit() {
    // playsRound has to give the same answer here as it did in onEnter, or observers would be left
    // behind or removed without having been added.
    if (playsRound()) {
        auto& centre = engine::NotificationCenter::instance();
        centre.removeObserver(this, GameConfig::kGameStart);
        centre.removeObserver(this, GameConfig::kRestartAllTime);
    }
    engine::Layer::onExit();  // also leaves the touch dispatcher
    if (playsRound()) util::MusicUtil::PlayBackgroundMusic("music/bg.mp3", true);
}

// The back key ends the director's run altogether instead of returning to an earlier scene.
void GamePage::keyBackClicked() { engine::Director::instance().end(); }
