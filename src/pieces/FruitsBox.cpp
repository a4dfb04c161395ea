/*
 * Puts a fruits box on its cell and takes it off again, redoing the gravity shading both times.
 */
#include "pieces/FruitsBox.h"

#include "board/SlotGravity.h"
#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "pieces/PieceServices.h"

namespace game {

void FruitsBox::Initialize() {
    HoldCell();
    SlotGravity::Reshading();
}

void FruitsBox::RemoveBlock() {
    // The effect is optional; the box is removed without it.
    if (engine::Templates::Has(kCrushTemplate))
        if (engine::GameObject* effect = engine::Templates::Instantiate(world(), kCrushTemplate)) {
            effect->transform().SetPosition(transform().position());
            world().Destroy(effect, kCrushEffectTime);
        }
    if (Slot* cell = slot.Get()) {
        cell->gravity = true;
        // A box back in its pool must not stay linked to the cell.
        if (cell->GetBlock() == this) cell->SetBlock(nullptr);
    }
    // Must follow the changes to the cell, so that the shading is computed with the box gone.
    SlotGravity::Reshading();
    engine::Pool* pool = world().pools().Find(GamePools::kBlocks);
    // A box that did not come from this pool is destroyed instead.
    if (pool && pool->IsSpawned(&gameObject()))
        pool->Despawn(&gameObject());
    else
        world().Destroy(&gameObject());
}

}  // namespace game
