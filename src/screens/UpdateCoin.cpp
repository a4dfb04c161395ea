/*
 * Copies the balance into the text component found at start; while the hold is on or either object
 * is missing, the last text stays.
 */
#include "screens/UpdateCoin.h"

#include "data/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "foundation/Utils.h"
#include "screens/UIManager.h"

namespace game {

void UpdateCoin::OnStart() { text = gameObject().GetComponent<engine::Text>(); }

void UpdateCoin::OnLateUpdate() {
    engine::Text* t = text.Get();
    if (!t || UIManager::holdOnUpdateCoin || !PlayerDataManager::HasInstance()) return;
    t->text = Utils::GetCurrencyNumberString(PlayerDataManager::Instance()->Coin());
}

}  // namespace game
