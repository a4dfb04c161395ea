/*
 * A click either sends the message named by value or records value in pageShown, which is static
 * and so shared by all buttons: the latest page click replaces the earlier one.
 */
#include "pieces/BoosterButton.h"

#include "engine/GameObject.h"

namespace game {

void BoosterButton::OnCreate() {
    button = engine::Ref<engine::Button>(gameObject().GetComponent<engine::Button>());
    if (engine::Button* b = button.Get())
        b->onClick.AddListener([self = engine::Ref<BoosterButton>(this)] {
            if (BoosterButton* me = self.Get()) me->OnClick();
        });
}

void BoosterButton::OnClick() {
    if (type == BoosterButtonType::Message) {
        gameObject().SendMessage(value);  // no receiver required
        return;
    }
    pageShown = value;
}

}  // namespace game
