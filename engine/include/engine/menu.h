#pragma once
// Buttons. A menu is a layer that takes touches at priority -128 (swallowing) and
// activates the item under a touch that began and ended on it.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/layer.h"

namespace engine {

constexpr int kMenuHandlerPriority = -128;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item's area in its parent's coordinates.
    Rect rect() const { return boundingBox(); }

protected:
    MenuItem();
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Shows one of its pictures by state; the pictures are centred in the item.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* pressed, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* pressed, Node* disabled, Callback callback);
    bool initWithNodes(Node* normal, Node* pressed, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return pressed_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void place(Node* image);
    void replaceImage(Node*& slot, Node* image);
    void updateImages();
    Node* normal_ = nullptr;
    Node* pressed_ = nullptr;
    Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    // An empty pressed file means the normal picture again.
    static MenuItemImage* create(const std::string& normalFile, const std::string& pressedFile,
                                 Callback callback = nullptr);
};

// Cycles through its items on every activation, then calls back.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(Callback callback, std::initializer_list<MenuItem*> items);
    ~MenuItemToggle() override;
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* selectedItem() const;
    const std::vector<MenuItem*>& subItems() const { return items_; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<MenuItem*> items_;  // retained
    unsigned index_ = 0;
};

class Menu : public Layer {
public:
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setHandlerPriority(int priority);
    int handlerPriority() const { return priority_; }
    void registerWithTouchDispatcher() override;
    void onExit() override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    MenuItem* itemForTouch(Touch* touch) const;
    int priority_ = kMenuHandlerPriority;
    bool enabled_ = true;
    MenuItem* selected_item_ = nullptr;
};

}  // namespace engine
