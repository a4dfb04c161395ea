/*
 * Runs the shared stack of boxes. Enabling a box pushes it and hides the one before, which keeps
 * its entry; closing pops the top and shows the next live box, whose own enabling pushes it back.
 */
#include "screens/BasePopup.h"

#include "engine/Transform.h"

namespace game {
namespace {

void SetShown(engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(on);
}

}  // namespace

void BasePopup::OnEnable() {
    if (BasePopup* other = CurrentPopup(); other && other != this) other->Hide();
    StackPopup.emplace_back(this);
    if (engine::GameObject* panel = mainPanel.Get()) panel->transform().SetLocalScale({1, 1, 1});
}

void BasePopup::OnStart() {
    const engine::Ref<BasePopup> self(this);
    auto bind = [&self](engine::Ref<engine::Button>& button, void (BasePopup::*fn)()) {
        if (engine::Button* b = button.Get())
            b->onClick.AddListener([self, fn] {
                // The listener holds a reference, so a click that comes after the box is gone does
                // nothing.
                if (BasePopup* box = self.Get()) (box->*fn)();
            });
    };
    bind(buttonClose, &BasePopup::OnClickClose);
    bind(buttonYes, &BasePopup::OnClickYes);
    bind(buttonNo, &BasePopup::OnClickNo);
}

// The yes and no callbacks are taken first: hiding runs the close callback,
// which may show the box again with new ones.
void BasePopup::OnClickYes() {
    Action yes = callBackYes;
    CloseCurrentPopup();
    if (yes) yes();
}

void BasePopup::OnClickNo() {
    Action no = callBackNo;
    CloseCurrentPopup();
    if (no) no();
}

void BasePopup::CloseCurrentPopup() {
    if (StackPopup.empty()) return;
    engine::Ref<BasePopup> top = StackPopup.back();
    StackPopup.pop_back();
    if (BasePopup* box = top.Get()) box->Hide();
    // Entries whose box no longer exists are dropped on the way down to the first live one.
    while (!StackPopup.empty()) {
        engine::Ref<BasePopup> below = StackPopup.back();
        StackPopup.pop_back();
        if (BasePopup* box = below.Get()) {
            box->Show();  // its enable step pushes it again
            return;
        }
    }
}

// The close callback runs at every hide, also when a new box merely covers this one, and before
// the object goes inactive.
void BasePopup::Hide() {
    if (callBackClose) callBackClose();
    gameObject().SetActive(false);
    SetShown(buttonYes, false);
    SetShown(buttonNo, false);
}

}  // namespace game
