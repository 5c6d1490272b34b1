#pragma once
// The base of every overlay that blocks the screen beneath it.
//
// While it is on stage and visible, a dialog claims and swallows every touch at
// priority -129, ahead of ordinary menus (-128) and the level board (0). One
// scheduler tick after entering, its own menus (those GetMenus lists) are raised to
// -130 so that they, and only they, are reached before the dialog. During that first
// tick a press on the dialog's own buttons is swallowed: a touch that was already on
// its way when the dialog appeared cannot hit them.
//
// Contract for a concrete dialog: declare `menus_` (non-owning; the menus are
// children of the dialog) and return it from GetMenus; in the creation step call
// ModalDialog::init with the fill colour, build the pictures, add each menu as a
// child and append it to `menus_`. A menu missing from `menus_` never gets a touch.
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/menu.h"

class ModalDialog : public engine::ColorLayer {
public:
    enum DealMenuMode {
        kKeepMenuPriority = 0,
        kRaiseMenuPriority = 1,
    };
    static constexpr int kDialogTouchPriority = -129;
    static constexpr int kRaisedMenuPriority = -130;
    static constexpr int kTopZOrder = 2147483647;
    // Worded text on the light dialog panels; the labels' default white is unreadable there.
    static constexpr engine::Color3B kPanelTextColour{110, 70, 40};

    // Fills the whole window with colour; false when the colour layer fails.
    virtual bool init(const engine::Color4B& color);
    // Registers the touch handler, moves the dialog above every sibling, raises the
    // menus a tick later when asked, and refreshes the share screenshot.
    virtual void onEnter(DealMenuMode mode);
    virtual const std::vector<engine::Menu*>& GetMenus() const = 0;

    void onEnter() override;  // always kRaiseMenuPriority
    void onExit() override;
    // Claims every touch while the dialog is shown, wherever it lands.
    bool touchBegan(engine::Touch* touch) override;

    void ChangeMenuPriority(float dt);

    // The overlays' button: the picture, pressed the same picture at 0.9·bs, the
    // item scaled bs.
    static engine::MenuItemSprite* MakeButton(const char* image, engine::MenuItem::Callback callback, int tag = -1);
    // Scales node to scale, or less when it would be wider than width: long messages
    // stay inside their panel.
    static void ScaleToFit(engine::Node* node, float scale, float width);

protected:
    ModalDialog() = default;
    using engine::ColorLayer::init;

    // Posts notification, then removes the dialog with clean-up (which also cancels
    // whatever it had scheduled, so a scheduled step calling this runs once).
    void PostAndClose(const std::string& notification);
};
