#pragma once
// The rainbow combinations.
//
// RainbowChipMixEffect (a rainbow with a plain piece, and every crushed
// rainbow) throws a spark at every piece of one colour and crushes each as
// its spark lands. RainbowBombMixEffect (a rainbow with a bomb, a line bomb
// or a candy) turns every plain piece of one colour into that kind of
// special and then sets off all of that kind, those already on the board
// first. RainbowRainbowMixEffect crushes the board in discs growing from its
// cell, one ring per 0.1 s; the candy pack's king candy uses the same wave.
// All of them hold the board's drop lock while they play.
#include <vector>

#include "engine/Object.h"
#include "level/Powerup.h"
#include "pieces/BombMixEffect.h"

namespace game {

class RainbowChipMixEffect : public BombMixEffect {
public:
    // The pieces a rainbow acts on: with colourId >= 0 those of that colour,
    // else those of the most common colour (ties to the lower id), none when
    // no piece has a colour. Only pieces at rest in a crushable cell, never
    // a combination effect nor the piece of `own`; plainOnly keeps plain
    // pieces only. Shuffled.
    static std::vector<engine::Ref<Chip>> ChooseTargets(int colourId, bool plainOnly, const Slot* own);
    // Flight time and peak scale of a spark thrown `cells` far.
    static float SparkTime(float cells);
    static float SparkScale(float cells);

    void StartMixEffect() override;

private:
    engine::Routine MixEffect();
};

class RainbowBombMixEffect : public BombMixEffect {
public:
    // The kind of special the combination makes (set by its template).
    Powerup targetBomb = Powerup::SimpleBomb;

    void StartMixEffect() override;

private:
    engine::Routine MixEffect();
};

// The wave's centre is the effect's cell (sx, sy).
class RainbowRainbowMixEffect : public BombMixEffect {
public:
    void StartMixEffect() override;
    // The candy pack's explosion: the disc wave after a short camera shake.
    engine::Routine BoosterKingCandyEffect();
    // An obstacle's answer to the king candy's wave.
    void ProcessWorkingBlock(Slot* cell);

private:
    engine::Routine MixEffect();
    engine::Routine DiscWave(bool kingCandy);
};

}  // namespace game
