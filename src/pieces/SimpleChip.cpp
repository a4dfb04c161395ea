/*
 * Runs a coloured piece from set-up through an optional chameleon look to its removal.
 * SetPowerupChameleon hangs a pooled idle object on the piece, and ObjChameleonIdle holds it until
 * ReleaseChameleonIdle gives it back. DoDynamic starts a timed routine on a chameleon, which asks
 * the board to put one of another colour in its cell. Destruction is a routine too: the piece is
 * hidden at once but keeps its cell for a short delay.
 */
#include "pieces/SimpleChip.h"

#include "engine/AnimationClips.h"
#include "engine/Pools.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "foundation/Utils.h"
#include "level/Powerup.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SoundSFX.h"

namespace game {

using pieces::Board;
using pieces::Controller;

void SimpleChip::OnCreate() {
    Chip::OnCreate();
    chipType = ChipType::SimpleChip;
    haveOCCToken = false;
    subType = SimpleChipSubType::None;
}

void SimpleChip::OnDespawn() {
    Chip::OnDespawn();
    subType = SimpleChipSubType::None;
    ReleaseChameleonIdle();
}

// The reference is cleared first, so a second call finds nothing to return. The idle object moves
// under the effect pool's group so that it does not stay a child of this piece.
void SimpleChip::ReleaseChameleonIdle() {
    engine::GameObject* idle = ObjChameleonIdle.Get();
    ObjChameleonIdle.Reset();
    if (!idle) return;
    if (engine::Pool* pool = world().pools().Find(GamePools::kGameEffect)) idle->transform().SetParent(pool->group());
    PieceSpawn::DespawnEffect(idle);
}

// An earlier idle object is returned first, so calling this twice leaves one on the piece. The
// subtype is set before the spawn, so the piece changes colour even when no idle object could be
// made.
void SimpleChip::SetPowerupChameleon() {
    subType = SimpleChipSubType::Chameleon;
    aniType = IdleAnimationType::Chameleon;
    ReleaseChameleonIdle();
    engine::GameObject* idle = PieceSpawn::Effect(SpawnStringEffectType::ChameleonChipIdle);
    if (!idle) return;
    engine::Transform& t = idle->transform();
    t.SetParent(&transform());
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalEulerAngles({-20, 0, 0});
    t.SetLocalScale({kChameleonIdleScale, kChameleonIdleScale, kChameleonIdleScale});
    ObjChameleonIdle = idle;
    AnimationController* scheduler = AnimationController::Instance();
    // When the scheduler has no chameleon loop registered, the clip is stopped here and waits for
    // PlayIdleAnimation to start it.
    if (scheduler && !scheduler->IsRegistedLoopAnimation(IdleAnimationType::Chameleon))
        if (auto* clips = idle->GetComponent<engine::ClipPlayer>()) clips->Stop();
}

void SimpleChip::DoDynamic() {
    if (subType == SimpleChipSubType::Chameleon) StartRoutine(ChameleonChangeRandomColor());
}

engine::Routine SimpleChip::ChameleonChangeRandomColor() {
    if (GameMain* gm = Controller()) gm->chameleonColorChanged += 1;
    if (engine::GameObject* action = PieceSpawn::Effect(SpawnStringEffectType::ChameleonChipAction)) {
        action->transform().SetPosition(transform().position() + engine::Vector3{0, -22, 0});
        action->transform().SetEulerAngles({0, 180, 0});
        PieceSpawn::DespawnEffect(action, chameleonChangeDelay);
    }
    SoundSFX::PlayCap(SFXIndex::ChameleonChangeColor);
    // With the default delay of 1.0 this waits 0.6 seconds. The board, data and cell are fetched
    // after it, since the piece may have left its cell meanwhile.
    co_await engine::WaitSeconds(chameleonChangeDelay - 0.4f);
    BoardManager* board = Board();
    MapBoardData* data = pieces::BoardData();
    Slot* cell = GetSlot();
    if (!board || !data || !cell) co_return;
    int colour = data->GetRandomChipExceptOneColor(id);
    board->AddPowerup(cell->x, cell->y, Powerup::Chameleon, colour);
}

void SimpleChip::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
    engine::GameObject* idle = ObjChameleonIdle.Get();
    if (!idle) return;
    if (auto* clips = idle->GetComponent<engine::ClipPlayer>()) clips->Play();
}

engine::Routine SimpleChip::DestroyChipFunction() {
    canMove = false;
    SetIsMatching(true);
    if (increaseMoveCount)
        if (GameMain* gm = Controller()) gm->IncreaseMoveCount(5);
    if (isBouncePlaying) StopBounceEffect();
    Utils::DisableAllSpriteRenderer(&gameObject());
    if (engine::GameObject* crush = PieceSpawn::EffectOfColour(SpawnStringEffectType::SimpleChipCrushRed, id)) {
        crush->transform().SetPosition(transform().position());
        PieceSpawn::DespawnEffect(crush, 1.0f);
    }
    // The hidden piece holds its cell during this wait, and ParentRemove then frees it.
    // DespawnSelf comes last because the steps before it still use the piece.
    co_await engine::WaitSeconds(GameMain::BlockDropDelayTime);
    canMove = false;
    ParentRemove();
    SetIsMatching(false);
    DespawnSelf();
}

}  // namespace game
