/*
 * Keeps one confirm box and refills it for each question. Init makes the box if needed and shows
 * it; the caller then sets texts, buttons and callbacks through ShowPopup or one of its shorter
 * forms. None of these activates the box, so Init has to come first.
 */
#include "screens/ConfirmPopup.h"

#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "screens/PopupTemplates.h"

namespace game {

ConfirmPopup* ConfirmPopup::Init() {
    ConfirmPopup* box = instance_.Get();
    if (!box) {
        engine::World* world = engine::World::Current();
        // Registration comes before Instantiate, which asks for the template by name.
        PopupTemplates::Register();
        engine::GameObject* made = world ? engine::Templates::Instantiate(*world, kResource) : nullptr;
        box = made ? made->GetComponent<ConfirmPopup>() : nullptr;
        if (!box) {
            engine::Log::Error(std::string("FennickGame ConfirmPopup Init: the resource ") + kResource +
                               " has no confirm box");
            // An object without the component is destroyed again, so a failed try leaves nothing
            // behind and the next call starts over.
            if (made) world->Destroy(made);
            return nullptr;
        }
        instance_ = box;
        world->DontDestroyOnLoad(made);
    }
    box->Show();
    return box;
}

// Every callback is replaced, empty ones included, so no action of the previous question remains.
// The yes button is switched on here because Hide turns it off.
void ConfirmPopup::ShowPopup(const std::string& title, const std::string& message, Action yes, Action no,
                             const std::string& stringYes, const std::string& stringNo, Action close,
                             bool isShowClose, bool isShowNo) {
    if (engine::Button* b = buttonYes.Get()) b->gameObject().SetActive(true);
    if (engine::Button* b = buttonNo.Get()) b->gameObject().SetActive(isShowNo);
    if (engine::Button* b = buttonClose.Get()) b->gameObject().SetActive(isShowClose);
    callBackYes = std::move(yes);
    callBackNo = std::move(no);
    callBackClose = std::move(close);
    if (engine::Text* t = textTitle.Get()) t->text = title;
    if (engine::Text* t = textMessage.Get()) t->text = message;
    if (engine::Text* t = textYes.Get()) t->text = stringYes.empty() ? "Yes" : stringYes;
    if (engine::Text* t = textNo.Get()) t->text = stringNo.empty() ? "No" : stringNo;
}

void ConfirmPopup::ShowPopupYesNoWithClose(const std::string& title, const std::string& message, Action yes,
                                           Action no, Action close) {
    ShowPopup(title, message, std::move(yes), std::move(no), "", "", std::move(close), true, true);
}

// With the no button hidden, its callback stays empty.
void ConfirmPopup::ShowPopupConfirmWithClose(const std::string& title, const std::string& message, Action yes,
                                             Action close) {
    ShowPopup(title, message, std::move(yes), {}, "", "", std::move(close), true, false);
}

// Neither no nor close is shown, so yes is the only button left to answer with.
void ConfirmPopup::ShowConfirmBox(const std::string& title, const std::string& message, Action yes) {
    ShowPopup(title, message, std::move(yes), {}, "", "", {}, false, false);
}

}  // namespace game
