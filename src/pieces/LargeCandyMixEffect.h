#pragma once
// The large candy: two candies swapped into each other, or a rolling candy
// that ran into another. It crushes the 3 by 3 block around its cell, then
// rolls on as a band three cells wide, crushing the leading edge of the band
// at every step, and crushes the 3 by 3 block where it stops (unless it
// started on the outermost row or column in its direction). It counts once
// in GameMain::rolling from Rolling until its end; its paused cells are its
// own.
#include <array>
#include <vector>

#include "foundation/Side.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sound.h"
#include "pieces/BombMixEffect.h"

namespace game {

class Slot;

class LargeCandyMixEffect : public BombMixEffect {
public:
    struct Offset {
        int dx, dy;
    };
    // The band's leading edge by side; the trailing edge is the opposite side's.
    static constexpr std::array<Offset, 3> Top{{{-1, 1}, {0, 1}, {1, 1}}};
    static constexpr std::array<Offset, 3> Bottom{{{-1, -1}, {0, -1}, {1, -1}}};
    static constexpr std::array<Offset, 3> Right{{{1, 1}, {1, 0}, {1, -1}}};
    static constexpr std::array<Offset, 3> Left{{{-1, 1}, {-1, 0}, {-1, -1}}};

    // The two cells of the merge; their falls resume when the large candy starts.
    engine::Ref<Slot> holdingSlotA;
    engine::Ref<Slot> holdingSlotB;
    bool IsPaintedJelly = false;
    std::vector<engine::Ref<Slot>> listTrampledSlotGravity;
    engine::Ref<engine::GameObject> objRollingCandy;
    float RollingMoveDelay = 0.2f;
    engine::SoundHandle rollingSound;
    int size = 3;
    int startSlotX = 0;
    int startSlotY = 0;

    void Rolling(Side sideDirection, engine::Ref<Slot> holdingA, engine::Ref<Slot> holdingB);

    // Where the band's centre stops rolling from (x, y): the band stays on
    // the board; (x, y) itself for a side that is not straight.
    static void RollTarget(Side side, int width, int height, int& x, int& y);

protected:
    void OnSpawn() override;
    void OnDespawn() override;

private:
    engine::Routine preRollingProcess(Side side);
    engine::Routine RollingProcess(Side side);
    // Crushes the existing cells of the 3 by 3 block around (cx, cy).
    void CrushBlock(int cx, int cy, bool listAndPause);
    void CrushCell(int x, int y);
    // Painted jelly in the 3 by 3 block sets the jelly flag (jelly levels).
    void NoteJellyAround(int cx, int cy);
    void List(Slot* cell);
    void Unlist(Slot* cell);
    void FinishCount();
};

}  // namespace game
