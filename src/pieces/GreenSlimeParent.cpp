/*
 * Runs a parent slime's breeding, its stun and its death. DoBreeding picks a piece beside the
 * connected slimes, shows a slime growing towards it and puts a GreenSlimeChild on that cell if no
 * block has taken it meanwhile. During this a WorkingHold stops play and falls, using a count
 * shared by all parents. A hit or a popped child clears CanBreeding, which costs one turn. The
 * hammer sets isCrushed, after which DoBreeding returns at once.
 */
#include "pieces/GreenSlimeParent.h"

#include <algorithm>

#include "board/RefOf.h"
#include "board/SlotGravity.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "pieces/BoosterMagicHammer.h"
#include "pieces/GreenSlimeChild.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SoundSFX.h"

namespace game {
namespace {

using Effect = SpawnStringEffectType;

// Parents holding play and falls, for the controller they hold them on.
int workingParents = 0;
engine::Ref<GameMain> workingOwner;

// The count is read or changed only after a call to this, so holders left from an earlier
// controller are never counted for a new one.
GameMain* WorkingController() {
    GameMain* gm = pieces::Controller();
    if (workingOwner.Get() != gm) {
        // A new level controller starts without holders.
        workingOwner = gm;
        workingParents = 0;
    }
    return gm;
}

// One parent's hold of play and falls for its breeding. Parents work at the
// same time, so play resumes only when the last holder lets go; a breeding
// stopped midway (its parent gone) lets go as well.
class WorkingHold {
public:
    WorkingHold() {
        GameMain* gm = WorkingController();
        // Without a controller nothing is held, and letting go later does nothing.
        if (!gm) return;
        held_ = true;
        ++workingParents;
        gm->isPlaying = false;
        gm->isLockDrop = true;
    }
    // Lets go without redoing the shading, which is left to Release. After a Release, held_ is
    // false and this has no effect.
    ~WorkingHold() { Lower(); }
    WorkingHold(const WorkingHold&) = delete;
    WorkingHold& operator=(const WorkingHold&) = delete;

    void Release() {
        // With two parents at work, the first Release takes the count from 2 to 1 and changes
        // nothing else; the second takes it to 0, resumes play and redoes the shading.
        if (Lower()) SlotGravity::Reshading();
    }

private:
    // True when this was the last holder.
    bool Lower() {
        if (!held_) return false;
        held_ = false;
        GameMain* gm = WorkingController();
        // The count can already be 0 if the controller changed after this hold was taken.
        if (workingParents > 0) --workingParents;
        if (workingParents > 0 || !gm) return false;
        gm->isPlaying = true;
        gm->isLockDrop = false;
        return true;
    }
    bool held_ = false;
};

bool IsSlime(const BlockInterface* block) {
    return block && (block->blockType == IBlockType::GreenSlime || block->blockType == IBlockType::GreenSlimeChild);
}

// Both tables are indexed by a position in Utils::straightSides and must keep to the order of that
// list.
constexpr Effect kBreedingStart[4] = {Effect::GreenSlimeBreedingStartT, Effect::GreenSlimeBreedingStartB,
                                      Effect::GreenSlimeBreedingStartR, Effect::GreenSlimeBreedingStartL};
constexpr Effect kBreedingEnd[4] = {Effect::GreenSlimeBreedingEndT, Effect::GreenSlimeBreedingEndB,
                                    Effect::GreenSlimeBreedingEndR, Effect::GreenSlimeBreedingEndL};

}  // namespace

int GreenSlimeParent::WorkingCount() {
    // Called for its side effect: it drops a count that belongs to an earlier controller.
    WorkingController();
    return workingParents;
}

void GreenSlimeParent::Initialize() {
    HoldCell();
    listSimeChild.clear();
}

void GreenSlimeParent::OnDestroy() { ReturnStunLoop(); }

void GreenSlimeParent::ShowSprites(bool on) { ShowOwnSprites(gameObject(), on); }

engine::GameObject* GreenSlimeParent::SpawnEffect(SpawnStringEffectType kind, float life, bool attach) {
    engine::GameObject* effect = PieceSpawn::EffectAt(kind, transform().position(), life);
    // Scale and rotation are set after the parenting because they are relative to the new parent.
    // The result may be null, with or without attach.
    if (effect && attach) {
        effect->transform().SetParent(&transform(), true);
        effect->transform().SetLocalScale({1, 1, 1});
        effect->transform().SetLocalRotation({});
    }
    return effect;
}

void GreenSlimeParent::ReturnStunLoop() {
    if (engine::GameObject* loop = objCrushedEffect.Get()) PieceSpawn::DespawnEffect(loop);
    objCrushedEffect.Reset();
}

void GreenSlimeParent::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    // isEffecting covers the start of the stun, when objCrushedEffect is not yet set; from then on
    // the next test does.
    if (BoosterMagicHammer::isMagicHammerUsing || isCrushed || isEffecting) return;
    if (objCrushedEffect) return;  // already stunned
    StartRoutine(Stun());
}

