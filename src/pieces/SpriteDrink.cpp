/*
 * Keeps a drink's level, block kind and sprite in step as hits take levels off, and takes the
 * drink from its cell with the last one. Coloured crushes pass the per-event check first, while
 * CrushByForce goes straight to CrushSpriteDrink.
 */
#include "pieces/SpriteDrink.h"

#include "engine/GameObject.h"
#include "pieces/PieceServices.h"

namespace game {

void SpriteDrink::Initialize() {
    HoldCell();
    eventCountBorn = CurrentEventCount();
}

void SpriteDrink::Initialize(int id, int level) {
    Initialize();
    DrinkID = id;
    Level = level + 1;
    // Kinds run three to a colour: id 2 with level index 1 gives offset 3 * 2 + 1 = 7 and Level 2;
    // the next hit leads to offset 6.
    blockType = ToBlockType(ToInt(IBlockType::SpriteDrink_1_HP1) + 3 * id + level);
    ShowLevel();
}

void SpriteDrink::OnStart() {
    BlockInterface::OnStart();
    ShowLevel();
}

void SpriteDrink::ShowLevel() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!spriteRenderer || Level < 1 || Level > static_cast<int>(levelSprites.size())) return;
    const std::string& sprite = levelSprites[static_cast<size_t>(Level - 1)];
    if (!sprite.empty()) spriteRenderer->sprite = sprite;
}

void SpriteDrink::BlockCrush(int fromCrushId, int subId) {
    // A crush of another colour still uses up this event's hit.
    if (!TakeHitThisEvent(eventCountBorn)) return;
    if (DrinkID == fromCrushId || DrinkID == subId) CrushSpriteDrink();
}

void SpriteDrink::CrushSpriteDrink() {
    if (destroying) return;
    --Level;
    if (Level > 0) {
        ShowLevel();
        blockType = ToBlockType(ToInt(IBlockType::SpriteDrink_1_HP1) + 3 * DrinkID + Level - 1);
        return;
    }
    GameMain* gm = pieces::Controller();
    if (gm) gm->DecreaseCollect(CollectBlockType::CarbonatedDrink, true);
    // The coordinates are read while the drink still stands on its cell.
    Slot* cell = slot.Get();
    const int x = cell ? cell->x : -1, y = cell ? cell->y : -1;
    RemoveFromCell();
    if (gm && cell) gm->CheckRescueGingerMan(x, y);
}

}  // namespace game
