#include "play/InGameUIBoosterUsingGuide.h"

#include "data/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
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
    registComplete = true;
    boosterButtons.emplace_back(button);
}

void InGameUIBoosterUsingGuide::SetIconImage(BoosterType kind) {
    iconKind = kind;
}

void InGameUIBoosterUsingGuide::TurnOnOnlyOneBoosterUI(int uiIndex) {
    if (uiIndex < 0 || uiIndex >= static_cast<int>(boosterButtons.size())) {
        engine::Log::Error("FennickGame InGameUIBoosterUsingGuide TurnOnOnlyOneBoosterUI: no booster button " +
                           std::to_string(uiIndex));
        return;
    }
    iconOn = true;
    textNudge += static_cast<float>(tempDir) * 0.001f;
    tempDir = -tempDir;
    for (auto& b : boosterButtons)
        if (engine::Button* button = b.Get()) button->interactable = false;
    if (engine::Button* chosen = boosterButtons[static_cast<size_t>(uiIndex)].Get()) chosen->interactable = true;
    circleIndex = uiIndex;
}

void InGameUIBoosterUsingGuide::OnEnable() {
    if (!registComplete) return;
    for (auto& b : boosterButtons)
        if (engine::Button* button = b.Get()) ShowBadge(*button, false);
}

void InGameUIBoosterUsingGuide::OnDisable() {
    if (!registComplete) return;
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
