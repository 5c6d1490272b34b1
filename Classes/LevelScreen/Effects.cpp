/*
 * Plays brief effects as action sequences on sprites, labels and nodes. The explosion and
 * lightning builders look up cached frames by name, so the sheets must be registered first, and
 * playEffect runs the result on a new sprite. playEffect and pulseResultBanner finish by passing
 * their sprite to the caller's Ending and do not remove it themselves, so removal is up to that
 * ending. The floating points remove themselves, and the remaining effects leave their node in
 * place.
 */
#include "LevelScreen/Effects.h"

#include <string>
#include <vector>

#include "Util/stringutil.h"
#include "Util/windowutil.h"
#include "engine/label.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace level_screen {

namespace {

using engine::Vec2;
using util::WindowUtil;

const float kEffectFrameDelay = 0.04f;

// Both ends of the range count: 1 to 6 gives six frames, 0.24 s in all, and the lightning's 0 to 3
// gives four, 0.16 s.
engine::Animate* animationOf(const char* frame_pattern, int first, int last) {
    std::vector<engine::SpriteFrame*> frames;
    for (int i = first; i <= last; ++i)
        frames.push_back(engine::SpriteFrameCache::instance().spriteFrameByName(util::str_format(frame_pattern, i)));
    return engine::Animate::create(engine::Animation::create(frames, kEffectFrameDelay));
}

}  // namespace

engine::Animate* smallExplosion() { return animationOf("boom_0%d.png", 1, 6); }
engine::Animate* bigExplosion() { return animationOf("boomb_0%d.png", 1, 6); }
engine::Animate* lightning() { return animationOf("%d.png", 0, 3); }

// The named frame is the picture the sprite starts with; the ending runs once, after the
// animation's last frame.
engine::Sprite* playEffect(engine::Node* layer, const char* frame, const Vec2& at, int z, engine::Animate* animation,
                           Ending ending) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(at);
    layer->addChild(sprite, z);
    sprite->runAction(engine::Sequence::create({animation, engine::CallFunc::create(std::move(ending))}));
    return sprite;
}

void showFloatingPoints(engine::Node* layer, const Vec2& p) {
    // The atlas is cut into 32 by 42 cells starting at '0'. The colon follows '9' in character
    // order, so ":10" draws cell 10, then cells 1 and 0; the sheet's eleventh cell stands in front
    // of the number.
    engine::AtlasLabel* points =
        engine::AtlasLabel::create(util::str_format(":%d", 10), "gamepage/num.png", 32, 42, '0');
    points->setPosition(p.x, p.y + 10);
    layer->addChild(points, 0);
    // Gone once faded: a long level would otherwise pile up invisible labels.
    points->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(0.5f, Vec2(p.x, p.y + 50)), engine::FadeOut::create(0.5f)}),
         engine::CallFunc::create([](engine::Node* node) { node->removeFromParent(); })}));
}

// The banner is reused, so the zero-length ScaleTo first undoes the 1.5 scale left by the previous
// pop, before Show makes it visible. It then grows for 0.4 s, holds for 0.5 s and hides until the
// next call.
void popComboBanner(engine::Sprite* banner, const char* image) {
    banner->setTexture(engine::TextureCache::instance().addImage(image));
    banner->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.f, WindowUtil::scale_x, WindowUtil::scale_y),
        engine::Show::create(),
        engine::ScaleTo::create(0.4f, 1.5f * WindowUtil::scale_x, 1.5f * WindowUtil::scale_y),
        engine::DelayTime::create(0.5f),
        engine::Hide::create(),
    }));
}

// Four steps of 0.2 s and a 1 s pause put the ending 1.8 s after the start, with the word resting
// at 0.7 of the screen scales.
void pulseResultBanner(engine::Node* layer, const char* image, Ending ending) {
    engine::Sprite* banner = engine::Sprite::create(image);
    banner->setPosition(WindowUtil::width / 2, WindowUtil::height / 2);
    banner->setScale(WindowUtil::button_scale);
    layer->addChild(banner, 5);
    // Lambdas, because an action keeps its own progress while it runs: each step in the sequence
    // needs a fresh object.
    auto pulse = [] { return engine::ScaleTo::create(0.2f, 1.5f * WindowUtil::scale_x, 1.5f * WindowUtil::scale_y); };
    auto shrink = [] { return engine::ScaleTo::create(0.2f, 0.7f * WindowUtil::scale_x, 0.7f * WindowUtil::scale_y); };
    banner->runAction(engine::Sequence::create({
        pulse(), shrink(), pulse(), shrink(), engine::DelayTime::create(1.f),
        engine::CallFunc::create(std::move(ending)),
    }));
}

// The moves are relative and cancel out, 15 - 15 + 15 - 15 = 0, so the button's position need not
// be known; the whole shake takes 0.4 s.
void shake(engine::Node* item) {
    const Vec2 there(15 * WindowUtil::scale_x, 0), back(-15 * WindowUtil::scale_x, 0);
    item->runAction(engine::Sequence::create({
        engine::MoveBy::create(0.1f, there), engine::MoveBy::create(0.1f, back),
        engine::MoveBy::create(0.1f, there), engine::MoveBy::create(0.1f, back),
    }));
}

// Show is the last step of each round, so the piece is left visible when the fourth one ends.
void blinkBeforeReset(engine::Node* piece) {
    piece->runAction(engine::Repeat::create(
        engine::Sequence::create({engine::DelayTime::create(0.1f), engine::Hide::create(),
                                  engine::DelayTime::create(0.1f), engine::Show::create()}),
        4));
}

}  // namespace level_screen
