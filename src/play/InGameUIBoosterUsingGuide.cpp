/*
 * Ties the booster bar's buttons to the active state of this object. Buttons come in through
 * RegistBoosterButton; enabling then hides their badges, TurnOnOnlyOneBoosterUI locks the bar down
 * to one button, and disabling lifts the lock. OnLateUpdate copies textGuide to the text, so a
 * hint set after the selection still shows.
 */
#include "play/InGameUIBoosterUsingGuide.h"

#include <cmath>

#include "data/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "pieces/BoosterShuffle.h"

namespace game {
namespace {

void ShowBadge(engine::Button& button, bool on) {
    if (engine::Transform* badge = button.transform().Find("Button_number")) badge->gameObject().SetActive(on);
}

}  // namespace

void InGameUIBoosterUsingGuide::RegistBoosterButton(engine::Button* button) {
    if (!button) return;
    // Until a first button is registered, OnEnable and OnDisable return at once.
    registComplete = true;
    boosterButtons.emplace_back(button);
}

void InGameUIBoosterUsingGuide::SetIconImage(BoosterType kind) {
    iconKind = kind;
    // A negative kind turns into a huge index here, so the size test below rejects it too; the
    // images then keep their former sprite.
    const auto at = static_cast<size_t>(kind);
    if (at >= SpriteBoosterIcon.size() || SpriteBoosterIcon[at].empty()) return;  // no icon for the kind
    for (engine::Image* image : {boosterIcon.Get(), boosterIconShadow.Get()})
        if (image) {
            image->sprite = SpriteBoosterIcon[at];
            image->SetNativeSize();
        }
}

void InGameUIBoosterUsingGuide::ShowIcon(bool on) {
    iconOn = on;
    for (engine::Image* image : {boosterIcon.Get(), boosterIconShadow.Get()})
        if (image) image->gameObject().SetActive(on);
}

void InGameUIBoosterUsingGuide::ShowBackground(bool on) {
    backgroundOn = on;
    if (engine::GameObject* b = bg.Get()) b->SetActive(on);
}

void InGameUIBoosterUsingGuide::TurnOnOnlyOneBoosterUI(int uiIndex) {
    // Tested before anything changes, so a bad index leaves the former selection in place.
    if (uiIndex < 0 || uiIndex >= static_cast<int>(boosterButtons.size())) {
        engine::Log::Error("FennickGame InGameUIBoosterUsingGuide TurnOnOnlyOneBoosterUI: no booster button " +
                           std::to_string(uiIndex));
        return;
    }
    if (engine::GameObject* icon = iconObject.Get()) icon->SetActive(true);
    iconOn = true;
    // The step flips its sign on each call: x moves by 0.001, then back again, so it differs from
    // the last call without drifting.
    textNudge += static_cast<float>(tempDir) * 0.001f;
    if (engine::Text* text = TextGuide.Get()) {
        text->text = textGuide;
        engine::Vector3 p = text->transform().localPosition();
        p.x += static_cast<float>(tempDir) * 0.001f;
        text->transform().SetLocalPosition(p);
    }
    tempDir = -tempDir;
    // Lock first, then free the chosen one; the other way round it would end up locked as well.
    for (auto& b : boosterButtons)
        if (engine::Button* button = b.Get()) button->interactable = false;
    if (engine::Button* chosen = boosterButtons[static_cast<size_t>(uiIndex)].Get()) chosen->interactable = true;
    circleIndex = uiIndex;
    if (engine::GameObject* ring = circle.Get()) {
        ring->SetActive(true);
        if (engine::Button* chosen = boosterButtons[static_cast<size_t>(uiIndex)].Get())
            ring->transform().SetPosition(chosen->transform().position());
    }
}

void InGameUIBoosterUsingGuide::OnLateUpdate() {
    if (engine::Text* text = TextGuide.Get(); text && text->text != textGuide) text->text = textGuide;
}

void InGameUIBoosterUsingGuide::OnEnable() {
    if (!registComplete) return;
    for (auto& b : boosterButtons)
        if (engine::Button* button = b.Get()) ShowBadge(*button, false);
    if (const engine::GameObject* marker = boardTopLocalPositionAboutGuide.Get())
        if (auto* rect = GetComponent<engine::RectTransform>()) {
            // The marker's y may be negative: -330 gives a height of 330.
            rect->sizeDelta = {0, std::fabs(marker->transform().localPosition().y)};
        }
}

void InGameUIBoosterUsingGuide::OnDisable() {
    if (!registComplete) return;
    // Without player data the count is taken as 0, which keeps the shuffle badge hidden.
    const int shuffles = PlayerDataManager::HasInstance()
        ? PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(BoosterType::Shuffle)]
        : 0;
    for (auto& b : boosterButtons) {
        engine::Button* button = b.Get();
        if (!button) continue;
        button->interactable = true;
        ShowBadge(*button, !button->GetComponent<BoosterShuffle>() || shuffles != 0);
    }
    circleIndex = -1;
}

}  // namespace game
