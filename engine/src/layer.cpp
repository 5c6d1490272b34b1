/*
 * Gives a window-sized node its touch and back key input, and a variant of it that fills its area
 * with one colour. The enabled flags are only wishes while the layer is not running: entering the
 * scene turns them into registrations with the director's dispatchers, and leaving takes these
 * back. On a running layer a changed flag acts at once.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::~Layer() {
    // Done whatever the flags say, so that neither dispatcher keeps a pointer to a destroyed
    // layer.
    Director::instance().touchDispatcher().removeDelegate(this);
    Director::instance().keyDispatcher().removeDelegate(this);
}

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::instance().winSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addTargetedDelegate(this, 0, false);
}

void Layer::setTouchEnabled(bool enabled) {
    if (touch_enabled_ == enabled) return;
    touch_enabled_ = enabled;
    // Not running yet: onEnter reads the flag and registers. Registering here as well would add
    // the layer twice.
    if (!isRunning()) return;
    if (enabled) registerWithTouchDispatcher();
    else Director::instance().touchDispatcher().removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypad_enabled_ == enabled) return;
    keypad_enabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) Director::instance().keyDispatcher().addDelegate(this);
    else Director::instance().keyDispatcher().removeDelegate(this);
}

void Layer::onEnter() {
    if (touch_enabled_) registerWithTouchDispatcher();
    Node::onEnter();
    if (keypad_enabled_) Director::instance().keyDispatcher().addDelegate(this);
}

void Layer::onExit() {
    if (touch_enabled_) Director::instance().touchDispatcher().removeDelegate(this);
    if (keypad_enabled_) Director::instance().keyDispatcher().removeDelegate(this);
    Node::onExit();
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    return createAutoreleased<ColorLayer>(
        static_cast<bool (ColorLayer::*)(const Color4B&)>(&ColorLayer::initWithColor), color);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return createAutoreleased<ColorLayer>(
        static_cast<bool (ColorLayer::*)(const Color4B&, float, float)>(&ColorLayer::initWithColor), color, width,
        height);
}

bool ColorLayer::initWithColor(const Color4B& color) {
    Size win = Director::instance().winSize();
    return initWithColor(color, win.width, win.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    color_ = color;
    // Replaces the window size that Layer::init has just set, so it has to come after it.
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer* renderer, const AffineTransform& t, float opacity) {
    if (color_.a == 0 || opacity <= 0.f) return;
    const Size& s = getContentSize();
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}), t.apply({0, s.height})};
    Color4B c = color_;
    // The half rounds to the nearest step: alpha 255 at opacity 0.5 gives 128. An opacity of at
    // most 1 keeps the result within a byte.
    c.a = (unsigned char)(float(c.a) * opacity + 0.5f);
    renderer->drawSolidQuad(corners, c);
}

}  // namespace engine
