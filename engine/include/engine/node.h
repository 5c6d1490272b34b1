#pragma once
// The scene graph's node: transform, children ordered by z then arrival, stage
// lifecycle, actions and keyed scheduled callbacks.
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Action;
class Renderer;

constexpr unsigned kRepeatForever = 0xffffffffu;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // Geometry. Rotation is in degrees, clockwise.
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return content_size_; }
    void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
    void setScaleX(float scale);
    void setScaleY(float scale);
    float getScaleX() const { return scale_x_; }
    float getScaleY() const { return scale_y_; }
    float getScale() const { return scale_x_; }
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Layers and scenes place their lower-left corner at the position.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignore_anchor_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Multiplies down the tree when drawn.
    virtual void setOpacity(unsigned char opacity) { opacity_ = opacity; }
    unsigned char getOpacity() const { return opacity_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    int getZOrder() const { return z_order_; }

    // Tree. A child is retained by its parent.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // cleanup stops the child's actions and scheduled callbacks.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // In drawing order: z, then arrival.
    const std::vector<Node*>& getChildren() const;
    Node* getParent() const { return parent_; }

    // Stage lifecycle: enter when the node joins a running scene, exit when it leaves.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and scheduled callbacks, here and in every child.
    virtual void cleanup();

    // Actions run while the node is on stage.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    int numberOfRunningActions() const;

    // Keyed callbacks, paused while the node is off stage. interval 0 is every frame;
    // repeat is the number of runs after the first (kRepeatForever for no end); delay
    // postpones the first run. Scheduling a key that exists only changes its interval.
    using Callback = std::function<void(float dt)>;
    void schedule(const std::string& key, Callback callback, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    void scheduleOnce(const std::string& key, Callback callback, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Seconds until the key's next run (what a paused timer still has to wait); negative
    // when it is not scheduled.
    double secondsToNextRun(const std::string& key) const;
    void unscheduleAllCallbacks();
    // The per-frame update() callback.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // Transforms.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's coordinates (axis-aligned hull).
    Rect boundingBox() const;

    // Drawing: visit draws the node and its children with the current renderer.
    void visit();
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, float parentOpacity);
    virtual void draw(Renderer* renderer, const AffineTransform& transform, float opacity);

protected:
    friend struct Construction;
    Node() = default;
    template <class T>
    void changeGeometry(T& field, const T& value) {
        field = value;
        transform_dirty_ = true;
    }
    void insertInOrder(Node* child);
    void setZOrderForParent(int z) { z_order_ = z; }

    Vec2 position_;
    Vec2 anchor_;
    Size content_size_;
    float scale_x_ = 1.f, scale_y_ = 1.f;
    float rotation_ = 0.f;
    bool ignore_anchor_ = false;
    bool visible_ = true;
    unsigned char opacity_ = 255;
    int tag_ = -1;
    int z_order_ = 0;
    unsigned arrival_ = 0;
    bool running_ = false;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    // nodeToParentTransform() of the geometry above, until one of its setters runs.
    mutable AffineTransform transform_;
    mutable bool transform_dirty_ = true;
    unsigned next_arrival_ = 0;
};

}  // namespace engine
