#pragma once
// Base of every board piece: kind and colour, the holder cell, the travel to
// the holder (fall and landing bounce), invulnerability after a special is
// made, the match test, the crush entry (DestroyChip), removal without
// explosion (HideChip), merging into a new special (CombineBomb), the hints
// and the tap feedback. A piece never changes cell by itself: the board
// hands it from holder to holder and the piece travels there in its own
// per-frame step.
//
// Busy counters of the level controller: a piece counts in `gravity` while
// `move` is set (from its spawn or the start of a fall until it lands or goes
// back to its pool) and in `matching` while its matching flag is set.
#include <array>
#include <string_view>

#include "foundation/Side.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "level/ChipType.h"
#include "pieces/AnimationObject.h"
#include "pieces/SwapDiagonalType.h"

namespace game {

class SlotForChip;
class Slot;
class MagicalCrow;
class GameMain;

class Chip : public AnimationObject {
public:
    static constexpr float velocityLimit = 1000;
    // Tint of the teleport bolt by colour id.
    static const std::array<engine::Color, 6> colors;
    static constexpr engine::Vector3 dropScale{1.05f, 1.2f, 1};
    static constexpr engine::Vector3 baseScale{1.1f, 1.1f, 1};
    static constexpr std::string_view EndOfClickAnimationMethodName = "EndOfClickAnimation";

    float acceleration = 2000;
    // The animator of this same object (see AnimationObject::animator).
    engine::Animator* aniController = nullptr;
    bool canMove = true;
    ChipType chipType = ChipType::None;
    bool destroing = false;
    bool destroyable = true;
    int id = -1;
    engine::Vector3 impulse{};
    engine::Vector3 impulsParent{0, 0, -1};
    bool isBouncePlaying = false;
    bool isCandyMix = false;
    bool isCombineBomb = false;
    bool isLockOnCrowMove = false;
    bool isMuteki = false;
    bool isPlayingClickAnimation = false;
    engine::Vector3 lastPosition{};
    bool move = false;
    int movementID = 0;
    engine::Vector3 moveVector{};
    float mutekiDurationTime = 0;
    float mutekiSetTime = 0;
    engine::Ref<SlotForChip> parentSlot;
    int powerId = 0;
    SwapDiagonalType swapDirection = SwapDiagonalType::None;
    engine::Ref<MagicalCrow> targetAttakMagicCrow;
    float velocity = 0;
    engine::Vector3 zVector{};

    bool IsMatching() const { return isMatching; }
    // True raises the controller's matching counter, false lowers it (never
    // below 0); the flag is stored either way.
    void SetIsMatching(bool value);
    bool IsMuteki() const { return isMuteki; }

    // The holder's cell, or null when the piece is detached.
    Slot* GetSlot() const;

    // The crush of this piece: an obstacle on the cell takes the hit first
    // unless ignoreBlockCrush; then the kind's own destruction plays. True
    // when the piece went off (its destruction or its combination effect
    // started); false when it refused the crush (not destroyable, already
    // going, merging, detached, a bring-down object) or the obstacle took
    // the hit in its place.
    bool DestroyChip(int fromCrushId, Side crushDir, bool ignoreBlockCrush);
    // The same after delayTime seconds, scoring the cell first when asked.
    void DestroyChip(float delayTime, bool showScoreEffect);
    // Back to the pool at once, without an effect.
    void HideChip(bool enableCollect);
    // Sends a colour-goal token for the piece when enableCollect and it has a colour.
    void CommonCrush(bool enableCollect);
    void ParentRemove();
    // Flies into the special piece being made at (toX, toY) and is removed.
    void CombineBomb(int toX, int toY);
    // Hands this piece and the neighbour's to the board animator's swap.
    void Swap(Side side);
    bool IsMatchable() const;
    int GetPotential() const { return GetPotential(powerId); }
    static int GetPotential(int powerId);
    void SetMutekiTime(float sec);

