#pragma once
// Screens and overlays: a layer fills the window, can take targeted touches and the
// Back key while it is on stage.
#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeyDelegate {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void onEnter() override;
    void onExit() override;

    // Registered while on stage through registerWithTouchDispatcher().
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touch_enabled_; }
    // Default: priority 0, not swallowing.
    virtual void registerWithTouchDispatcher();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypad_enabled_; }

private:
    bool touch_enabled_ = false;
    bool keypad_enabled_ = false;
};

// A layer filled with one colour.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);  // the window's size
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void setColor(const Color4B& color) { color_ = color; }
    const Color4B& getColor() const { return color_; }
    void draw(Renderer* renderer, const AffineTransform& transform, float opacity) override;

private:
    Color4B color_{0, 0, 0, 0};
};

}  // namespace engine