engine::Routine GreenSlimeParent::Stun() {
    // Cleared before the wait, so the turn is lost from the moment of the hit. The next DoBreeding
    // only sets it again, and the one after that ends the stun and breeds.
    CanBreeding = false;
    isEffecting = true;
    ShowSprites(false);
    SoundSFX::PlayCap(SFXIndex::GreenSlimeParentHit);
    SpawnEffect(Effect::GreenSlimeParentStunStart, kStunStartTime, false);
    co_await engine::WaitSeconds(kStunStartTime);
    SoundSFX::PlayCap(SFXIndex::GreenSlimeParentStun);
    objCrushedEffect = SpawnEffect(Effect::GreenSlimeParentStunLoop, 0, true);
    isEffecting = false;
}

void GreenSlimeParent::CrushByBooster(BoosterType type) {
    if (type == BoosterType::Hammer) StartRoutine(CrushByMagicHammer());
}

engine::Routine GreenSlimeParent::CrushByMagicHammer() {
    // Set before the first wait, so from here on hits and new breedings are ignored.
    isCrushed = true;
    if (objCrushedEffect) {
        ReturnStunLoop();
        SpawnEffect(Effect::GreenSlimeParentStunEnd, kStunEndTime, false);
        co_await engine::WaitSeconds(kStunEndTime);
        ShowSprites(true);
    }
    ShowSprites(false);
    SoundSFX::PlayCap(SFXIndex::GreenSlimeParentHit);
    SpawnEffect(Effect::GreenSlimeParentDeathStart, kDeathStartTime, true);
    co_await engine::WaitSeconds(kDeathStartTime);
    // The block is still on its cell when this ends, with its sprites hidden and the loop in their
    // place.
    objDeathLoopEffect = SpawnEffect(Effect::GreenSlimeParentDeathLoop, 0, true);
}

void GreenSlimeParent::SearchAvailableSlots() {
    availableSlot.clear();
    searchedSlot.clear();
    BoardManager* board = pieces::Board();
    Slot* start = slot.Get();
    if (!board || !start) return;
    // The flood goes through child slimes; each piece next to a slime cell is
    // listed once per such cell, so pieces between slimes are likelier.
    std::vector<Slot*> pending{start};
    while (!pending.empty()) {
        Slot* at = pending.back();
        pending.pop_back();
        for (Side side : Utils::straightSides) {
            Slot* near = board->GetNearSlot(at->x, at->y, side);
            if (!near) continue;
            BlockInterface* block = near->GetBlock();
            if (!block) {
                // Only a cell with a piece and no block can be a target; an empty one is passed
                // over.
                if (near->GetChip()) availableSlot.push_back(RefOf(near));
            } else if (block->blockType == IBlockType::GreenSlimeChild &&
                       std::none_of(searchedSlot.begin(), searchedSlot.end(),
                                    [near](const engine::Ref<Slot>& s) { return s.Get() == near; })) {
                // Noting each child cell once keeps the flood from circling among neighbouring
                // slimes. Children of other parents are followed too, as only the block kind is
                // tested.
                searchedSlot.push_back(RefOf(near));
                pending.push_back(near);
            }
        }
    }
    // DoBreeding takes the front entry, so this shuffle is the random draw. A piece touching two
    // slime cells is listed twice and has twice the chance of one touching a single cell.
    Utils::Shuffle(availableSlot);
}

engine::Routine GreenSlimeParent::BreedingShow() {
    ShowSprites(false);
    SoundSFX::PlayCap(SFXIndex::GreenSlimeParentBreed);
    SpawnEffect(Effect::GreenSlimeParentBreed, kBreedShowTime, false);
    co_await engine::WaitSeconds(kBreedShowTime);
    ShowSprites(true);
    if (animator && animator->HasState(0, IdleAnimationName)) animator->Play(IdleAnimationName, 0, 0);
}

