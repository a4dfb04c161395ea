#pragma once
// A numbered chocolate block standing on a cell in place of a piece, with
// its colour and order number. No hit reaches it; when the count of the
// number chocolates comes to its number it turns into the number chocolate
// piece of its colour, which stays in its cell.
#include <array>
#include <string>

#include "engine/SpriteRenderer.h"
#include "pieces/BlockInterface.h"

namespace game {

class NumberChocolateBlock : public BlockInterface {
public:
    int colorID = 4;
    int inOrder = 0;  // 1..9
    // The number sprite: a renderer of this same object.
    engine::SpriteRenderer* spriteRenderer = nullptr;
    // By number: index order - 1.
    std::array<std::string, 9> deactiveBlockSprites{};

    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override { HoldCell(); }
    void Initialize(int id, int order);
    // Turns the block into its piece when order is its own number.
    void ActiveNumberChocolate(int order);

protected:
    void OnStart() override;

private:
    void ShowNumber();
};

}  // namespace game
