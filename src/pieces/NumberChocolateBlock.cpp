/*
 * Sets up a numbered block's kind and sprite, then replaces it with a piece when the called order
 * matches its own. The new piece takes the block's position, colour and order, and goes into the
 * cell before the block leaves it.
 */
#include "pieces/NumberChocolateBlock.h"

#include "engine/GameObject.h"
#include "foundation/SpawnStringBlockType.h"
#include "pieces/NumberChocolateChip.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"

namespace game {

void NumberChocolateBlock::Initialize(int id, int order) {
    Initialize();
    colorID = id;
    inOrder = order;
    // The kinds follow each other from NumberChocolate_1, so id 2 gives the kind two values above
    // it.
    blockType = ToBlockType(ToInt(IBlockType::NumberChocolate_1) + id);
    ShowNumber();
}

void NumberChocolateBlock::OnStart() {
    BlockInterface::OnStart();
    ShowNumber();
}

void NumberChocolateBlock::ShowNumber() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    // Order 9 reads index 8, the last of nine; 0 or 10 returns here and keeps the sprite already
    // set.
    if (!spriteRenderer || inOrder < 1 || inOrder > static_cast<int>(deactiveBlockSprites.size())) return;
    const std::string& sprite = deactiveBlockSprites[static_cast<size_t>(inOrder - 1)];
    if (!sprite.empty()) spriteRenderer->sprite = sprite;
}

void NumberChocolateBlock::ActiveNumberChocolate(int order) {
    if (order != inOrder || destroying) return;
    Slot* cell = slot.Get();
    if (!cell) return;
    if (engine::GameObject* obj = PieceSpawn::Block(SpawnStringBlockType::NumberChocolate)) {
        obj->transform().SetPosition(transform().position());
        obj->SetName("NumberChocolate_" + std::to_string(cell->x) + "x" + std::to_string(cell->y));
        if (auto* chip = obj->GetComponent<NumberChocolateChip>()) {
            chip->Initialize(colorID, order);
            // The removal below clears only the cell's obstacle: the piece stays.
            cell->SetChip(chip);
        } else {
            PieceSpawn::DespawnBlock(obj);
        }
    }
    RemoveFromCell();
}

}  // namespace game
