#include "screens/PopupGameOver.h"

#include "engine/GameObject.h"

#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "screens/PopupManager.h"
#include "screens/PopupTemplates.h"
#include "screens/UIManager.h"

namespace game {
namespace {

int Coins() { return PlayerDataManager::HasInstance() ? PlayerDataManager::Instance()->Coin() : 0; }

}  // namespace

std::optional<int> PopupGameOver::ContinuePrice() {
    const ServerDataTable* tables = ServerDataTable::HasInstance() ? ServerDataTable::Instance() : nullptr;
    const PacketDataSpecItemData* row = tables ? tables->m_dicTableItemShop.Find(kContinueItem) : nullptr;
    if (!row) return std::nullopt;
    return row->normal_price;
}

void PopupGameOver::SoundPlayShow() { SoundSFX::Play(SFXIndex::PopupOpenEffectSlide); }

void PopupGameOver::OnStart() {
    const std::optional<int> price = ContinuePrice();
    if (engine::Text* t = TextMessage.Get()) {
        t->text = PopupTemplates::Text("popup_still_to_collect") + "\n" + PopupTemplates::GoalLines(true);
        if (price) t->text += PopupTemplates::Text("popup_you_have") + " " + std::to_string(Coins()) + " " +
                              PopupTemplates::Text("popup_coins");
    }
    if (engine::Button* b = ButtonContinue.Get()) {
        b->gameObject().SetActive(price.has_value());
        b->interactable = price && Coins() >= *price;
        if (price)
            if (auto* label = b->gameObject().GetComponentInChildren<engine::Text>(true))
                label->text = "+" + std::to_string(kContinueMoves) + " " + PopupTemplates::Text("popup_moves_for") +
                              " " + std::to_string(*price) + " " + PopupTemplates::Text("popup_coins");
    }
    Popup::OnStart();
}

void PopupGameOver::OnEventOK() {
    PlayerDataManager* player = PlayerDataManager::HasInstance() ? PlayerDataManager::Instance() : nullptr;
    GameMain* gm = GameMain::main.Get();
    const std::optional<int> price = ContinuePrice();
    if (!player || !gm || !price || player->Coin() < *price) return;
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    player->DecreaseCoin(*price);
    CloseSelf();
    if (UIManager::HasInstance()) UIManager::Instance()->HideCoinCurrentMenuLayer();
    gm->ThrowPurchasedMoves(kContinueMoves);
}

}  // namespace game
