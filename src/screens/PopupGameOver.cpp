/*
 * Offers a way on after a lost level and lists its goals. Open fixes the coin offer from the shop
 * table; OnStart fills in the video offer, starts the slide and makes the goal rows. OnEventOK for
 * coins and OnAdCompleted for a watched video check that the window is open, hand moves to
 * GameMain and meet in FinishContinue, which drops eventClose before it closes the window. The
 * number of videos used is kept in GameMain, so a later window still sees it.
 */
#include "screens/PopupGameOver.h"

#include <string>

#include "data/BoosterType.h"
#include "data/Context.h"
#include "data/DataManager.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "level/MapData.h"
#include "pieces/SoundSFX.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "play/InGameUICollectBlock.h"
#include "play/InGameUIOrientationVariable.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"
#include "services/FirebaseAnalytics.h"

namespace game {
namespace {

bool Wide() { return engine::Screen::Width() > engine::Screen::Height(); }

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

// Null both when the tables do not exist and when they lack the row; callers treat the two alike.
const PacketDataSpecItemData* ContinueRow() {
    const ServerDataTable* tables = ServerDataTable::HasInstance() ? ServerDataTable::Instance() : nullptr;
    return tables ? tables->m_dicTableItemShop.Find(PopupGameOver::kContinueItem) : nullptr;
}

// The goal icons the panel shows; without a panel, the level's goals.
size_t GoalIconCount() {
    if (const CPanelGameUI* panel = CPanelGameUI::Instance())
        if (const InGameUIOrientationPortrait* layout = panel->varPortrait.Get()) return layout->dicCollectObjs.size();
    size_t goals = 0;
    if (MapData::main)
        for (const MapDataCollectBlock& goal : MapData::main->collectBlocks)
            if (!goal.blockType.empty()) ++goals;
    return goals;
}

}  // namespace

std::optional<int> PopupGameOver::ContinuePrice() {
    const PacketDataSpecItemData* row = ContinueRow();
    if (!row) return std::nullopt;
    return row->normal_price;
}

void PopupGameOver::Open(PopupType popupType, Action actionEvent, Action actionNegativeEvent,
                         Action actionCloseEvent, bool holdOK, bool holdNegative) {
    Popup::Open(popupType, std::move(actionEvent), std::move(actionNegativeEvent), std::move(actionCloseEvent),
                holdOK, holdNegative);
    // The offer is fixed as the window opens: a press before its first
    // frame pays the price it will show. Without the row there is no offer
    // at all, rather than moves for nothing.
    const PacketDataSpecItemData* row = ContinueRow();
    hasBuyItem = row != nullptr;
    // Kept as a copy, so OnEventOK charges the price written here even if the table changes while
    // the window is open.
    buyItem = row ? *row : PacketDataSpecItemData{};
    Show(ButtonContinue, hasBuyItem);
    if (!hasBuyItem) return;
    if (UIManager::HasInstance()) UIManager::Instance()->SetCoinCurrencyMenuLayer(true);
    if (engine::Text* cost = TextCostValue.Get()) cost->text = std::to_string(buyItem.normal_price);
}

void PopupGameOver::SoundPlayShow() { SoundSFX::Play(SFXIndex::PopupOpenEffectSlide); }

void PopupGameOver::OnStart() {
    Popup::OnStart();
    ShowVideoOffer();
    Show(ObjNormalButton, true);
    if (engine::RectTransform* cancel = PosButtonCancel.Get()) cancel->gameObject().SetActive(true);
    tweeningCompleted = false;
    if (engine::RectTransform* body = ObjectMainView.Get()) {
        // On a screen 1280 high the body starts at -150 - 640 = -790.
        body->anchoredPosition.y = static_cast<float>(-150 - engine::Screen::Height() / 2);
        engine::tween::AnchorPosY(body, BodyTarget(Wide()), tweenValueInTime)
            .SetEase(engine::Ease::OutCubic)
            .OnComplete([self = engine::Ref<PopupGameOver>(this)] {
                // The window may be gone before the slide is over; the reference then gives null
                // and nothing is written.
                if (PopupGameOver* p = self.Get()) p->tweeningCompleted = true;
            });
    }
    MakeGoalRows();
}

void PopupGameOver::ShowVideoOffer() {
    // With 3 offered and 1 used the text reads 2/3 and the button shows; at 3 used it is hidden.
    // Without a GameMain none count as used.
    const int offered = DataManager::NumberReviveAd();
    const GameMain* gm = GameMain::main.Get();
    const int used = gm ? gm->numberUsingAd : 0;
    if (engine::Text* left = textAdRemaining.Get())
        left->text = std::to_string(offered - used) + "/" + std::to_string(offered);
    Show(buttonAd, used < offered);
}

void PopupGameOver::MakeGoalRows() {
    engine::GameObject* list = TargetList.Get();
    if (!list || !MapData::main) return;
    RegisterGoalRow();
    const GameMain* gm = GameMain::main.Get();
    const auto& goals = MapData::main->collectBlocks;
    const size_t icons = GoalIconCount();
    // Rows stop at the icon count or at the end of the goals, whichever comes first: 5 icons and 3
    // goals give at most 3 rows.
    for (size_t i = 0; i < icons && i < goals.size(); ++i) {
        const MapDataCollectBlock& goal = goals[i];
        const CollectBlockType type = goal.GetCollectBlockType();
        // The type becomes an index below, so Null and values from Max up are skipped first.
        if (type == CollectBlockType::Null || type >= CollectBlockType::Max) continue;
        const size_t index = static_cast<size_t>(type);
        // GameMain holds the live count for the type; without it, or for an index past its end,
        // the goal's full count is used.
        const int remaining = gm && index < gm->countOfEachTargetCount.size() ? gm->countOfEachTargetCount[index]
                                                                               : goal.count;
        // The short window lists what is still open; the long one every goal.
        if (m_PopupType == PopupType::PopupGameOver && remaining < 1) continue;
        engine::GameObject* row = engine::Templates::Instantiate(world(), goalRowTemplate, &list->transform());
        if (!row) continue;
        auto* widget = row->GetComponent<CollectBlockByGameOver>();
        if (!widget) {
            row->SetActive(false);
            world().Destroy(row);
            continue;
        }
        const int kind = static_cast<int>(type);
        // Kinds 0 to 5 get their sprite name from the panel, others a path built from the block
        // type. An unknown sprite leaves the row in place without its data.
        const std::string sprite = kind >= 0 && kind <= 5 ? CPanelGameUI::GetCollectIconNormalBlockName(goal.blockType)
                                                          : "UI/CollectIcon/" + goal.blockType;
        if (!sprite.empty() && engine::SpriteSizes::Has(sprite)) widget->SetData(type, remaining, goal.count, sprite);
    }
}

void PopupGameOver::OnUpdate() {
    const bool wide = Wide();
    FitBackgroundSides(BGRectTransform.Get(), 128.f, -40.f, resizePosMin, resizePosMax);
    if (engine::RectTransform* cancel = PosButtonCancel.Get())
        cancel->anchoredPosition = wide ? engine::Vector2{-23, -18} : engine::Vector2{-80, -14};
    // Until the slide is over the tween owns the position. Afterwards it is set on each update, so
    // a turned screen moves the body between 250 and 0.
    if (tweeningCompleted)
        if (engine::RectTransform* body = ObjectMainView.Get()) body->anchoredPosition.y = BodyHeld(wide);
}

void PopupGameOver::OnEventOK() {
    // Without a shop row buyItem holds no real price, so a press must not get past here.
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this) || !hasBuyItem) return;
    PlayerDataManager* player = PlayerDataManager::HasInstance() ? PlayerDataManager::Instance() : nullptr;
    GameMain* gm = GameMain::main.Get();
    if (!player || !gm) return;
    const int price = buyItem.normal_price;
    // Equal is enough: with 900 coins and a price of 900 the purchase goes through; with 899 the
    // shop opens and nothing is taken.
    if (player->Coin() < price) {
        PopupManager::Instance()->OpenPopupShopCoin();
        return;
    }
    player->DecreaseCoin(price);
    if (AppEventManager* events = AppEventManager::Instance())
        events->SendAppEventInGameItemUsed(MapData::main ? MapData::main->gid : 0, price, 0, BoosterType::Move5,
                                           MapData::main ? MapData::main->moveCount : 0, gm->MoveCount());
    gm->ThrowPurchasedMoves(kContinueMoves);
    FinishContinue("coin");
}

