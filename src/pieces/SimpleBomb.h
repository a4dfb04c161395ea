#pragma once
// The bomb: its blast crushes thirteen cells around it (two along each
// straight arm and the four diagonal neighbours).
#include "pieces/Chip.h"

namespace game {

class SimpleBomb : public Chip {
public:
    // Jelly carried along the current arm of the blast.
    bool isPaintJelly = false;
    // The bomb's own cell had painted jelly when it went off.
    bool isPaintJellyRoot = false;

    // The side a crush at offset (dx, dy) reaches its cell from: the dominant
    // axis of the offset, either axis at random on a diagonal, Null at the centre.
    static Side FindRollingDirection(int dx, int dy);

    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
    void ShowCreateEffect() override;
    engine::Routine DestroyChipFunction() override;

protected:
    void OnCreate() override;

private:
    void CrushOffset(int sx, int sy, int dx, int dy);
};

}  // namespace game
