/*
 * Gives a window a shared frame, made from the manager's template, and fills in its title, close
 * button and description. All of this happens in OnStart before the base class starts the pop-in.
 * Without a manager or a registered template the window opens unframed, but its description is
 * still set.
 */
#include "screens/PopupCombination.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "screens/PopupManager.h"
#include "screens/PopupTemplates.h"

namespace game {
namespace {

constexpr float kClosePopTime = 0.3f;

}  // namespace

void PopupCombination::OnCreate() {
    Popup::OnCreate();
    gameObject().SetActive(true);
}

void PopupCombination::OnStart() {
    PopupManager* manager = PopupManager::HasInstance() ? PopupManager::Instance() : nullptr;
    engine::GameObject* frame = nullptr;
    if (manager && engine::Templates::Has(manager->CombinationBGTemplate)) {
        frame = engine::Templates::Instantiate(world(), manager->CombinationBGTemplate, &transform());
        if (frame) frame->transform().SetAsFirstSibling();  // drawn behind the window's content
    }
    frame_ = frame;
    if (frame) {
        if (auto* close = frame->GetComponentInChildren<engine::Button>(true)) {
            if (showCloseButton) {
                Popup::Bind(*close, *this, &Popup::OnEventClose);
                engine::Transform& t = close->transform();
                // The button's own scale is kept before zeroing, as the tween needs it as its
                // target.
                const engine::Vector3 own = t.localScale();
                t.SetLocalScale({0, 0, 0});
                const float after = ShowOpenCloseTweenEffect ? 0.2f : 0.0f;
                engine::tween::Scale(t, own, kClosePopTime)
                    .SetEase(engine::Ease::OutBack)
                    .SetDelay(tweeningMaxDelay + totalListDelay + 0.1f + after);
            } else {
                close->gameObject().SetActive(false);
                if (manager) manager->DisableBackCloseEvent();
            }
        }
        if (auto* title = frame->GetComponentInChildren<engine::Text>(true)) {
            // A text key wins over a literal string, and with both empty the template's own text
            // stays. The description below follows the same rule.
            if (!keyTextTitle.empty()) title->text = PopupTemplates::Text(keyTextTitle);
            else if (!strTitle.empty()) title->text = strTitle;
        }
    }
    if (engine::Text* desc = TextDesc.Get()) {
        if (!keyTextDesc.empty()) desc->text = PopupTemplates::Text(keyTextDesc);
        else if (!strDesc.empty()) desc->text = strDesc;
    }
    // Runs last so that the frame and texts are in place before the window is scaled to zero and
    // popped in.
    Popup::OnStart();
}

}  // namespace game