void PopupGameOver::OnClickAd() {
    const GameMain* gm = GameMain::main.Get();
    if (!gm || gm->numberUsingAd >= DataManager::NumberReviveAd()) return;
    AdNetworkManager::Instance()->ShowRewardAVIAd(
        [self = engine::Ref<PopupGameOver>(this)](bool completed) {
            if (PopupGameOver* p = self.Get()) p->OnAdCompleted(completed);
        },
        kVideoReason);
}

// The answer may come while another window lies over this one, or after
// this one went (the loss already final): it closes only this window, and
// only while it is open.
void PopupGameOver::OnAdCompleted(bool completed) {
    if (!completed || !PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    GameMain* gm = GameMain::main.Get();
    if (!gm) return;
    // Counted only here, after a completed video, so one broken off does not use up an offer.
    gm->numberUsingAd += 1;
    gm->ThrowPurchasedMoves(kVideoMoves);
    FinishContinue("video_ad");
}

void PopupGameOver::FinishContinue(const char* paidWith) {
    // Raised before it is logged, so the first continue reports 1. Coins and videos share this
    // counter.
    const int continues = ++AppEventManager::m_TempBox.gameContinueCount;
    FirebaseAnalytics::LogEvent(kUsingBonusMove, {{"level", int64_t{Context::CurrentLevel}},
                                                  {"numberContinue", int64_t{continues}},
                                                  {"type", std::string(paidWith)}});
    if (UIManager::HasInstance()) UIManager::Instance()->HideCoinCurrentMenuLayer();
    eventClose = {};  // the loss does not become final
    // The base method is named outright: this class's own OnEventOK would run the coin purchase.
    Popup::OnEventOK();
    Context::CheckBannerToShow();
}

}  // namespace game