engine::Routine GreenSlimeParent::DoBreeding() {
    if (isCrushed) co_return;
    // A skipped turn is used up here, and a stunned parent stays stunned through it.
    if (!CanBreeding) {
        CanBreeding = true;
        co_return;
    }
    if (objCrushedEffect) {
        ReturnStunLoop();
        SpawnEffect(Effect::GreenSlimeParentStunEnd, kStunEndTime, false);
        co_await engine::WaitSeconds(kStunEndTime);
        ShowSprites(true);
    }
    // Taken after the stun has ended, so that wait does not stop play, but before the search, so
    // the pieces it lists do not fall away during the waits below.
    WorkingHold hold;
    SearchAvailableSlots();
    if (availableSlot.empty()) {
        hold.Release();
        co_return;
    }
    // Started without waiting for it: the parent's own show runs alongside the steps below.
    StartRoutine(BreedingShow());
    co_await engine::WaitSeconds(kBreedLeadTime);

    BoardManager* board = pieces::Board();
    Slot* target = availableSlot.front().Get();
    if (!board || !target) {
        hold.Release();
        co_return;
    }
    SoundSFX::PlayCapDelay(this, kMakeSoundDelay, SFXIndex::GreenSlimeMake);
    // The child grows out of a slime cell next to the target, drawn at random.
    engine::Ref<Slot> source;
    int sideIndex = -1;
    // Sides are drawn with repeats, so a target with one slime neighbour is hit by one draw in
    // four on average. If all kSourceDraws miss, no child is made this turn.
    for (int draw = 0; draw < kSourceDraws && !source; ++draw) {
        const int k = engine::Random::Global().Range(0, 4);
        // Looks opposite to the side drawn: for Top this is the cell below the target, so
        // sideIndex tells which way the child grows.
        Slot* near = board->GetNearSlot(target->x, target->y, Utils::MirrorSide(Utils::straightSides[k]));
        if (near && IsSlime(near->GetBlock())) {
            source = RefOf(near);
            sideIndex = k;
        }
    }
    if (!source) {
        hold.Release();
        co_return;
    }
    const engine::Ref<Slot> targetRef = RefOf(target);
    BlockInterface* from = source->GetBlock();
    // Stays empty when the source is a parent: then no start effect plays and its sprites are not
    // touched here.
    engine::Ref<BlockInterface> sourceChild(from && from->blockType == IBlockType::GreenSlimeChild ? from : nullptr);
    const engine::Vector3 at = from ? from->transform().position() : source->transform().position();
    if (BlockInterface* child = sourceChild.Get()) {
        ShowOwnSprites(child->gameObject(), false);
        PieceSpawn::EffectAt(kBreedingStart[sideIndex], at, kBreedStartTime);
    }
    PieceSpawn::EffectAt(kBreedingEnd[sideIndex], at, kBreedEndTime);
    co_await engine::WaitSeconds(kBreedStartTime);

    // The source child may have been removed during the wait; the reference is then empty.
    if (BlockInterface* child = sourceChild.Get()) ShowOwnSprites(child->gameObject(), true);
    target = targetRef.Get();
    // Parents breed at the same time and may choose the same cell. The later one finds a block
    // here and makes no child.
    if (target && !target->GetBlock()) {
        if (engine::GameObject* obj = pieces::MakeContentItem("Obstacle_Slime_idle")) {
            obj->transform().SetPosition(target->transform().position());
            obj->SetName("GreenSlimeChild_" + std::to_string(target->x) + "x" + std::to_string(target->y));
            obj->transform().SetParent(&target->transform(), true);
            if (auto* child = obj->GetComponent<GreenSlimeChild>()) {
                child->blockType = IBlockType::GreenSlimeChild;
                target->SetBlock(child);
                // Must come before Initialize, which reads slot to hold the cell and switch off
                // its gravity.
                child->slot = RefOf(target);
                child->Initialize(this);
                listSimeChild.push_back(RefOf(child));
            } else {
                world().Destroy(obj);
            }
        }
    }
    // Comes after the child is placed, so the new shading takes in the gravity it switched off.
    hold.Release();
}

}  // namespace game
