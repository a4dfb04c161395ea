#pragma once
// A carbonated drink of one colour with one to three levels, standing on a
// cell in place of a piece. Only a crush of its own colour (as the first or
// the second colour of the crush) takes a level, at most one per board
// event; the two-rainbow wave takes one whatever the colour. The last level
// counts the drink goal.
#include <array>
#include <string>

#include "engine/SpriteRenderer.h"
#include "pieces/BlockInterface.h"

namespace game {

class SpriteDrink : public BlockInterface {
public:
    int DrinkID = 1;  // colour id 0..5
    int Level = 3;    // levels left, 1..3
    // The level sprite: a renderer of this same object.
    engine::SpriteRenderer* spriteRenderer = nullptr;
    // By level: index level - 1.
    std::array<std::string, 3> levelSprites{};
    int eventCountBorn = 0;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    // `level` is the level index (levels - 1), as the kind numbers it.
    void Initialize(int id, int level);
    void BlockCrush(int fromCrushId, int subId) override;
    // One level off, whatever the crush's colour.
    void CrushByForce() { CrushSpriteDrink(); }
    void CrushSpriteDrink();

protected:
    void OnStart() override;

private:
    void ShowLevel();
};

}  // namespace game
