/*
 * Drives a board piece from its spawn to its return to the pool. Each frame a resting piece skips
 * its step; otherwise it follows a knock-back or falls towards its holder, where the cell may hand
 * it on before it lands. A crush goes through one entry, which lets a block on the cell take the
 * hit first and then starts the destruction or puts an effect piece in the cell. Falls, matches
 * and hints share counters and a drop lock on the level controller, so whatever a piece raises
 * there it must also give back, even when it leaves early.
 */
#include "pieces/Chip.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "foundation/Utils.h"
#include "board/SlotGravity.h"
#include "pieces/BlockInterface.h"
#include "pieces/BombMixEffect.h"
#include "pieces/CandyChip.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SmallCandyMixEffect.h"
#include "pieces/SoundSFX.h"

namespace game {

using pieces::Board;
using pieces::Controller;

const std::array<engine::Color, 6> Chip::colors = {
    engine::Color{0.75f, 0.3f, 0.3f, 1}, engine::Color{0.3f, 0.75f, 0.3f, 1}, engine::Color{0.3f, 0.5f, 0.75f, 1},
    engine::Color{0.75f, 0.75f, 0.3f, 1}, engine::Color{0.75f, 0.3f, 0.75f, 1}, engine::Color{0.75f, 0.6f, 0.3f, 1},
};

namespace {

// A crushed candy rolls across the direction of the hit.
Side CandyRollSide(Side crushDir) {
    engine::Random& random = engine::Random::Global();
    switch (crushDir) {
        case Side::Top:
        case Side::Bottom:
            return random.Chance(0.5f) ? Side::Right : Side::Left;
        case Side::Right:
        case Side::Left:
            return random.Chance(0.5f) ? Side::Top : Side::Bottom;
        case Side::Null:
            return Utils::straightSides[static_cast<size_t>(random.Range(0, 4))];
        default:
            return crushDir;
    }
}

// Whether the board event count is still the one a hint started at.
bool SameEvent(int count) {
    // Without a controller the answer is false, so a hint waiting on it ends instead of waiting
    // on.
    GameMain* gm = Controller();
    return gm && gm->eventCount == count;
}

}  // namespace

Slot* Chip::GetSlot() const {
    SlotForChip* holder = parentSlot.Get();
    return holder ? holder->slot.Get() : nullptr;
}

void Chip::SetIsMatching(bool value) {
    // The counter moves on each call, whatever the flag was before, so calls have to come in
    // pairs. OnDespawn therefore asks isMatching first.
    if (GameMain* gm = Controller()) {
        if (value)
            ++gm->matching;
        else
            --gm->matching;
    }
    isMatching = value;
}

void Chip::OnCreate() {
    xform_ = &transform();
    velocity = 1;
    move = true;
    aniController = GetComponent<engine::Animator>();
    // The kind never changes: a mix effect plays no landing bounce.
    bounceTrigger_ = dynamic_cast<BombMixEffect*>(this) == nullptr;
    // OnClick sends this message by name through Invoke, so the name has to be registered before
    // the first tap.
    RegisterMessage(std::string(EndOfClickAnimationMethodName), [this] { EndOfClickAnimation(); });
}

void Chip::OnSpawn() {
    // A holder still naming this piece now reads empty.
    NoteHolderChange();
    movementID = 0;
    isMatching = false;  // directly: the counter is not touched
    velocity = 1;
    move = true;
    canMove = true;
    transform().SetLocalScale({1, 1, 1});
    destroing = false;
    isBouncePlaying = false;
    isCandyMix = false;
    isCombineBomb = false;
    // Pairs with move = true above: a new piece counts as falling, and landing or OnDespawn takes
    // that count back.
    if (GameMain* gm = Controller()) ++gm->gravity;
    isPlayingClickAnimation = false;
    isLockOnCrowMove = false;
    targetAttakMagicCrow.Reset();
    impulse = {};
    Utils::EnableAllSpriteRenderer(&gameObject());
}

void Chip::OnDespawn() {
    StopBounceEffect();
    if (isMatching) SetIsMatching(false);
    // A landed piece has already given its count back in EndMove, so only one still moving lowers
    // the counter here.
    if (move)
        if (GameMain* gm = Controller()) --gm->gravity;
    transform().SetLocalScale(baseScale);
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color = engine::Color::White();
    // A creation effect cut short leaves its make object on the piece; it
    // goes back now instead of riding along into the piece's next use.
    ReleaseMakeObject();
    // The hint's routine ends with the piece's use and then doesn't reach its own unlocking lines,
    // so the lock is given back here.
    if (holdsLockDrop) {
        holdsLockDrop = false;
        if (GameMain* gm = Controller()) gm->isLockDrop = false;
    }
}

void Chip::OnDestroy() { NoteHolderChange(); }

void Chip::NoteHolderChange() {
    if (SlotForChip* holder = parentSlot.Get()) holder->NoteChange();
}

void Chip::OnUpdate() {
    // restHolder_ is tested first because StillAtRest reads restAt_, which is set and cleared
    // together with it.
    if (restHolder_ && !checkRest && StillAtRest()) return;
    Step();
}

void Chip::Step() {
    // True here only in check mode, since OnUpdate has otherwise returned already.
    if (restHolder_ && StillAtRest()) {
        CheckRest();
        return;
    }
    RunDrop();
    if (isMuteki) UpdateMuteki(engine::Time::DeltaTime());
    // Comes last because it judges the state left by both the movement and the invulnerability
    // timer.
    NoteRest();
}

void Chip::NoteRest() {
    SlotForChip* holder = parentSlot.Get();
    // RunFall clears moveVector before it travels and an arrival doesn't set it again, so a piece
    // can be noted as resting in the same frame it lands.
    const bool rest = holder && !move && !isMuteki && impulse == engine::Vector3{} && moveVector == engine::Vector3{} &&
                      Xform().position() == holder->Xform().position();
    restHolder_ = rest ? holder : nullptr;
    restAt_ = rest ? &holder->Xform() : nullptr;
}

// The holder's transform lives as long as the holder, which the handle finds.
bool Chip::StillAtRest() const {
    // The holder is compared before restAt_ is read: the && stops there when the piece has a new
    // holder or the old one is gone.
    return !move && !isMuteki && parentSlot.Get() == restHolder_ && Xform().position() == restAt_->position();
}

void Chip::CheckRest() {
    // The controller's gravity count is part of the picture, so a step that leaves the piece as it
    // was but upsets the shared counter is also caught.
    struct Seen {
        engine::Vector3 position, scale, moveVector, lastPosition;
        float velocity;
        bool move, isMuteki, isBouncePlaying;
        int gravity;
        bool operator==(const Seen&) const = default;
    };
    auto see = [this] {
        const GameMain* gm = Controller();
        return Seen{Xform().position(), Xform().localScale(), moveVector, lastPosition, velocity, move, isMuteki,
                    isBouncePlaying, gm ? gm->gravity : 0};
    };
    const Seen before = see();
    RunDrop();
    if (isMuteki) UpdateMuteki(engine::Time::DeltaTime());
    if (!(see() == before)) {
        ++restMismatches;
        engine::Log::Error("Chip: a piece at rest changed in its full step in frame " +
                           std::to_string(engine::Time::FrameCount()));
    }
    NoteRest();
}

void Chip::UpdateMuteki(float dt) {
    if (!isMuteki) return;
    GameMain* gm = Controller();
    // Time runs only while the board can't match; the first frame in which it can ends the
    // invulnerability, however much is left. With 0.5 s set and frames of 0.2 s the timer reads
    // 0.2, 0.4, 0.6, and the fourth frame ends it.
    if (mutekiDurationTime < mutekiSetTime && gm && !gm->CanIMatch())
        mutekiDurationTime += dt;
    else
        isMuteki = false;
}

// Doesn't look at move itself: the caller must have found it false, or the piece would be counted
// twice. EndMove needs the opposite.
void Chip::BeginMove() {
    if (GameMain* gm = Controller()) ++gm->gravity;
    move = true;
}

void Chip::EndMove() {
    if (GameMain* gm = Controller()) --gm->gravity;
    move = false;
}

void Chip::RunDrop() {
    // A merging piece is carried by its tween, and a step here would pull it back to its cell.
    if (destroing || isCombineBomb) return;
    GameMain* gm = Controller();
    // Falls go on while the result is shown but wait for the opening camera move.
    if (!gm || (!gm->isPlaying && !gm->isGameResult) || gm->doingStartCameraTween) return;
    float dt = engine::Time::DeltaTime();
    if (impulse != engine::Vector3{})
        RunImpulse(dt);
    else
        RunFall(*gm, dt);
}

void Chip::RunImpulse(float dt) {
    SlotForChip* holder = parentSlot.Get();
    // A z of -1 means the push has no anchor yet. The first frame takes the holder's position as
    // anchor and counts the piece as moving; later frames swing around that point until the push
    // dies out.
    if (impulsParent.z == -1) {
        if (!holder) {
            impulse = {};
            return;
        }
        if (!move) BeginMove();
        StopBounceEffect();
        impulsParent = holder->Xform().position();
    }
    engine::Transform& t = Xform();
    engine::Vector3 pos = t.position();
    // A damped spring around the anchor. With dt 0.02, an impulse of 10 and the piece on its
    // anchor, the piece goes to 0.2 and is drawn back to 0.196; the impulse drops to 9.8, then by
    // the offset to 9.604, then by the factor 0.88 to about 8.45.
    pos += impulse * dt;
    pos += (impulsParent - pos) * dt;
    impulse -= impulse * dt;
    impulse -= pos - impulsParent;
    impulse *= 1 - 6 * dt;
    // Both tests are needed: a fast piece passes close to the anchor in mid-swing, and a slow one
    // may still be far out. At dt 0.02 it must be nearer than 0.04 with an impulse below 2.
    if ((pos - impulsParent).Magnitude() < 2 * dt && impulse.Magnitude() < 2) {
        impulse = {};
        pos = impulsParent;
        impulsParent.z = -1;
        if (move) EndMove();
        move = false;
        t.SetLocalScale(baseScale);
    }
    t.SetPosition(pos);
}

void Chip::RunFall(const GameMain& gm, float dt) {
    // canMove is false in the first part of a creation effect, which keeps the piece in place even
    // when its holder lies elsewhere.
    if (!gm.CanIGravity() || !canMove) return;
    moveVector = {};
    engine::Transform& t = Xform();
    SlotForChip* holder = parentSlot.Get();
    // A resting piece ends here: at its holder and not counted as moving.
    if (holder && t.position() != holder->Xform().position()) {
        Travel(dt);
        // Read again because the cell may have handed the piece on during Travel.
        holder = parentSlot.Get();
    }
    // A moving piece without a holder lands where it is, so it doesn't keep the gravity counter
    // raised.
    if ((!holder || t.position() == holder->Xform().position()) && move) Land();
}

namespace {

// The unit step towards the holder by the sign of each axis (-1, 0, 1 as 0,
// 1, 2): a diagonal is as fast as a straight move. Made by the same
// normalisation the step would do, so the floats are the same.
const std::array<std::array<engine::Vector3, 3>, 3> kFallDirections = [] {
    std::array<std::array<engine::Vector3, 3>, 3> dirs{};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            dirs[x][y] = engine::Vector3{(x - 1) * 10.f, (y - 1) * 10.f, 0}.Normalized();
    return dirs;
}();

int AxisSign(float from, float to) { return from < to ? 2 : from > to ? 0 : 1; }

}  // namespace

// One write of the position a frame, except on arrival, when the cell reads
// the piece on its own position before it hands the piece on.
void Chip::Travel(float dt) {
    engine::Transform& t = Xform();
    SlotForChip* holder = parentSlot.Get();
    engine::Vector3 target = holder->Xform().position();
    // A resting piece begins a counted fall only for a gap above 0.1. A smaller one is closed
    // below without the stretch, the counter or a landing.
    if (!move && (t.position() - target).Magnitude() > 0.1f) {
        BeginMove();
        velocity = 2;
        t.SetLocalScale(dropScale);
    }
    // Speed grows before it is used: from 2 with dt 0.02 it becomes 42, a step of 0.84. The limit
    // of 1000 gives steps of at most 20.
    velocity = std::min(velocity + acceleration * dt, velocityLimit);
    lastPosition = t.position();
    // An axis closer than one frame's travel snaps exactly onto the cell.
    engine::Vector3 pos = lastPosition;
    // Keeps the piece from overshooting. At speed 1000 and dt 0.02 the reach is 20: a gap of 15 in
    // x closes at once, while a gap of 50 in y remains and is then travelled straight.
    if (std::fabs(pos.x - target.x) < velocity * dt) pos.x = target.x;
    if (std::fabs(pos.y - target.y) < velocity * dt) pos.y = target.y;
    if (pos == target) {
        t.SetPosition(pos);
        // Arrived: the cell may hand the piece on at once, and then it goes
        // on from where it was, without a stop.
        if (Slot* cell = holder->slot.Get())
            if (SlotGravity* fall = cell->slotGravity.Get()) fall->GravityReaction();
        holder = parentSlot.Get();
        if (!holder) return;
        target = holder->Xform().position();
        if (pos == target) return;  // stays: no step to take
        // Handed on: the step starts from where the frame began.
        pos = lastPosition;
    }
    // A target to the right and below picks entry [2][0], about (0.707, -0.707). At speed 600 and
    // dt 0.02 each axis moves about 8.5, together 12.
    moveVector = kFallDirections[AxisSign(pos.x, target.x)][AxisSign(pos.y, target.y)] * velocity;
    t.SetPosition(pos + moveVector * dt);
}

void Chip::Land() {
    EndMove();
    transform().SetLocalScale(baseScale);
    // IsMatchable asks for a speed of exactly 0 while other pieces are still falling, so a landed
    // piece must not keep its last speed.
    velocity = 0;
    SetBoundEffect();
}

void Chip::SetBoundEffect() {
    // A landing while a bounce is still marked sets no second trigger, but the drop sound is asked
    // for either way.
    if (aniController && !isBouncePlaying && gameObject().activeInHierarchy()) {
        if (bounceTrigger_) aniController->SetTrigger("setBounce");
        engine::Scheduler::Start(waitBounceEnd(engine::Ref<Chip>(this)));
        isBouncePlaying = true;
    }
    SoundSFX::PlayCap(SFXIndex::BlockDrop);
}

engine::Routine Chip::waitBounceEnd(engine::Ref<Chip> self) {
    co_await engine::WaitSeconds(GameMain::BounceTweenTime);
    if (Chip* chip = self.Get()) chip->isBouncePlaying = false;
}

// True only if a bounce was marked as running. The mark is dropped at once, so the next landing
// can bounce again.
bool Chip::StopBounceEffect() {
    if (!aniController || !isBouncePlaying) return false;
    isBouncePlaying = false;
    engine::Scheduler::Start(waitBounceEnd(engine::Ref<Chip>(this)));
    return true;
}

bool Chip::IsMatchable() const {
    if (id < 0 || destroing || isCombineBomb || !canMove) return false;
    GameMain* gm = Controller();
    if (!gm) return false;
    // With nothing falling on the board, the checks of position and neighbours below aren't
    // needed.
    if (gm->gravity == 0) return true;
    SlotForChip* holder = parentSlot.Get();
    if (!holder || move || velocity != 0) return false;
    if (Xform().position() != holder->Xform().position()) return false;
    Slot* cell = holder->slot.Get();
    if (!cell) return true;
    // While pieces fall elsewhere, an empty straight neighbour with gravity and no shadow may
    // still be filled, so the piece waits before it can match.
    for (Side side : Utils::straightSides) {
        Slot* near = cell->Item(side);
        if (near && near->gravity && !near->GetShadow() && !near->GetChip()) return false;
    }
    return true;
}

int Chip::GetPotential(int powerId) {
    switch (powerId) {
        case 0: return 1;
        case 1: return 7;
        case 2: return 12;
        case 3: return 5;
        default: return 0;
    }
}

void Chip::SetMutekiTime(float sec) {
    // A new call starts the time over; it doesn't add to what was left.
    mutekiDurationTime = 0;
    isMuteki = true;
    mutekiSetTime = sec;
}

bool Chip::DestroyChip(int fromCrushId, Side crushDir, bool ignoreBlockCrush) {
    // A piece merging into a new special has been counted already.
    if (!destroyable || destroing || isCombineBomb) return false;
    Slot* cell = GetSlot();
    if (!cell) return false;
    StopBounceEffect();
    if (!ignoreBlockCrush) {
        BlockInterface* block = cell->block.Get();
        // A block already being destroyed no longer shields the piece, and the hit goes through to
        // it.
        if (block && !block->destroying) {
            block->BlockCrush(fromCrushId, -1);
            return false;
        }
    }
    switch (chipType) {
        case ChipType::BringDown:
            return false;
        case ChipType::RainbowBomb:
            CrushRainbow(fromCrushId);
            return true;
        case ChipType::CandyChip:
            CrushCandy(crushDir);
            return true;
        default:
            // Set before the goal token and the routine, so that another crush reaching the piece
            // meanwhile is refused at the top.
            destroing = true;
            CommonCrush(true);
            swapDirection = SwapDiagonalType::None;
            StartRoutine(DestroyChipFunction());
            SoundSFX::PlayCap(SFXIndex::BlockRemove);
            return true;
    }
}

void Chip::CrushRainbow(int fromCrushId) {
    // Cell and position are taken before HideChip, which clears the link to the holder and returns
    // the piece to its pool.
    engine::Ref<Slot> cell(GetSlot());
    engine::Vector3 pos = transform().position();
    HideChip(true);
    engine::GameObject* obj = PieceSpawn::Block(SpawnStringBlockType::RainbowChipMixEffect);
    auto* effect = obj ? obj->GetComponent<BombMixEffect>() : nullptr;
    if (!effect || !cell) {
        if (obj) PieceSpawn::DespawnBlock(obj);
        return;
    }
    cell->SetChip(effect);
    // Holds the effect piece where the old piece was instead of letting it fall to the cell.
    effect->canMove = false;
    effect->transform().SetPosition(pos);
    effect->targetId = fromCrushId;
    effect->StartMixEffect();
}

void Chip::CrushCandy(Side crushDir) {
    Slot* cell = GetSlot();
    auto* candy = cell ? dynamic_cast<CandyChip*>(cell->GetChip()) : nullptr;
    if (!candy) return;
    // Only the coordinates are kept across the candy's crush; the cell is then looked up again on
    // the board.
    int x = cell->x, y = cell->y;
    engine::Vector3 pos = transform().position();
    candy->CrushCandyChip();
    engine::GameObject* obj = PieceSpawn::Block(SpawnStringBlockType::SmallCandyMixEffect);
    auto* roll = obj ? obj->GetComponent<SmallCandyMixEffect>() : nullptr;
    BoardManager* board = Board();
    Slot* target = board ? board->GetSlot(x, y) : nullptr;
    if (!roll || !target) {
        if (obj) PieceSpawn::DespawnBlock(obj);
        return;
    }
    roll->transform().SetPosition(pos);
    engine::Vector3 local = roll->transform().localPosition();
    roll->transform().SetLocalPosition({local.x, local.y, local.z - 1});
    target->SetChip(roll);
    roll->Rolling(CandyRollSide(crushDir));
}

void Chip::DestroyChip(float delayTime, bool showScoreEffect) {
    engine::Scheduler::Start(DelayedDestroy(engine::Ref<Chip>(this), delayTime, showScoreEffect));
}

engine::Routine Chip::DelayedDestroy(engine::Ref<Chip> self, float delay, bool showScoreEffect) {
    co_await engine::WaitSeconds(delay);
    Chip* chip = self.Get();
    if (!chip) co_return;
    BoardManager* board = Board();
    // The score needs the piece's cell, so it is given before the crush, which may detach the
    // piece.
    if (showScoreEffect && board)
        if (Slot* cell = chip->GetSlot()) board->SetScore(cell->x, cell->y, ScoreType::ChipCrushByItemBlock, chip->id, 0);
    chip->DestroyChip(-1, Side::Null, false);
}

void Chip::HideChip(bool enableCollect) {
    if (destroing) return;
    destroing = true;
    CommonCrush(enableCollect);
    // The cell is emptied before the piece goes back to its pool, so the holder isn't left naming
    // a pooled piece.
    ParentRemove();
    DespawnSelf();
}

void Chip::CommonCrush(bool enableCollect) {
    if (!enableCollect || id < 0) return;
    if (GameMain* gm = Controller()) gm->DecreaseCollectCandy(transform().position(), id);
}

void Chip::ParentRemove() {
    SlotForChip* holder = parentSlot.Get();
    parentSlot.Reset();
    // Only a holder that still holds this piece is emptied: a stale link
    // must not take another cell's piece away.
    if (!holder || holder->chip.Get() != this) return;
    // Emptying goes through the cell when there is one, and straight to the holder only when it
    // has none.
    if (Slot* cell = holder->slot.Get())
        cell->SetChip(nullptr);
    else
        holder->Clear();
}

void Chip::CombineBomb(int toX, int toY) {
    BoardManager* board = Board();
    engine::Vector3 target = board ? board->GetSlotPosition(toX, toY) : transform().position();
    // Falls, matches and crushes all test this flag, so nothing else takes the piece during its
    // flight.
    isCombineBomb = true;
    // The goal is counted at the start of the flight, which is why CombineBombEnd hides the piece
    // with false: it would count twice otherwise.
    CommonCrush(true);
    engine::tween::Move(transform(), target, GameMain::BlockDropDelayTime);
    engine::Scheduler::Start(CombineBombEnd(engine::Ref<Chip>(this)));
}

engine::Routine Chip::CombineBombEnd(engine::Ref<Chip> self) {
    co_await engine::WaitSeconds(GameMain::BlockDropDelayTime);
    if (Chip* chip = self.Get()) {
        // Called apart from HideChip, which returns early for a piece already being destroyed; the
        // cell is freed in both cases.
        chip->ParentRemove();
        chip->HideChip(false);
    }
}

void Chip::Swap(Side side) {
    SlotForChip* holder = parentSlot.Get();
    if (!holder) return;
    Slot* near = holder->Item(side);
    if (near) pieces::RequestSwap(this, near->GetChip(), side);
}

void Chip::Flashing(int eventCount) { engine::Scheduler::Start(FlashingUntil(engine::Ref<Chip>(this), eventCount)); }

engine::Routine Chip::FlashingUntil(engine::Ref<Chip> self, int eventCount) {
    Chip* chip = self.Get();
    if (!chip || !chip->aniController) co_return;
    chip->aniController->SetBool("isHint", true);
    co_await engine::WaitWhile([eventCount] { return SameEvent(eventCount); });
    // The piece may have gone during the wait, so the handle is asked again.
    if (Chip* c = self.Get())
        if (c->aniController) c->aniController->SetBool("isHint", false);
}

void Chip::LookAtMe(int eventCount) { engine::Scheduler::Start(processLookAtMe(engine::Ref<Chip>(this), eventCount)); }

engine::Routine Chip::processLookAtMe(engine::Ref<Chip> self, int eventCount) {
    Chip* chip = self.Get();
    if (!chip) co_return;
    engine::Transform& t = chip->transform();
    const engine::Vector3 scale = t.localScale();
    const engine::Quaternion rotation = t.localRotation();
    auto seq = engine::tween::NewSequence();
    seq.Append(engine::tween::Scale(t, scale * 1.3f, 0.3f))
        .Append(engine::tween::LocalRotate(t, -15.f, 0.1f))
        .Append(engine::tween::LocalRotate(t, 15.f, 0.2f).SetLoops(8, engine::LoopType::Yoyo))
        .Append(engine::tween::LocalRotate(t, 0.f, 0.1f))
        .Append(engine::tween::Scale(t, scale, 0.3f));
    co_await engine::WaitWhile([eventCount] { return SameEvent(eventCount); });
    // The sequence can be stopped at any size and angle, so the values saved at the start are put
    // back.
    seq.Kill();
    if (Chip* c = self.Get()) {
        c->transform().SetLocalScale(scale);
        c->transform().SetLocalRotation(rotation);
    }
}

// A routine of the piece itself: it ends with the piece's use.
void Chip::CloseToYou(int eventCount, engine::Vector3 dir) { StartRoutine(processCloseToYou(eventCount, dir)); }

engine::Routine Chip::processCloseToYou(int eventCount, engine::Vector3 dir) {
    engine::Transform& t = transform();
    const engine::Vector3 scale = t.localScale();
    const engine::Quaternion rotation = t.localRotation();
    // A local point 14 units along dir: from (0, 0) with dir (1, 0) the piece swings to (14, 0).
    const engine::Vector3 target = t.localPosition() + dir * 14.f;
    if (GameMain* gm = Controller()) gm->isLockDrop = true;
    holdsLockDrop = true;
    auto seq = engine::tween::NewSequence();
    seq.Append(engine::tween::Scale(t, 1.3f, 0.3f))
        .Append(engine::tween::LocalMove(t, target, 0.5f).SetLoops(6, engine::LoopType::Yoyo))
        .Append(engine::tween::Scale(t, scale, 0.3f));
    co_await engine::WaitWhile([eventCount] { return SameEvent(eventCount); });
    // The position isn't put back here. Once falls are allowed again, RunFall brings the piece
    // home to its holder.
    seq.Kill();
    holdsLockDrop = false;
    if (GameMain* gm = Controller()) gm->isLockDrop = false;
    t.SetLocalScale(scale);
    t.SetLocalRotation(rotation);
}

void Chip::OnClick() {
    if (!aniController || isPlayingClickAnimation) return;
    if (pieces::IsPopupOpen()) return;
    aniController->SetTrigger("setClick");
    isPlayingClickAnimation = true;
    if (GameMain* gm = Controller()) {
        gm->EventCounter();
        gm->shuffleOrder += 1;
    }
    // Ends the guard set above after half a second; without it the piece would take no further tap
    // until its next spawn.
    Invoke(std::string(EndOfClickAnimationMethodName), 0.5f);
    SoundSFX::Play(SFXIndex::ClickBlock);
}

void Chip::ShowCreateEffect() {
    transform().SetLocalScale(baseScale);
    Utils::DisableAllSpriteRenderer(&gameObject());
}

engine::Routine Chip::DestroyChipFunction() { co_return; }

void Chip::PlayCreateEffect(engine::GameObject* make, float beforeMove, float afterMove, bool showOnlyWhenAlive) {
    // Named with its class so that the base version runs: an override that calls PlayCreateEffect
    // would otherwise call itself without end.
    Chip::ShowCreateEffect();
    ReleaseMakeObject();
    if (make) {
        Utils::EnableAllSpriteRenderer(make);
        engine::Transform& t = make->transform();
        t.SetPosition(transform().position());
        t.SetParent(&transform());
        t.SetLocalScale({1, 1, 1});
        makeObject = make;
    }
    canMove = false;
    StartRoutine(CreateEffectRoutine(beforeMove, afterMove, showOnlyWhenAlive));
}

engine::Routine Chip::CreateEffectRoutine(float beforeMove, float afterMove, bool showOnlyWhenAlive) {
    // With beforeMove 0.2 and afterMove 0.5 the piece may fall from 0.2 s on, still hidden under
    // the make object, and shows itself at 0.7 s.
    if (beforeMove > 0) co_await engine::WaitSeconds(beforeMove);
    canMove = true;
    co_await engine::WaitSeconds(afterMove);
    ReleaseMakeObject();
    if (!showOnlyWhenAlive || !destroing) Utils::EnableAllSpriteRenderer(&gameObject());
}

engine::Routine Chip::StopIdleAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (aniController) aniController->SetTrigger(AnimationController::IdleStopAnimationName);
}

void Chip::ReleaseMakeObject() {
    engine::GameObject* make = makeObject.Get();
    // Cleared first, so a second release finds nothing and the object isn't returned twice.
    makeObject.Reset();
    if (!make) return;
    // Moved under the pool's own group first, so the returned object doesn't stay a child of this
    // piece.
    if (engine::Pool* pool = world().pools().Find(GamePools::kBlocks)) make->transform().SetParent(pool->group());
    PieceSpawn::DespawnBlock(make);
}

void Chip::DespawnSelf() { PieceSpawn::DespawnBlock(&gameObject()); }

}  // namespace game
