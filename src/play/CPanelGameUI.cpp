#include "play/CPanelGameUI.h"

#include "data/ProgressEvents.h"
#include "engine/ScopedClaim.h"
#include "engine/Tween.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffect.h"
#include "pieces/AnimationController.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "screens/SceneControlManager.h"

namespace game {
namespace {

bool InGameScene() {
    SceneControlManager* scenes = SceneControlManager::Instance();
    return scenes && scenes->CurrentSceneType == SceneType::Game;
}

}  // namespace

CPanelGameUI* CPanelGameUI::Instance() {
    if (CPanelGameUI* p = instance_.Get()) return p;
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    CPanelGameUI* found = w->FindFirst<CPanelGameUI>();
    if (found) instance_ = engine::Ref<CPanelGameUI>(found);
    return found;
}

void CPanelGameUI::OnCreate() {
    instance_ = engine::Ref<CPanelGameUI>(this);
    // In the game scene, the panel in use redraws its counts when progress changes them.
    boosterCountsListener_ = ProgressEvents::boosterCountsChanged.Add([self = engine::Ref<CPanelGameUI>(this)] {
        if (!InGameScene()) return;
        CPanelGameUI* panel = self.Get();
        if (panel && panel == Instance()) panel->UpdateTextBoosterCount();
    });
}

void CPanelGameUI::OnDestroy() { ProgressEvents::boosterCountsChanged.Remove(boosterCountsListener_); }


}  // namespace game

namespace game {

void CPanelGameUI::Reset(int /*startScore*/, int moveCount, const std::array<int, 3>& /*starScores*/,
                         const std::array<MapDataCollectBlock, MapData::MaxCollect>& goals, int levelId) {
    levelShown = levelId;
    movesShown = moveCount;
    collectShown.clear();
    for (const MapDataCollectBlock& goal : goals)
        if (!goal.blockType.empty() && goal.count > 0) collectShown[goal.GetCollectBlockType()] = goal.count;
    if (AnimationController* idle = AnimationController::Instance()) idle->RegistGoalAnimation();
}

engine::Vector3 CPanelGameUI::GetCollectObjectGameCameraPosition(CollectBlockType type) const {
    auto it = collectIconPosition.find(type);
    return it != collectIconPosition.end() ? it->second : collectGroupPosition;
}

void CPanelGameUI::ThrowPurchasedMoves(int count) { StartRoutine(MoveFlyIn(count)); }

engine::Routine CPanelGameUI::MoveFlyIn(int count) {
    GameMain* level = GameMain::main.Get();
    if (!level) co_return;
    // The flight holds the board's quiet; a panel hidden meanwhile stops it
    // and gives the hold back (the moves are not granted then).
    engine::ScopedClaim flying(*level, &GameMain::throwingMoveEffectCount);
    co_await engine::WaitSeconds(kMoveFlyTime);
    flying.Release();
    GameMain* gm = GameMain::main.Get();
    if (!gm) co_return;
    gm->IncreaseMoveCount(count);
    if (count == 5 || count == 3) gm->DoGameContinue();
}

void CPanelGameUI::ThrowPurchasedItemEffectForDigging(SpawnStringEffectType kind, int count, engine::Vector3 start) {
    StartRoutine(DigGiftFlyIn(kind, count, start));
}

engine::Routine CPanelGameUI::DigGiftFlyIn(SpawnStringEffectType kind, int count, engine::Vector3 start) {
    GameMain* level = GameMain::main.Get();
    if (!level) co_return;
    // Like bought moves, the flight holds the board's quiet until it lands.
    engine::ScopedClaim flying(*level, &GameMain::throwingMoveEffectCount);
    SoundSFX::Play(SFXIndex::BuyBooster);
    const engine::Ref<engine::GameObject> effect(
        GamePools::IsEnablePoolGameEffect() ? SpawnStringEffect::GetSpawnEffectObject(kind) : nullptr);
    if (engine::GameObject* e = effect.Get()) {
        e->transform().SetPosition(start);
        engine::tween::Move(e->transform(), collectGroupPosition, kMoveFlyTime).SetEase(engine::Ease::InOutCubic);
    }
    co_await engine::WaitSeconds(kMoveFlyTime);
    flying.Release();
    if (engine::GameObject* e = effect.Get())
        if (engine::Pool* pool = GamePools::PoolGameEffect(); pool && pool->IsSpawned(e)) {
            engine::tween::KillTweensOf(e);
            pool->Despawn(e);
        }
    GameMain* gm = GameMain::main.Get();
    if (!gm || gm->isGameResult || kind != SpawnStringEffectType::SuccessBuyMove) co_return;
    SoundSFX::Play(SFXIndex::IncreaseBooster);
    gm->IncreaseMoveCount(count);
}

}  // namespace game
