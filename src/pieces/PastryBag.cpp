/*
 * Runs a bag that counts obstacle phases and, when enough have passed, throws a chocolate jail
 * onto a random plain piece. Each phase enters through ShotChocolate, which deals with a stun
 * first, then counts, then may wait for a whole shot. Hits and the hammer can arrive at any time,
 * so they set flags that the phase and the shot read later. The routines that outlast a phase step
 * hold the bag by a reference and look it up again after each wait, because it may be gone by
 * then.
 */
#include "pieces/PastryBag.h"

#include <algorithm>

#include "board/RefOf.h"
#include "board/SlotGravity.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/BoardPosition.h"
#include "foundation/Utils.h"
#include "pieces/BoosterMagicHammer.h"
#include "pieces/ChocolateJail.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SimpleChip.h"
#include "pieces/SoundSFX.h"

namespace game {
namespace {

using Effect = SpawnStringEffectType;

const engine::Vector3 kDropStart{0, 30, -1};
const engine::Vector3 kJailMakeOffset{0, -34, -1};
constexpr float kArcHeight = 300;

// A block kind that rules a jail out: one is there already, or slime.
bool ExcludedKind(IBlockType kind) {
    return kind == IBlockType::ChocolateJail || kind == IBlockType::GreenSlime ||
           kind == IBlockType::GreenSlimeChild;
}

}  // namespace

// The offset is added to the current position, so a second call would move the bag again.
void PastryBag::Initialize() {
    transform().SetPosition(transform().position() + PosOffset);
    HoldCell();
    aniType = IdleAnimationType::PastryBag;
}

void PastryBag::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
    if (animator) animator->SetTrigger(AnimationController::IdleAnimationName);
}

// The stun loop is spawned unattached, so it is not a child of the bag and has to be returned by
// hand.
void PastryBag::OnDestroy() { ReturnStunLoop(); }

void PastryBag::ShowSprites(bool on) { ShowOwnSprites(gameObject(), on); }

engine::GameObject* PastryBag::SpawnEffect(SpawnStringEffectType kind, float life, bool attach) {
    engine::GameObject* effect = PieceSpawn::EffectAt(kind, transform().position() + effectPosOffset, life);
    if (effect && attach) effect->transform().SetParent(&transform(), true);
    return effect;
}

void PastryBag::ReturnStunLoop() {
    if (engine::GameObject* loop = mObjCrushedEffect.Get()) PieceSpawn::DespawnEffect(loop);
    mObjCrushedEffect.Reset();
}

// A hit only stuns: the bag stays in the board record and can be stunned
// again once it has woken up.
void PastryBag::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    if (BoosterMagicHammer::isMagicHammerUsing || isStunned || isCrushed) return;
    // The flag is set even when a shot is running or the loop still shows. Only the stun's show is
    // skipped then; the hit still costs the bag its next phase.
    isStunned = true;
    if (ShotRunning() || mObjCrushedEffect) return;
    StartRoutine(Stun());
}

engine::Routine PastryBag::Stun() {
    ShowSprites(false);
    SpawnEffect(Effect::PastryBagStunStart, kStunStartTime, false);
    SoundSFX::PlayCap(SFXIndex::PastryBagStun);
    co_await engine::WaitSeconds(kStunStartTime);
    mObjCrushedEffect = SpawnEffect(Effect::PastryBagStunLoop, 0, false);
}

engine::Routine PastryBag::ShotChocolate() { return Phase(RefOf(this)); }

// Static, with the bag passed as a reference, so that the routine can find out after a wait that
// the bag no longer exists.
engine::Routine PastryBag::Phase(engine::Ref<PastryBag> self) {
    PastryBag* bag = self.Get();
    if (!bag || bag->isCrushed) co_return;
    // A stunned phase ends before the counter, so the count keeps its value.
    if (bag->isStunned) {
        bag->isStunned = false;
        co_return;
    }
    // A loop without the flag means an earlier phase has used up the stun. This phase ends the
    // loop, shows the bag again and then goes on to count as usual.
    if (bag->mObjCrushedEffect) {
        bag->ReturnStunLoop();
        bag->SpawnEffect(Effect::PastryBagStunEnd, kStunEndTime, false);
        co_await engine::WaitSeconds(kStunEndTime);
        if (!(bag = self.Get())) co_return;
        bag->ShowSprites(true);
    }
    // The old value is compared: with makeTurnCount 1, the first phase reads 0 and returns, the
    // second reads 1 and shoots.
    const int counted = bag->currentTurnCount++;
    if (counted < bag->makeTurnCount) co_return;
    bag->currentTurnCount = 0;
    // The handle is kept while the shot runs, since BlockCrush and the hammer check it to hold
    // back their own effects.
    bag->shotRoutine = bag->StartRoutine(DoShotChocolate(self));
    co_await bag->shotRoutine;
    if (PastryBag* still = self.Get()) still->shotRoutine = {};
}

std::vector<Slot*> PastryBag::ShotCandidates() {
    std::vector<Slot*> out;
    BoardManager* board = pieces::Board();
    MapBoardData* data = pieces::BoardData();
    if (!board || !data || !board->slotGroup) return out;
    for (int x = 0; x < board->BoardWidth(); ++x)
        for (int y = 0; y < board->BoardHeight(); ++y) {
            Slot* cell = board->GetSlot(x, y);
            if (!cell || cell->GetBlock() || !dynamic_cast<SimpleChip*>(cell->GetChip())) continue;
            const auto ux = static_cast<size_t>(x), uy = static_cast<size_t>(y);
            // The board record is checked as well as the live cell, because the kind, rail and
            // tunnel are read from there.
            if (ExcludedKind(data->blocks[ux][uy]) || data->railImage[ux][uy] != 0 || data->tunnel[ux][uy] != 0)
                continue;
            const BoardPosition at{x, y};
            if (board->dicGeneratorDrop.count(at) || board->dicGeneratorSpecialDrop.count(at)) continue;
            out.push_back(cell);
        }
    return out;
}

