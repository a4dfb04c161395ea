// Bought and rewarded items fly to the panel and are granted when they land.
#include <optional>

#include "data/PlayerDataManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ScopedClaim.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffect.h"
#include "level/MapData.h"
#include "pieces/Booster.h"
#include "pieces/SoundSFX.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "play/InGameUIOrientationVariable.h"

namespace game {

// One item on its way to the panel. The flight list and the running routine share it, so whichever
// reaches the grant first marks it and the other finds it done.
struct CPanelGameUI::Flight {
    SpawnStringEffectType kind;
    int count = 0;
    ItemEarnedBy earnedBy = ItemEarnedBy::Other_Reward;
    BoosterType booster = BoosterType::NONE;
    bool gift = false;  // a dig block's gift: never a continue, lost once the result is decided
    bool granted = false;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> effect;
    engine::Vector3 start{};
};

namespace {

// Translates a purchase effect into the booster it pays out. Any other kind gives NONE, for which
// Grant adds no booster.
BoosterType BoosterOfEffect(SpawnStringEffectType kind) {
    switch (kind) {
        case SpawnStringEffectType::SuccessBuyMagicHammer: return BoosterType::Hammer;
        case SpawnStringEffectType::SuccessBuyCandyPack: return BoosterType::CandyPack;
        case SpawnStringEffectType::SuccessBuyBoosterHBomb: return BoosterType::HBomb;
        case SpawnStringEffectType::SuccessBuyBoosterVBomb: return BoosterType::VBomb;
        default: return BoosterType::NONE;
    }
}

engine::Pool* EffectPool() { return GamePools::IsEnablePoolGameEffect() ? GamePools::PoolGameEffect() : nullptr; }

// The effect object of a kind, with a log line when there is none.
engine::GameObject* SpawnEffect(SpawnStringEffectType kind) {
    engine::GameObject* e = EffectPool() ? SpawnStringEffect::GetSpawnEffectObject(kind) : nullptr;
    return e;
}

}  // namespace

void CPanelGameUI::ThrowPurchasedItemEffect(SpawnStringEffectType kind, int count) {
    const InGameUIOrientationPortrait* layout = Layout();
    ThrowItem(kind, layout ? layout->throwingTarget.Get() : nullptr, count, ItemEarnedBy::Other_Reward, {}, false,
              BoosterType::NONE);
}

void CPanelGameUI::ThrowPurchasedItemEffectForDigging(SpawnStringEffectType kind, int count, engine::Vector3 start) {
    const InGameUIOrientationPortrait* layout = Layout();
    ThrowItem(kind, layout ? layout->throwingTarget.Get() : nullptr, count, ItemEarnedBy::Other_Reward, start, true,
              BoosterType::NONE);
}

void CPanelGameUI::ThrowPurchasedBoosterItemEffect(SpawnStringEffectType kind, BoosterType booster, int count,
                                                   ItemEarnedBy earnedBy) {
    engine::GameObject* target = nullptr;
    if (const InGameUIOrientationPortrait* layout = Layout(); layout && PlayerDataManager::HasInstance()) {
        const int at = PlayerDataManager::Instance()->GetBoosterUiIndexesFromBoosterType(booster, true);
        // The index comes from the player data while the buttons belong to the layout, so it is
        // checked against the list. With no button found, the item still flies and is granted,
        // just without a target.
        if (at >= 0 && at < static_cast<int>(layout->boosterUI.size()))
            if (Booster* b = layout->boosterUI[static_cast<size_t>(at)].Get()) target = &b->gameObject();
    }
    ThrowItem(kind, target, count, earnedBy, {}, false, booster);
}

void CPanelGameUI::ThrowItem(SpawnStringEffectType kind, engine::GameObject* target, int count, ItemEarnedBy earnedBy,
                             engine::Vector3 start, bool gift, BoosterType booster) {
    auto flight = std::make_shared<Flight>();
    flight->kind = kind;
    flight->count = count;
    flight->earnedBy = earnedBy;
    flight->booster = booster;
    flight->gift = gift;
    flight->target = engine::Ref<engine::GameObject>(target);
    flight->start = start;
    if (!isActiveAndEnabled()) {
        // No panel to fly to: the item is granted at once.
        Grant(*flight);
        return;
    }
    // Listed before the routine starts, so that OnDisable and OnDestroy can find the flight and
    // grant it if the routine never reaches its landing.
    flights_.push_back(flight);
    StartRoutine(FlyItem(flight));
}

// Plays one flight in two waits: 0.5 s to pop up, then throwTime to travel, followed by the grant
// and the landing effects. The flight is taken by value, so the coroutine holds its own share even
// after the list has let go of it.
engine::Routine CPanelGameUI::FlyItem(std::shared_ptr<Flight> flight) {
    // The claim on the flight counter is a local of the coroutine, so it spans both waits and
    // lasts until the routine ends or is destroyed. Without a GameMain no claim is made.
    std::optional<engine::ScopedClaim<GameMain, BusyCounter>> busy;
    if (GameMain* gm = GameMain::main.Get()) busy.emplace(*gm, &GameMain::throwingMoveEffectCount);
    const InGameUIOrientationPortrait* layout = Layout();
    const float throwTime = layout ? layout->throwEffectTime : 1.5f;
    // Without its effect object the flight keeps its timing, unseen.
    engine::GameObject* fx = SpawnEffect(flight->kind);
    flight->effect = engine::Ref<engine::GameObject>(fx);
    if (fx) {
        const bool dig = MapData::main && MapData::main->target == GoalTarget::Digging;
        engine::Camera* cam = engine::Camera::Main();
        // In a dig level the item rises from the flight's start point; in other levels it appears
        // at the main camera's x and y, the middle of the view. The z is then flattened to 0.
        engine::Vector3 from = dig ? flight->start : (cam ? cam->transform().position() : engine::Vector3{});
        from.z = 0;
        fx->transform().SetPosition(from);
        fx->transform().SetLocalScale({0, 0, 0});
        if (auto* r = fx->GetComponentInChildren<engine::Renderer>()) r->sortingLayerName = "GameEffect";
        // Growing from 0 to full size takes the same 0.5 s as the wait below, so the item is
        // full-sized when it sets off.
        engine::tween::Scale(fx->transform(), 1.f, 0.5f);
        // Counted from now, the effect returns to the pool as the flight lands: 1.5 + 0.5 = 2 s
        // with the default throw time.
        if (engine::Pool* pool = EffectPool()) pool->Despawn(fx, throwTime + 0.5f);
    }
    SoundSFX::Play(SFXIndex::BuyBooster);
    co_await engine::WaitSeconds(0.5f);
    // The pooled effect may have been hidden or removed during the wait. Only the travel is
    // skipped then; the time still passes and the item is still granted.
    if (engine::GameObject* e = flight->effect.Get(); e && e->activeInHierarchy()) {
        // Without a target the destination is the effect's own place, so it swells and shrinks
        // where it stands.
        engine::Vector3 to = e->transform().position();
        if (const engine::GameObject* target = flight->target.Get()) {
            to = PanelPoint(*target);
            const GameMain* gm = GameMain::main.Get();
            engine::Camera* uiCam = gm ? gm->UIGameCamera.Get() : nullptr;
            engine::Camera* fxCam = gm ? gm->GameEffectCamera.Get() : nullptr;
            // The target point is in the panel camera's world but the effect is drawn by the
            // effect camera, so the point goes through the viewport to land on the same spot of
            // the screen.
            if (uiCam && fxCam) to = fxCam->ViewportToWorldPoint(uiCam->WorldToViewportPoint(to));
        }
        // Different easing on x and y bends the path into a curve. The back ease, which overshoots
        // at both ends, goes to x in portrait and to y otherwise.
        const engine::Ease xEase = IsOrientationPortrait ? engine::Ease::InOutBack : engine::Ease::InOutCubic;
        const engine::Ease yEase = IsOrientationPortrait ? engine::Ease::InOutCubic : engine::Ease::InOutBack;
        engine::tween::MoveX(e->transform(), to.x, throwTime).SetEase(xEase);
        engine::tween::MoveY(e->transform(), to.y, throwTime).SetEase(yEase);
        // The item swells by 18 percent in the first half of the throw and shrinks to half size in
        // the second; at 1.5 s each half takes 0.75 s.
        const engine::Vector3 s = e->transform().localScale();
        engine::tween::NewSequence()
            .Append(engine::tween::Scale(e->transform(), s * 1.18f, throwTime / 2))
            .Append(engine::tween::Scale(e->transform(), 0.5f, throwTime / 2))
            .SetTarget(&e->transform());
    }
    co_await engine::WaitSeconds(throwTime);
    SoundSFX::Play(SFXIndex::IncreaseBooster);
    // Granted before it leaves the list. If the grant itself leads to the panel being disabled,
    // the pending pass meets a flight already marked as granted, and the erase below then finds
    // nothing to remove.
    Grant(*flight);
    std::erase(flights_, flight);
    // The target is resolved again after the waits, since the button may have gone meanwhile. Its
    // loss costs the landing effects, not the item.
    if (engine::GameObject* target = flight->target.Get()) {
        if (engine::GameObject* add = SpawnEffect(SpawnStringEffectType::UIEffectAddMove)) {
            add->transform().SetParent(&target->transform(), false);
            add->transform().SetLocalPosition({0, 0, -10});
            if (engine::Pool* pool = EffectPool()) pool->Despawn(add, 1.f);
        }
        if (engine::GameObject* text = SpawnEffect(SpawnStringEffectType::TextEffectAddStuffs)) {
            text->transform().SetParent(&target->transform(), false);
            text->transform().SetLocalPosition({0, 0, 0});
            text->transform().SetLocalScale({1, 1, 1});
            if (auto* label = text->GetComponentInChildren<engine::Text>()) label->text = std::string("+").append(std::to_string(flight->count));
            const float rise = layout ? layout->textTweenTime : 1.2f;
            engine::tween::LocalMoveY(text->transform(), 30, rise).SetEase(engine::Ease::OutBack);
            // The text returns to the pool exactly when its rise ends, 1.2 s after landing when
            // there is no layout.
            if (engine::Pool* pool = EffectPool()) pool->Despawn(text, rise);
        }
    }
}

void CPanelGameUI::Grant(Flight& flight) {
    if (flight.granted) return;
    // Marked before anything is paid out, so a call that comes back here during the payout cannot
    // pay twice.
    flight.granted = true;
    if (flight.kind == SpawnStringEffectType::SuccessBuyMove) {
        GameMain* gm = GameMain::main.Get();
        // A gift that lands after the level's result is decided adds no moves, whereas bought
        // moves are still added because they may be what continues the level.
        if (!gm || (flight.gift && gm->isGameResult)) return;
        gm->IncreaseMoveCount(flight.count);
        // Only a pending continue (a loss waiting on its choice) resumes play;
        // a reward at level start or a gift is none.
        const bool continuePending =
            gm->waitContinue || (gm->isGameResult && gm->failReason != GameFailResultReason::None);
        // The moves are already added when play resumes. With a continue pending, a bought 5 adds
        // five moves and resumes; a count of 10 adds ten and leaves the continue waiting, and a
        // gift of 5 never resumes.
        if ((flight.count == 5 || flight.count == 3) && continuePending && !flight.gift) gm->DoGameContinue();
        return;
    }
    const BoosterType booster = BoosterOfEffect(flight.kind);
    if (booster != BoosterType::NONE && PlayerDataManager::HasInstance())
        PlayerDataManager::Instance()->IncreaseBoosterData(booster, flight.count, flight.earnedBy);
    // Grant is static and has no panel of its own, so it redraws the counts of the registered one,
    // if there is one.
    if (CPanelGameUI* panel = Instance()) panel->UpdateTextBoosterCount();
}

void CPanelGameUI::GrantPendingFlights() {
    std::vector<std::shared_ptr<Flight>> pending;
    // The list is emptied before the first grant, so whatever a grant sets off cannot change the
    // vector being walked, and a second call finds nothing left.
    pending.swap(flights_);
    for (auto& f : pending) Grant(*f);
}

}  // namespace game
