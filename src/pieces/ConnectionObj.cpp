/*
 * Takes the object from holding its cell to flying to its goal. Rescue runs once, guarded by
 * destroying, and hands the object to the controller before freeing the cell.
 */
#include "pieces/ConnectionObj.h"

#include "board/SlotGravity.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "pieces/PieceServices.h"

namespace game {

void ConnectionObj::Initialize() {
    HoldCell();
    if (Slot* cell = slot.Get()) cell->RockCandyRemove();
}

void ConnectionObj::Rescue() {
    if (destroying) return;
    destroying = true;
    // Drawn above the board while it flies.
    for (engine::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->sortingLayerName = "GameEffect";
    // Without a controller there is no goal to fly to, so the object is destroyed instead.
    if (GameMain* gm = pieces::Controller())
        gm->ThrowCollectItem(&gameObject(), CollectBlockType::MarzipathConnect, 0.1f, nullptr);
    else
        world().Destroy(&gameObject());
    Crush();
    if (Slot* cell = slot.Get()) {
        cell->gravity = true;
        // A block that has since taken the cell is left in place.
        if (cell->GetBlock() == this) cell->SetBlock(nullptr);
    }
    SlotGravity::Reshading();
}

}  // namespace game