    // Hints; each stops at the next board event after the given count.
    void Flashing(int eventCount);
    void LookAtMe(int eventCount);
    void CloseToYou(int eventCount, engine::Vector3 dir);
    void EndOfClickAnimation() { isPlayingClickAnimation = false; }
    bool StopBounceEffect();

    virtual void ShowCreateEffect();
    // The tap feedback.
    virtual void OnClick();
    // The routine that plays the destruction of this kind; the base ends at once.
    virtual engine::Routine DestroyChipFunction();

    // The travel step: knock-back, fall towards the holder and landing.
    void RunDrop();

    // Tests: a piece at rest runs its full step and must change nothing;
    // differences are logged and counted.
    static inline bool checkRest = false;
    static inline int restMismatches = 0;
    // Whether the piece's next frame would skip its step (see restHolder_).
    bool AtRest() const { return restHolder_ && StillAtRest(); }
    // This object's transform, kept from the creation step: the per-frame
    // steps read it often.
    engine::Transform& Xform() const { return xform_ ? *xform_ : transform(); }

protected:
    void OnCreate() override;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnDestroy() override;
    void OnUpdate() override;

    // Starts one fall of the counted kind (raises the gravity counter).
    void BeginMove();
    // Ends the counted move (lowers the gravity counter).
    void EndMove();
    void SetBoundEffect();
    // Returns this piece to the blocks pool when it is still spawned there.
    void DespawnSelf();

    // The creation effect of a special piece: the base look, then the make
    // object over the hidden piece; the piece may move again `beforeMove`
    // seconds in and shows itself when the effect ends `afterMove` later
    // (when showOnlyWhenAlive, only if it is not being destroyed by then).
    void PlayCreateEffect(engine::GameObject* make, float beforeMove, float afterMove, bool showOnlyWhenAlive);

    // Ends an idle move of the animator after `seconds` (a routine of the piece).
    engine::Routine StopIdleAfter(float seconds);

    // The creation effect's make object while it rides on the piece.
    engine::Ref<engine::GameObject> makeObject;

private:
    void RunImpulse(float dt);
    void RunFall(const GameMain& gm, float dt);
    void Travel(float dt);
    void Land();
    void UpdateMuteki(float dt);
    void CrushCandy(Side crushDir);
    void CrushRainbow(int fromCrushId);
    engine::Routine CreateEffectRoutine(float beforeMove, float afterMove, bool showOnlyWhenAlive);
    void ReleaseMakeObject();
    engine::Routine processCloseToYou(int eventCount, engine::Vector3 dir);

    // On the second scheduler: they outlive a use of the piece, so they hold
    // it by handle and stop when it is gone.
    static engine::Routine waitBounceEnd(engine::Ref<Chip> self);
    static engine::Routine DelayedDestroy(engine::Ref<Chip> self, float delay, bool showScoreEffect);
    static engine::Routine CombineBombEnd(engine::Ref<Chip> self);
    static engine::Routine FlashingUntil(engine::Ref<Chip> self, int eventCount);
    static engine::Routine processLookAtMe(engine::Ref<Chip> self, int eventCount);

    // At rest on this holder: not travelling, not invulnerable, no push,
    // sitting on the holder's position. The per-frame step then changes
    // nothing, whatever the level's flags say, until one of these moves;
    // the holder and both positions are looked at each frame, `move` and
    // `isMuteki` are only set here, and they end the rest where they are set.
    SlotForChip* restHolder_ = nullptr;
    const engine::Transform* restAt_ = nullptr;  // the holder's transform
    // Tells the holder named by parentSlot that what it reads may have changed.
    void NoteHolderChange();
    void NoteRest();
    bool StillAtRest() const;
    void CheckRest();
    // The step of a piece not at rest, or of any piece in check mode.
    [[gnu::noinline]] void Step();

    bool isMatching = false;
    bool bounceTrigger_ = true;  // whether a landing sets the animator's bounce
    engine::Transform* xform_ = nullptr;
    // The close-to-you hint holds the board's falls; a piece leaving while
    // it runs gives them back.
    bool holdsLockDrop = false;
};

}  // namespace game
