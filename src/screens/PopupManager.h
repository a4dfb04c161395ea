#pragma once
// The window stack. Windows are opened by kind and closed from the top; a
// window's close action runs when it is closed, its OK action when OK is
// pressed (which closes it without its close action). Closing every window
// at a scene change runs no action. PopupView draws the top window; this
// holds what level play waits on, so a test or a bot can close them.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/Singletons.h"
#include "screens/PopupType.h"

namespace game {

struct PopupWindow {
    PopupType kind = PopupType::None;
    std::function<void()> closeAction;
    std::function<void()> okAction;
    // Tells windows of the same kind apart: every opening gets the next number.
    uint64_t serial = 0;
};

class PopupManager : public MonoSingleton<PopupManager> {
public:
    // The new top window; its actions are set by the caller.
    PopupWindow& Open(PopupType kind);
    bool IsOpen() const { return !stack_.empty(); }
    // The top window, none when the stack is empty.
    const PopupWindow* Top() const { return stack_.empty() ? nullptr : &stack_.back(); }
    PopupType TopKind() const { return stack_.empty() ? PopupType::None : stack_.back().kind; }
    bool IsOpen(PopupType kind) const;
    // Closes the top window and runs its close action.
    void CloseTop();
    // Closes the top window and runs its OK action instead.
    void PressOk();
    // Closes the top window without running any action.
    void Dismiss();
    void CloseAll() { stack_.clear(); }
    // The coin shop, or the double-coin shop once the player may buy double.
    void OpenPopupShopCoin();
    size_t Depth() const { return stack_.size(); }

protected:
    bool WantsUpdate() const override { return false; }

private:
    std::vector<PopupWindow> stack_;
    uint64_t serial_ = 0;
};

}  // namespace game
