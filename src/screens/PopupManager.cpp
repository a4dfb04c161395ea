#include "screens/PopupManager.h"

#include <algorithm>
#include <utility>

#include "data/PlayerDataManager.h"

namespace game {

PopupWindow& PopupManager::Open(PopupType kind) {
    stack_.push_back(PopupWindow{kind, {}, {}, ++serial_});
    return stack_.back();
}

void PopupManager::OpenPopupShopCoin() {
    const bool doubleShop = PlayerDataManager::HasInstance() && PlayerDataManager::Instance()->EnabledDoubleShopCoin;
    Open(doubleShop ? PopupType::PopupCoinDoubleShop : PopupType::PopupShopCoin);
}

bool PopupManager::IsOpen(PopupType kind) const {
    return std::any_of(stack_.begin(), stack_.end(), [kind](const PopupWindow& w) { return w.kind == kind; });
}

// The window leaves the stack before its action runs: the action may open
// the next window.
void PopupManager::CloseTop() {
    if (stack_.empty()) return;
    std::function<void()> action = std::move(stack_.back().closeAction);
    stack_.pop_back();
    if (action) action();
}

void PopupManager::PressOk() {
    if (stack_.empty()) return;
    std::function<void()> action = std::move(stack_.back().okAction);
    stack_.pop_back();
    if (action) action();
}

void PopupManager::Dismiss() {
    if (!stack_.empty()) stack_.pop_back();
}

}  // namespace game
