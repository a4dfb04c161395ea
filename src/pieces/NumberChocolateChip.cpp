#include "pieces/NumberChocolateChip.h"

#include <string>

#include "board/BoardChanges.h"
#include "engine/Log.h"
#include "foundation/Utils.h"
#include "pieces/PieceServices.h"

namespace game {

using pieces::Controller;

void NumberChocolateChip::OnCreate() {
    Chip::OnCreate();
    chipType = ChipType::NumberChocolate;
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    Utils::EnableAllSpriteRenderer(&gameObject());
}

void NumberChocolateChip::Initialize(int colour, int order) {
    // Both come from level data: a colour outside 0..5 or a number outside
    // 1..9 would index past the 54 sprites.
    if (colour < 0 || colour > 5 || order < 1 || order > 9) {
        engine::Log::Error("FennickGame NumberChocolateChip Initialize: colour " + std::to_string(colour) +
                           " or number " + std::to_string(order) + " is out of range");
        return;
    }
    id = colorID = colour;
    BoardChanges::Note();
    inOrder = order;
    if (spriteRenderer) spriteRenderer->sprite = activeBlockSprites[static_cast<size_t>(colour * 9 + order - 1)];
}

engine::Routine NumberChocolateChip::DestroyChipFunction() {
    canMove = false;
    SetIsMatching(true);
    co_await engine::WaitSeconds(0.1f);
    if (GameMain* gm = Controller()) {
        gm->ActiveNumberChocolate(inOrder + 1);
        gm->DecreaseCollect(CollectBlockType::NumberChocolate, true);
    }
    canMove = true;
    ParentRemove();
    // The flag is cleared before the piece goes back to its pool, so the
    // counter is lowered here once and not again by the pool return.
    SetIsMatching(false);
    DespawnSelf();
}

}  // namespace game
