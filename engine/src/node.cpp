/*
 * Keeps a tree of nodes, each holding one reference on every child in its list, and draws it from
 * the top down. The child list stays sorted by z_order_ at insertion, and visit depends on that
 * order to draw low children behind their parent. Entering and leaving spread from a node to its
 * children through running_, while actions and timed callbacks are handed to the Director's
 * scheduler under the node's address. Geometry setters mark the cached local transform as stale;
 * world transforms are built from the local ones on each call.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"

namespace engine {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;
}

Node* Node::create() { return createAutoreleased<Node>(); }

// The scheduler knows this node by address, so its entries must go before the memory does. A child
// that someone else still retains outlives this node, so its parent_ is cleared before the
// release.
Node::~Node() {
    Director::instance().scheduler().removeTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// Every change of the geometry goes through these, so the local transform is worked out
// again only after one.
void Node::setPosition(const Vec2& position) { changeGeometry(position_, position); }
void Node::setAnchorPoint(const Vec2& anchor) { changeGeometry(anchor_, anchor); }
void Node::setContentSize(const Size& size) { changeGeometry(content_size_, size); }
void Node::setScaleX(float scale) { changeGeometry(scale_x_, scale); }
void Node::setScaleY(float scale) { changeGeometry(scale_y_, scale); }
void Node::setRotation(float degrees) { changeGeometry(rotation_, degrees); }
void Node::ignoreAnchorPointForPosition(bool ignore) { changeGeometry(ignore_anchor_, ignore); }

// The short forms keep the child's present z and tag. A null child gets placeholder values here
// and is turned away by the full form.
void Node::addChild(Node* child) { addChild(child, child ? child->z_order_ : 0); }
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        // A node has one parent; moving it keeps it alive across the move.
        child->retain();
        // Without cleanup the child's actions and callbacks stay with the scheduler during the
        // move. The removal drops the old parent's reference, which may be the last, hence the
        // retain before it; the autorelease gives that extra one back later, once the new parent
        // holds its own.
        child->removeFromParentAndCleanup(false);
        child->autorelease();
    }
    child->retain();
    child->parent_ = this;
    child->z_order_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = next_arrival_++;
    insertInOrder(child);
    // Under a running parent the child enters at once; otherwise it waits until the parent's
    // onEnter reaches it.
    if (running_) child->onEnter();
}

// The child leaves and is cleaned up while it is still linked to this node. The release comes last
// because it may destroy the child. A node that is not in the list, null included, changes
// nothing.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> old;
    // The list is emptied first, so a child that asks to be removed from inside its own onExit is
    // not found by removeChild and is released just once, below.
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// The list's reference moves with the pointer, so nothing is retained or released, and the child
// neither exits nor enters. Giving a child the z it already has still moves it behind its equals
// in the list: A, B, both at 0, become B, A.
void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->z_order_ = zOrder;
    child->arrival_ = next_arrival_++;
    insertInOrder(child);
}

// When several children share the tag, the one earliest in drawing order is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// The binary search needs children_ sorted by z_order_, so a child must be out of the list before
// its z changes. With z values -1, 0, 0, 3 a new child at 0 goes to index 3, just before the 3.
void Node::insertInOrder(Node* child) {
    // The newest arrival goes after every child of its z: the list stays in drawing
    // order without sorting it each frame.
    auto at = std::upper_bound(children_.begin(), children_.end(), child->z_order_,
                               [](int z, const Node* other) { return z < other->z_order_; });
    children_.insert(at, child);
}

const std::vector<Node*>& Node::getChildren() const { return children_; }

void Node::onEnter() {
    // Set before the children are visited, so that a child added during the loop is entered by
    // addChild; the running_ test below then keeps a child from entering twice.
    running_ = true;
    // A child's enter may change the list (an overlay reordering itself).
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        // Holds the child through its own onEnter, which may remove it from this node. Children
        // that have already moved elsewhere fail the parent_ test.
        child->retain();
        if (child->parent_ == this && !child->running_) child->onEnter();
        child->release();
    }
}

void Node::onExit() {
    // Cleared first, so a child added while the others are leaving is not entered.
    running_ = false;
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) {
        child->retain();
        if (child->parent_ == this && child->running_) child->onExit();
        child->release();
    }
}

// Takes the whole subtree out of the scheduler. onExit does not do this, so a node removed with
// cleanup false keeps its actions and callbacks.
void Node::cleanup() {
    Director::instance().scheduler().removeTarget(this);
    for (Node* child : children_) child->cleanup();
}

Action* Node::runAction(Action* action) {
    if (action) Director::instance().scheduler().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Director::instance().scheduler().removeAllActions(this); }
void Node::stopAction(Action* action) { Director::instance().scheduler().removeAction(action); }
int Node::numberOfRunningActions() const { return Director::instance().scheduler().actionCount(this); }

void Node::schedule(const std::string& key, Callback callback, float interval, unsigned repeat, float delay) {
    Director::instance().scheduler().schedule(this, key, std::move(callback), interval, repeat, delay);
}

void Node::scheduleOnce(const std::string& key, Callback callback, float delay) {
    schedule(key, std::move(callback), 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return Director::instance().scheduler().isScheduled(this, key); }
double Node::secondsToNextRun(const std::string& key) const {
    return Director::instance().scheduler().secondsToNextRun(this, key);
}
void Node::unscheduleAllCallbacks() { Director::instance().scheduler().unscheduleAll(this); }
void Node::scheduleUpdate() { Director::instance().scheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

// Returns the cached matrix until a setter marks it stale. For a 100 x 50 node with anchor (0.5,
// 0.5), position (200, 100), scale 2 and no rotation, the anchor is (50, 25) in points, tx is 200
// - 2 * 50 = 100 and ty is 100 - 2 * 25 = 50, so the centre lands on the position.
AffineTransform Node::nodeToParentTransform() const {
    if (!transform_dirty_) return transform_;
    // Scale and rotate about the anchor point, then move the anchor to the position.
    Vec2 anchor_points(anchor_.x * content_size_.width, anchor_.y * content_size_.height);
    float cs = 1.f, sn = 0.f;
    if (rotation_ != 0.f) {
        // At 90 degrees sn is -1, so the point (1, 0) turns to (0, -1), which is downwards with y
        // pointing up.
        float radians = -rotation_ * kDegreesToRadians;  // clockwise on screen
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    AffineTransform t;
    t.a = cs * scale_x_;
    t.b = sn * scale_x_;
    t.c = -sn * scale_y_;
    t.d = cs * scale_y_;
    Vec2 origin = position_;
    // When the anchor is ignored, the node's own (0, 0) lands on the position, and scale and
    // rotation turn about that corner.
    if (!ignore_anchor_) {
        t.tx = origin.x - (t.a * anchor_points.x + t.c * anchor_points.y);
        t.ty = origin.y - (t.b * anchor_points.x + t.d * anchor_points.y);
    } else {
        t.tx = origin.x;
        t.ty = origin.y;
    }
    transform_ = t;
    transform_dirty_ = false;
    return t;
}

// Each ancestor's matrix is put in front, so a point passes through this node's transform first
// and the root's last. Only the local matrices are cached; the walk is repeated on each call.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

// The box is in the parent's space and leaves children out. All four corners are compared because
// rotation or a negative scale changes which one is lowest: a 100 x 50 node turned by 90 degrees
// gives a box 50 wide and 100 high.
Rect Node::boundingBox() const {
    AffineTransform t = nodeToParentTransform();
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({content_size_.width, 0}),
                       t.apply({content_size_.width, content_size_.height}), t.apply({0, content_size_.height})};
    float min_x = corners[0].x, max_x = corners[0].x, min_y = corners[0].y, max_y = corners[0].y;
    for (const Vec2& c : corners) {
        min_x = std::min(min_x, c.x);
        max_x = std::max(max_x, c.x);
        min_y = std::min(min_y, c.y);
        max_y = std::max(max_y, c.y);
    }
    return Rect(min_x, min_y, max_x - min_x, max_y - min_y);
}

// Draws from this node down with the ancestors' transforms applied, but opacity starts at 1, so
// theirs does not count here.
void Node::visit() {
    Renderer* renderer = Director::instance().renderer();
    if (!renderer) return;
    AffineTransform parent = parent_ ? parent_->nodeToWorldTransform() : AffineTransform::identity();
    visit(renderer, parent, 1.f);
}

// An invisible node hides its whole subtree. Opacity multiplies down the tree: 128 inside a parent
// of 128 draws at about 0.25.
void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, float parentOpacity) {
    if (!visible_) return;
    AffineTransform world = parentTransform.concat(nodeToParentTransform());
    float opacity = parentOpacity * (float(opacity_) / 255.f);
    // Children below zero first, then the node, then the rest.
    size_t i = 0;
    // Stopping at the first z of zero or more is enough because the list is sorted, and the second
    // loop goes on from the same index. Children at -1, 0 and 2 draw as -1, this node, 0, 2.
    for (; i < children_.size() && children_[i]->z_order_ < 0; ++i)
        children_[i]->visit(renderer, world, opacity);
    draw(renderer, world, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, opacity);
}

void Node::draw(Renderer*, const AffineTransform&, float) {}

}  // namespace engine
