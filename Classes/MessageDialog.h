#pragma once
// A one-button message box over the current screen. Its OK posts
// GameConfig::kRestartAllTime (a level beneath resumes its timers) and closes it.
#include <vector>

#include "Util/ModalDialog.h"

class MessageDialog : public ModalDialog {
public:
    // style is carried for callers' sake and changes nothing.
    static MessageDialog* create(const char* text, int style);
    virtual bool init(const char* text, int style);
    const std::vector<engine::Menu*>& GetMenus() const override { return menus_; }

    void clickMenu(engine::Ref* object);

private:
    std::vector<engine::Menu*> menus_;
    using ModalDialog::init;
};
