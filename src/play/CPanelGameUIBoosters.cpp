// The panel's booster bar: its buttons, their counts and the guide.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "data/PlayerDataManager.h"
#include "pieces/Booster.h"
#include "pieces/ButtonBooster.h"
#include "play/CPanelGameUI.h"
#include "play/InGameUIBoosterUsingGuide.h"
#include "play/InGameUIOrientationVariable.h"

namespace game {

void CPanelGameUI::UpdateTextBoosterCount() {
    for (const auto& ref : boosters)
        if (Booster* b = ref.Get()) b->UpdateTextBoosterCount();
    const InGameUIOrientationPortrait* layout = Layout();
    if (!layout || layout->boosterUI == boosters) return;  // the layout's bar is the panel's
    for (const auto& ref : layout->boosterUI)
        if (Booster* b = ref.Get()) b->UpdateTextBoosterCount();
}

InGameUIBoosterUsingGuide* CPanelGameUI::BoosterGuide() const { return boosterGuide.Get(); }

Booster* CPanelGameUI::FindBooster(BoosterType kind) const {
    // The first live booster of the kind wins; references whose booster is gone are skipped.
    for (const auto& ref : boosters)
        if (Booster* b = ref.Get(); b && b->boosterType == kind) return b;
    return nullptr;
}

void CPanelGameUI::RemoveBoosterBar() {
    if (engine::GameObject* old = boosterBar_.Get()) {
        // Hidden before it is destroyed, so the old bar cannot show beside a new one if the
        // removal completes later.
        old->SetActive(false);
        world().Destroy(old);
        // The guide hangs under the bar and goes with it. It is cleared only when a bar was built
        // here, so a guide set from elsewhere stays.
        boosterGuide.Reset();
    }
    boosterBar_.Reset();
    boosters.clear();
    // With its boosters gone, none can still be aimed or resolving.
    isPlayingBoosterItem = false;
}

void CPanelGameUI::BuildBoosterBar(engine::Transform& root, float pitch) {
    RemoveBoosterBar();
    engine::GameObject* bar = world().CreateObject("BoosterBar", &root);
    boosterBar_ = engine::Ref<engine::GameObject>(bar);
    engine::GameObject* guideObj = world().CreateObject("BoosterGuide", &bar->transform());
    boosterGuide = engine::Ref<InGameUIBoosterUsingGuide>(guideObj->AddComponent<InGameUIBoosterUsingGuide>());
    const std::vector<BoosterType>& order = PlayerDataManager::Instance()->enableBoosterIndexes;
    // Centres the row on x = 0: four boosters at a pitch of 140 start at -210 and stand at -210,
    // -70, 70 and 210. The size becomes a float before 1 is taken off, so an empty list does not
    // wrap around.
    const float first = -pitch * (static_cast<float>(order.size()) - 1) / 2;
    for (size_t i = 0; i < order.size(); ++i) {
        ButtonBooster* button =
            ButtonBooster::Make(bar->transform(), order[i], {first + pitch * static_cast<float>(i), 80});
        Booster* booster = button->booster.Get();
        if (!booster) continue;
        button->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
        booster->ForceStart();
        // The index is the place in the enabled list, not in boosters. The two differ after a
        // button without a booster, which is skipped but keeps its gap in the row.
        booster->uiIndex = static_cast<int>(i);
        boosters.emplace_back(booster);
    }
    UpdateTextBoosterCount();
}

}  // namespace game