engine::Routine PastryBag::DoShotChocolate(engine::Ref<PastryBag> self) {
    std::vector<Slot*> candidates = ShotCandidates();
    PastryBag* bag = self.Get();
    // With no candidate the shot ends quietly. The count was already reset, so the bag goes
    // through a full round of phases before it tries again.
    if (!bag || candidates.empty()) co_return;
    Utils::Shuffle(candidates);
    Slot* target = candidates.front();
    engine::GameObject* obj = pieces::MakeContentItem("ChocolateJail");
    ChocolateJail* made = obj ? obj->GetComponent<ChocolateJail>() : nullptr;
    if (!made) {
        if (obj) bag->world().Destroy(obj);
        co_return;
    }
    obj->transform().SetPosition(target->transform().position());
    obj->SetName("ChocolateJail_" + std::to_string(target->x) + "x" + std::to_string(target->y));
    obj->transform().SetParent(&target->transform(), true);
    // The jail takes its cell now but stays hidden until the drop has landed. Another bag shooting
    // meanwhile finds a block there and picks a different cell.
    target->SetBlock(made);
    made->slot = RefOf(target);
    made->Initialize();
    ShowOwnSprites(*obj, false);
    const engine::Ref<ChocolateJail> jail(made);
    const engine::Vector3 landing = target->transform().position();

    if (GameMain* gm = pieces::Controller()) {
        gm->isPlaying = false;
        gm->isLockDrop = true;
    }
    bag->ShowSprites(false);
    bag->SpawnEffect(Effect::PastryBagAction, kActionTime, false);
    SoundSFX::PlayCapDelay(bag, kActionSoundDelay, SFXIndex::PastryBagAction);
    // The three waits up to the jail effect add up to 0.567 + 1.08 + 0.02 = 1.667 seconds, the
    // length of the action effect. The drop flies for about one second, which fits inside the
    // 1.08.
    co_await engine::WaitSeconds(kBeforeFlight);
    if (!(bag = self.Get())) co_return;
    bag->StartRoutine(bag->ThrowChocolateDrop(landing));
    co_await engine::WaitSeconds(kFlightWait);
    if (!(bag = self.Get())) co_return;
    bag->ShowSprites(true);
    co_await engine::WaitSeconds(kAfterFlight);
    if (!(bag = self.Get())) co_return;
    PieceSpawn::EffectAt(Effect::ChocolateJailMake, landing + kJailMakeOffset, kJailMakeTime);
    SoundSFX::PlayCapDelay(bag, kJailSoundDelay, SFXIndex::PastryBagChocolateJailCreate);
    co_await engine::WaitSeconds(kJailMakeTime);
    if (!(bag = self.Get())) co_return;
    // The jail may have been removed during the waits, so it is looked up again before its sprites
    // are shown.
    if (ChocolateJail* shown = jail.Get()) ShowOwnSprites(shown->gameObject(), true);
    if (GameMain* gm = pieces::Controller()) {
        gm->isPlaying = true;
        gm->isLockDrop = false;
    }
    SlotGravity::Reshading();
    if (bag->isCrushed) {
        // The hammer came during the shot and left its show to now.
        bag->shotRoutine = {};
        // The handle is cleared first because this shot has not ended yet; otherwise the crush
        // routine would see it running and return at once.
        bag->StartRoutine(bag->CrushByMagicHammer());
    }
}

engine::Routine PastryBag::ThrowChocolateDrop(engine::Vector3 target) {
    const engine::Vector3 start = transform().position() + kDropStart;
    const engine::Ref<engine::GameObject> drop(PieceSpawn::EffectAt(Effect::ThrowingChocolateDrop, start, 0));
    if (!drop) co_return;
    // The control point lies halfway across and 300 above the higher end: heights 100 and 250 put
    // it at 550.
    const engine::Vector3 control{(transform().position().x + target.x) / 2,
                                  std::max(transform().position().y, target.y) + kArcHeight, 0};
    // The time counts in seconds and serves as the curve's parameter, so the flight takes one
    // second at any frame rate.
    for (float t = 0;; t += engine::Time::DeltaTime()) {
        engine::GameObject* d = drop.Get();
        if (!d) co_return;
        d->transform().SetPosition(Utils::Bezier(t, start, control, target));
        if (t >= 1) break;
        co_await engine::NextFrame();
    }
    if (engine::GameObject* d = drop.Get()) PieceSpawn::DespawnEffect(d, kDropLinger);
}

void PastryBag::CrushByBooster(BoosterType type) {
    if (type == BoosterType::Hammer) StartRoutine(CrushByMagicHammer());
}

engine::Routine PastryBag::CrushByMagicHammer() {
    // Set before the check below, so a running shot finds it at its end, and later phases and hits
    // return early.
    isCrushed = true;
    if (ShotRunning()) co_return;  // the shot starts this again at its end
    if (mObjCrushedEffect) {
        ReturnStunLoop();
        SpawnEffect(Effect::PastryBagStunEnd, kStunEndTime, false);
        co_await engine::WaitSeconds(kStunEndTime);
        ShowSprites(true);
    }
    ShowSprites(false);
    SpawnEffect(Effect::PastryBagDamaged, kDamagedTime, true);
    co_await engine::WaitSeconds(kDamagedTime);
    // The bag's own sprites stay hidden from here on, and this attached effect stands in their
    // place.
    objCrushedEffect = SpawnEffect(Effect::PastryBagCrushed, 0, true);
}

}  // namespace game
