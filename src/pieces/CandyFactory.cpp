/*
 * Fills with each nearby hit and, once full, throws jam that turns plain pieces into its own
 * colour. BlockCrush counts needCreateCandyCount down from CreateCount, and at zero StartSpew
 * starts SpreadJam, which waits for its turn, picks random cells and runs one ThrowJamDrop for
 * each. Boosters skip the filling and go straight to StartSpew with a double spew. Afterwards the
 * count is reset and the filling begins anew.
 */
#include "pieces/CandyFactory.h"

#include <algorithm>

#include "board/RefOf.h"
#include "engine/Random.h"
#include "engine/ScopedClaim.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SimpleChip.h"
#include "pieces/SoundSFX.h"

namespace game {
namespace {

const engine::Vector3 kShootStart{0, 30, -1};

// Tells whether a piece may be replaced by jam: a simple one that is neither matching nor being
// destroyed.
bool IsPlainPiece(const Chip* chip) {
    return chip && chip->chipType == ChipType::SimpleChip && dynamic_cast<const SimpleChip*>(chip) &&
           !chip->IsMatching() && !chip->destroing;
}

}  // namespace

void CandyFactory::Initialize() {
    HoldCell();
    needCreateCandyCount = CreateCount;
    eventCountBorn = CurrentEventCount();
    ShowFill();
}

void CandyFactory::ShowFill() {
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    // The first sprite seen is kept as the base name, to which the fill level is added: two hits
    // give the base name plus "_2".
    if (emptySprite.empty()) emptySprite = sprite->sprite;
    // Clamped because hits during a spew push the count below zero, which would otherwise give a
    // level above CreateCount.
    const int filled = std::clamp(CreateCount - needCreateCandyCount, 0, CreateCount);
    sprite->sprite = filled > 0 ? emptySprite + "_" + std::to_string(filled) : emptySprite;
}

void CandyFactory::OnDestroy() {
    // Drops still in flight are given back here, since their own routines may not get to do it.
    for (const engine::Ref<engine::GameObject>& effect : listObjDropEffect)
        if (engine::GameObject* e = effect.Get()) PieceSpawn::DespawnEffect(e);
    listObjDropEffect.clear();
}

void CandyFactory::SetTrigger(const char* name) {
    if (animator && animator->HasParameter(name)) animator->SetTrigger(name);
}

void CandyFactory::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    if (!TakeHitThisEvent(eventCountBorn)) return;
    CrushedByNearSlot();
}

void CandyFactory::CrushedByNearSlot() {
    GameMain* gm = pieces::Controller();
    if (gm && gm->isGameResult) return;
    // With a CreateCount of 3, the hits give 2, 1 and 0, and the third starts the spew. A fourth
    // gives -1 and is ignored until the spew resets the count.
    if (--needCreateCandyCount < 0) return;  // a spew is pending or running
    SetTrigger("InputJam");
    SoundSFX::PlayCap(SFXIndex::JamFilling);
    ShowFill();
    if (needCreateCandyCount == 0) StartSpew(false, false);
}

// Both boosters double the spew; the hammer also spaces the throws out, while the candy pack
// throws them all at once.
void CandyFactory::SpewCandyByBooster(BoosterType type) {
    if (type == BoosterType::Hammer)
        StartSpew(true, true);
    else if (type == BoosterType::CandyPack)
        StartSpew(true, false);
}

void CandyFactory::StartSpew(bool isExplode, bool beInterval) {
    // Marks the factory as full, so it shows the last fill level and nearby hits no longer count.
    if (isExplode) needCreateCandyCount = 0;
    ShowFill();
    if (spewPending) {
        // One spew per filling: the booster's size and pace take over the
        // spew this filling already started.
        if (isExplode) {
            spewMultiplier = 2;
            spewInterval = beInterval;
        }
        return;
    }
    spewPending = true;
    spewMultiplier = isExplode ? 2 : 1;
    spewInterval = beInterval;
    StartRoutine(SpreadJam());
}

std::vector<Slot*> CandyFactory::SpewCandidates() const {
    std::vector<Slot*> out;
    BoardManager* board = pieces::Board();
    if (!board || !board->slotGroup) return out;
    for (int x = 0; x < board->BoardWidth(); ++x)
        for (int y = 0; y < board->BoardHeight(); ++y) {
            Slot* cell = board->GetSlot(x, y);
            if (!cell || cell->GetBlock() || cell->isSafeObs) continue;
            auto* chip = dynamic_cast<SimpleChip*>(cell->GetChip());
            // Pieces that already have the factory's colour are left out, as jam would change
            // nothing there.
            if (chip && chip->id != SpewCandyID) out.push_back(cell);
        }
    return out;
}

