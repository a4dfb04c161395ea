#pragma once
// A crow standing on a cell in place of a piece. In the board's turn it hops
// once: it trades cells with the piece of a random straight neighbour that
// has no obstacle, the piece sliding into the crow's old cell. One hit (one
// per board event) removes it; it counts toward the crow goal, flying to the
// goal icon while that goal is open and off the board otherwise.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "foundation/Side.h"
#include "foundation/SpawnStringGamePlayingType.h"
#include "level/CollectBlockType.h"
#include "pieces/BlockInterface.h"

namespace game {

class Chip;

class Crow : public BlockInterface {
public:
    // The removal's hit effect, and its fly-off when no crow goal is open.
    static constexpr float kRemoveEffectTime = 0.583f;
    static constexpr float kFlyOffDistance = 68;
    // A crow's move effect sets off this much after the hop starts.
    static constexpr float kMoveEffectDelay = 0.0833f;

    // Facing: the last left or right side it hopped or attacked to.
    Side dir = Side::Null;
    int eventCountBorn = 0;  // board event of its creation or last hit
    // The body, hidden while a move, attack or removal effect stands in for it.
    engine::Ref<engine::GameObject> ObjHide;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return false; }
    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;

    // The removal: hit effect, goal flight or fly-off, then the cell is freed.
    virtual engine::Routine RemoveCrow();
    // The crow's part of the board's turn.
    virtual engine::Routine DoMoveCrow();

    // Starts this crow's turn routine and returns at once.
    void MoveCrow();

    // The piece the current hop carries, if any.
    Chip* CarriedChip() const;

protected:
    struct HopLook {
        float bodyScale;                  // facing left; mirrored for right
        SpawnStringGamePlayingType effect;
        float effectDelay;                // the effect sets off this late, and arrives with the piece
        bool skipAttackTargets;           // a piece a magical crow is about to eat is not taken
    };
    struct RemoveLook {
        CollectBlockType goal;
        SpawnStringGamePlayingType hitEffect;
        SpawnStringGamePlayingType removeEffect;
    };

    // One hop, if a neighbour qualifies: the crow and the piece cross over
    // CrowMovingTime, then the two cells trade contents.
    engine::Routine Hop(HopLook look);
    engine::Routine Remove(RemoveLook look);

    // Updates the facing for a horizontal side and turns the body to it.
    void Face(Side side, float bodyScale);
    void ShowBody(bool on);
    // The effect spawned at `at` from "GamePlaying", back in its pool after
    // `lifetime` seconds; the facing one is mirrored when the crow faces right.
    static engine::GameObject* SpawnEffect(SpawnStringGamePlayingType kind, engine::Vector3 at, float lifetime);
    engine::GameObject* SpawnFacingEffect(SpawnStringGamePlayingType kind, engine::Vector3 at, float lifetime);

    void OnDestroy() override;

private:
    // A hop cut short gives its piece back: unlocked, at its own cell.
    void ReleaseCarried();
    void TradeCells(Slot* from, Slot* to);

    engine::RoutineHandle moveRoutine;
    engine::Ref<Chip> carried;
    engine::Tween carryTween;
    engine::Ref<engine::GameObject> moveEffect;
};

// The crow and magical crow templates and every effect they spawn; returns
// the names of the board's obstacle templates among them.
std::vector<std::string> RegisterCrowTemplates();

}  // namespace game
