/*
 * Builds one level button as a small tree of sprites: the background with the number and, for a
 * closed level, the lock as its children, and the stars beside it on the layer. The content size
 * set here is also what the hit test relies on.
 */
#include "BarrierItem.h"

#include <algorithm>
#include <string>

#include "engine/label.h"
#include "engine/sprite.h"

BarrierItem* BarrierItem::create(const BarrierInfo& info) { return engine::createAutoreleased<BarrierItem>(info); }

// Levels count from 0 but players see them from 1: level 0 reads "1", level 19 reads "20".
engine::LabelText BarrierItem::NumberText(int level) { return {std::to_string(level + 1), "font/fzzzh.ttf", 50}; }

bool BarrierItem::init(const BarrierInfo& info) {
    if (!engine::Layer::init()) return false;
    info_ = info;

    engine::Sprite* background = engine::Sprite::create("mappage/bg.png");
    const engine::Size size = background->getContentSize();
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);

    const engine::LabelText text = NumberText(info.level);
    engine::Label* number = engine::Label::create(text.text, text.fontName, text.fontSize);
    number->setPosition(size.width / 2, size.height / 2);
    background->addChild(number);
    if (!info.unlock) {
        engine::Sprite* lock = engine::Sprite::create("mappage/lock.png");
        lock->setPosition(size.width / 2, size.height / 2);
        background->addChild(lock);
    }

    setContentSize(size);
    // Placed by its centre.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    // Left, middle (a little higher and drawn on top), right.
    const engine::Vec2 offsets[] = {{36, 17}, {0, 13}, {-36, 17}};
    // The clamp keeps k within the three offsets, whatever rating is passed in.
    const int stars = std::clamp(info.star_num, 0, 3);
    for (int k = 0; k < stars; ++k) {
        engine::Sprite* star = engine::Sprite::create("mappage/star.png");
        const float star_height = star->getContentSize().height;
        // The offsets are subtracted: the first star sits 36 left of the centre with its lower
        // edge 17 below the button's.
        star->setPosition(size.width / 2 - offsets[k].x, star_height / 2 - offsets[k].y);
        addChild(star, k == 1 ? 1 : 0);
    }
    return true;
}

bool BarrierItem::ContainsPoint(const engine::Vec2& point) const { return boundingBox().containsPoint(point); }
