/*
 * Turns touches into button presses. The menu looks for the item under the finger, keeps it as the
 * one selected item while the touch lasts, and activates it when the finger lifts; activating runs
 * the item's callback. Items differ in how they show their state: one kind switches between up to
 * three pictures, another steps through a list of items at each press. Callbacks may remove items,
 * so an item is retained while it is being activated.
 */
#include "engine/menu.h"

#include "engine/director.h"
#include "engine/sprite.h"

namespace engine {

// --- items -------------------------------------------------------------------

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    retain();  // the callback may remove the item
    // A copy is called, so a callback that gives the item a new one does not destroy the function
    // still running.
    Callback callback = callback_;
    callback(this);
    release();
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Callback callback) {
    return create(normal, pressed, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    return createAutoreleased<MenuItemSprite>(&MenuItemSprite::initWithNodes, normal, pressed, disabled, std::move(callback));
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    callback_ = std::move(callback);
    setNormalImage(normal);
    setSelectedImage(pressed);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::place(Node* image) {
    image->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

// The slot is a reference to one of the three picture members. The old picture leaves the children
// before the slot is overwritten, and a null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image);
        place(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    // The item takes the normal picture's size; the others are centred on it.
    if (image) setContentSize(image->getContentSize());
    // The size is set before this, because place centres by it: an item of 100 x 40 puts its
    // pictures at (50, 20). The other two are placed again since their centre may have moved.
    replaceImage(normal_, image);
    if (pressed_) place(pressed_);
    if (disabled_) place(disabled_);
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(pressed_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

// One picture at most is visible. A disabled item without a disabled picture shows the normal one,
// even when selected, and so does a pressed item without a pressed picture.
void MenuItemSprite::updateImages() {
    Node* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && pressed_) shown = pressed_;
    for (Node* image : {normal_, pressed_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& pressedFile,
                                     Callback callback) {
    // With no pressed file the normal picture is loaded into a second sprite, since each slot adds
    // its own node as a child.
    Sprite* pressed = Sprite::create(pressedFile.empty() ? normalFile : pressedFile);
    return createAutoreleased<MenuItemImage>(&MenuItemImage::initWithNodes, Sprite::create(normalFile), pressed,
                                             nullptr, std::move(callback));
}

MenuItemToggle* MenuItemToggle::create(Callback callback, std::initializer_list<MenuItem*> items) {
    auto* toggle = createAutoreleased<MenuItemToggle>();
    toggle->callback_ = std::move(callback);
    for (MenuItem* item : items) {
        if (!item) continue;
        // Only the item shown is a child, so the toggle holds its own reference to each one until
        // its destructor; otherwise switching could destroy the item taken out.
        item->retain();
        toggle->items_.push_back(item);
    }
    // Out of range on purpose: at index 0 the next call would see no change and add nothing. With
    // an empty list it stays so, and selectedItem gives nullptr.
    toggle->index_ = unsigned(-1);
    toggle->setSelectedIndex(0);
    return toggle;
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : items_) item->release();
}

MenuItem* MenuItemToggle::selectedItem() const { return index_ < items_.size() ? items_[index_] : nullptr; }

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size() || index == index_) return;
    if (MenuItem* old = selectedItem()) removeChild(old, false);
    index_ = index;
    MenuItem* item = items_[index];
    setContentSize(item->getContentSize());
    addChild(item);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void MenuItemToggle::activate() {
    if (!enabled_ || items_.empty()) return;
    // Wraps round: with 3 items, index 2 goes to 0. The step comes before the callback, which
    // therefore sees the new choice. The callback run is the toggle's own, not the shown item's.
    setSelectedIndex((index_ + 1) % unsigned(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden items too, so that one switched to later is in the same state.
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

// --- menu --------------------------------------------------------------------

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(&Menu::initWithArray, items);
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    Size win = Director::instance().winSize();
    setPosition(win.width / 2, win.height / 2);
    for (MenuItem* item : items)
        if (item) addChild(item);
    // The menu is not running yet, so this only sets the flag; onEnter registers it.
    setTouchEnabled(true);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addTargetedDelegate(this, priority_, true);
}

void Menu::setHandlerPriority(int priority) {
    // Kept as well as passed on, because each later registration reads it again.
    priority_ = priority;
    Director::instance().touchDispatcher().setPriority(this, priority);
}

void Menu::onExit() {
    // A touch may still be down. Left set, the item would stay highlighted and touchBegan would
    // refuse every touch after the menu is entered again.
    if (selected_item_) {
        selected_item_->unselected();
        selected_item_ = nullptr;
    }
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const auto& children = getChildren();
    // From the last child back, so where items overlap the one added later wins. The point is
    // tested in the item's own space, where its area starts at (0, 0).
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(touch->getLocation());
        const Size& s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // While an item is held, a second finger is refused.
    if (!enabled_ || !isVisible() || selected_item_) return false;
    // A menu under a hidden parent is not on the screen, though its own flag still says visible.
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    selected_item_ = itemForTouch(touch);
    if (!selected_item_) return false;
    selected_item_->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    MenuItem* item = itemForTouch(touch);
    if (item == selected_item_) return;
    if (selected_item_) selected_item_->unselected();
    // Sliding to another item selects that one. Sliding off them all leaves nullptr, so lifting
    // the finger there activates nothing.
    selected_item_ = item;
    if (selected_item_) selected_item_->selected();
}

void Menu::touchEnded(Touch*) {
    MenuItem* item = selected_item_;
    // Cleared before the callback runs, which may take the menu out of the scene. The item is
    // unselected before it is activated because a toggle changes its shown item then, and the
    // highlight has to come off the old one.
    selected_item_ = nullptr;
    if (!item) return;
    item->retain();
    item->unselected();
    item->activate();
    item->release();
}

void Menu::touchCancelled(Touch*) {
    if (selected_item_) selected_item_->unselected();
    selected_item_ = nullptr;
}

}  // namespace engine