engine::Routine CandyFactory::SpreadJam() {
    completeBombCandyFactory = false;
    // A fill trigger not yet consumed is dropped, so it cannot play after the explosion has begun.
    if (animator && animator->HasParameter("InputJam")) animator->ResetTrigger("InputJam");
    SetTrigger("ExplodeJam");
    GameMain* controller = pieces::Controller();
    BoardManager* board = pieces::Board();
    if (!controller || !board || !board->slotGroup) {
        spewPending = false;
        co_return;
    }
    // The waits below can outlast the controller, so each use goes through the Ref.
    const engine::Ref<GameMain> gm(controller);
    co_await engine::WaitUntil([gm] { return gm && gm->canBombCandyFactory; });
    co_await Utils::WaitFor([gm] { return gm && gm->CanIWait(); }, kQuietSeconds);
    // Factories that waited side by side take turns: the first to go holds
    // the others back.
    do {
        co_await Utils::WaitFor([gm] { return gm && gm->CanISpewCandyFactory(); }, kQuietSeconds);
        if (!gm) co_return;
    } while (!gm->CanISpewCandyFactory());

    SetTrigger("EndWating");
    spewPending = false;
    // Counts this factory as spewing until the release below, after the last drop has landed. This
    // is what makes the others wait their turn.
    engine::ScopedClaim spewing(*gm.Get(), &GameMain::SpewingCandyFactoryCount);
    std::vector<engine::Ref<Slot>> candidates;
    for (Slot* cell : SpewCandidates()) candidates.push_back(RefOf(cell));
    co_await engine::WaitSeconds(engine::Random::Global().Range(0.01f, 0.1f));

    Utils::Shuffle(candidates);
    // Shuffling and taking the first cells gives random targets without repeats. With a
    // SpewCandyCount of 3, a booster asks for 6 drops, but 4 candidates allow only 4.
    const int count = std::min(spewMultiplier * SpewCandyCount, static_cast<int>(candidates.size()));
    engine::RoutineHandle last;
    for (int i = 0; i < count; ++i) {
        last = StartRoutine(ThrowJamDrop(candidates[static_cast<size_t>(i)]));
        if (spewInterval && i + 1 < count) co_await engine::WaitSeconds(kThrowInterval);
    }
    // Drops start in order and fly equally long, so the last one thrown is also the last to land.
    // With no candidates the handle is not running and the wait is skipped.
    if (last.IsRunning()) co_await last;
    spewing.Release();
    needCreateCandyCount = CreateCount;
    ShowFill();
    co_await Utils::WaitFor([gm] { return gm && gm->CanIWait(); }, kQuietSeconds);
    // Hits during the wait above may have filled the factory again; then the next spew is already
    // due and this one is not reported as complete.
    if (needCreateCandyCount != 0) completeBombCandyFactory = true;
    if (GameMain* g = gm.Get()) g->SetBestMovesNull();
}

engine::Routine CandyFactory::ThrowJamDrop(engine::Ref<Slot> target) {
    Slot* cell = target.Get();
    if (!cell || !cell->GetChip()) co_return;
    const engine::Vector3 from = transform().position();
    const engine::Vector3 start = from + kShootStart;
    const engine::Vector3 end = cell->transform().position();
    // The arc peaks halfway between the two points in x and is measured from the higher one, so it
    // rises above both whichever way the drop flies.
    const engine::Vector3 control{(from.x + end.x) / 2, std::max(from.y, end.y) + kArcHeight, 0};
    const engine::Ref<engine::GameObject> shoot(
        PieceSpawn::EffectOfColour(SpawnStringEffectType::JamShootRed, SpewCandyID));
    if (engine::GameObject* s = shoot.Get()) {
        s->transform().SetPosition(start);
        listObjDropEffect.push_back(shoot);
    }
    SoundSFX::PlayCap(SFXIndex::JamThrowing);
    // The curve parameter grows by the frame time, so each flight takes about one second at any
    // distance.
    for (float t = 0;; t += engine::Time::DeltaTime()) {
        if (engine::GameObject* s = shoot.Get()) s->transform().SetPosition(Utils::Bezier(t, start, control, end));
        if (t >= 1) break;
        co_await engine::NextFrame();
    }
    if (engine::GameObject* s = shoot.Get()) PieceSpawn::DespawnEffect(s, kShootLinger);
    // Forgets effects that no longer exist, so the list does not grow with every spew.
    std::erase_if(listObjDropEffect, [](const engine::Ref<engine::GameObject>& e) { return !e; });
    // The cell is looked up again, since it may have gone during the flight.
    if (!(cell = target.Get())) co_return;
    if (engine::GameObject* spread = PieceSpawn::EffectOfColour(SpawnStringEffectType::JamSpreadRed, SpewCandyID)) {
        spread->transform().SetPosition(cell->transform().position());
        PieceSpawn::DespawnEffect(spread, kSpreadTime);
    }
    SoundSFX::PlayCap(SFXIndex::JamDrop);
    // Only a plain piece takes the jam: a special or a bring-down object that
    // arrived during the flight stays as it is.
    Chip* old = cell->GetChip();
    if (!IsPlainPiece(old) || cell->GetBlock()) co_return;
    BoardManager* board = pieces::Board();
    Chip* made = board ? board->GetNewSimpleChip(cell->x, cell->y, from, SpewCandyID) : nullptr;
    if (!made) co_return;
    // The new piece is created with the factory's position and then placed in its cell, because
    // the drop has already shown the way there.
    made->transform().SetPosition(cell->transform().position());
    // An old piece that is already inactive is skipped, so it is not given back twice.
    if (old->gameObject().activeSelf()) PieceSpawn::DespawnBlock(&old->gameObject());
}

}  // namespace game
