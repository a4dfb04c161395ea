// The piece factories: each spawns a pooled piece, names it and puts it into
// a cell, and AddPowerup replaces a cell's piece by a special.
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "foundation/SpawnStringBlockType.h"
#include "level/MapBoardData.h"
#include "pieces/BringDownChip.h"
#include "pieces/CandyChip.h"
#include "pieces/Chip.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SimpleChip.h"
#include "play/GameMain.h"

namespace game {
namespace {

using Kind = SpawnStringBlockType;

// The colour factories test their id, have PieceSpawn deliver an object and pass it to SpawnChip,
// which positions it, names it and stores it in the cell; specials then go through FinishSpecial.
// A null passes along this chain, so a failed spawn ends as a null result. MakePowerup maps a kind
// to one of these factories, and MakesPiece tells beforehand whether the kind and colour can give
// a piece. AddPowerup asks it before removing the old piece, so that a refused request leaves the
// cell unchanged.
std::string ColourName(const char* prefix, int id) { return prefix + std::string(BoardManager::chipTypes[id]); }

}  // namespace

// Takes over a freshly spawned object: it becomes the cell's piece, or goes back to its pool when
// it has no Chip component. An empty name leaves the object's name as it is.
Chip* BoardManager::SpawnChip(engine::GameObject* obj, int x, int y, engine::Vector3 position,
                              const std::string& name) {
    if (!obj) return nullptr;
    Chip* chip = obj->GetComponent<Chip>();
    if (!chip) {
        engine::Log::Error("FennickGame BoardManager: the spawned \"" + obj->name() + "\" is not a piece");
        PieceSpawn::DespawnBlock(obj);
        return nullptr;
    }
    obj->transform().SetPosition(position);
    if (!name.empty()) obj->SetName(name);
    // Without a cell the piece stays unplaced; callers pass only cells.
    if (Slot* slot = GetSlot(x, y)) slot->SetChip(chip);
    return chip;
}

// A special from a combination also gets defaultMutekiTime; CrushPieceOfSlot passes over a piece
// while its isMuteki is set.
Chip* BoardManager::FinishSpecial(Chip* chip, bool isCombination) {
    if (!chip) return nullptr;
    chip->ShowCreateEffect();
    if (isCombination) chip->SetMutekiTime(defaultMutekiTime);
    return chip;
}

Chip* BoardManager::GetNewSimpleChip(int x, int y, engine::Vector3 position, int id) {
    // As used here, IsInvalidChipID returns true for an id that can be used. The test must come
    // before ColourName, which indexes chipTypes with the id unchecked.
    if (!IsInvalidChipID(id)) return nullptr;
    return SpawnChip(PieceSpawn::BlockOfColour(Kind::SimpleBlockRed, id), x, y, position, ColourName("Chip_", id));
}

Chip* BoardManager::GetNewSimpleChip(int x, int y, engine::Vector3 position) {
    // Without board data the colour falls back to id 0.
    return GetNewSimpleChip(x, y, position, boardData ? boardData->GetRandomChip() : 0);
}

Chip* BoardManager::GetNewBomb(int x, int y, engine::Vector3 position, int id, bool isCombination) {
    if (!IsInvalidChipID(id)) return nullptr;
    return FinishSpecial(
        SpawnChip(PieceSpawn::BlockOfColour(Kind::BombRed, id), x, y, position, ColourName("Bomb_", id)),
        isCombination);
}

Chip* BoardManager::GetNewColorHBomb(int x, int y, engine::Vector3 position, int id, bool isCombination) {
    if (!IsInvalidChipID(id)) return nullptr;
    return FinishSpecial(
        SpawnChip(PieceSpawn::BlockOfColour(Kind::HBombRed, id), x, y, position, ColourName("ColorHBomb", id)),
        isCombination);
}

Chip* BoardManager::GetNewColorVBomb(int x, int y, engine::Vector3 position, int id, bool isCombination) {
    if (!IsInvalidChipID(id)) return nullptr;
    return FinishSpecial(
        SpawnChip(PieceSpawn::BlockOfColour(Kind::VBombRed, id), x, y, position, ColourName("ColorVBomb", id)),
        isCombination);
}

Chip* BoardManager::GetNewRainbowBomb(int x, int y, engine::Vector3 position, bool isCombination) {
    // The rainbow bomb is spawned without a colour, so there is no id to test first.
    return FinishSpecial(SpawnChip(PieceSpawn::Block(Kind::RainbowBomb), x, y, position, "RainbowBomb"), isCombination);
}

CandyChip* BoardManager::GetNewCandyChip(int x, int y, engine::Vector3 position, bool isCombination) {
    engine::GameObject* obj = PieceSpawn::Block(Kind::SmallCandy);
    Slot* slot = GetSlot(x, y);
    if (obj && slot) obj->transform().SetParent(&slot->transform(), true);
    Chip* chip = FinishSpecial(SpawnChip(obj, x, y, position, {}), isCombination);
    // The result is null when the spawned piece is of another class, although that piece is by
    // then already in the cell.
    return dynamic_cast<CandyChip*>(chip);
}

Chip* BoardManager::GetNewPlusMoveChip(int x, int y, engine::Vector3 position, int id) {
    if (!IsInvalidChipID(id)) return nullptr;
    return FinishSpecial(
        SpawnChip(PieceSpawn::BlockOfColour(Kind::PlusMoveChipRed, id), x, y, position, ColourName("PMChip_", id)),
        false);
}

Chip* BoardManager::GetBringDownChip(int x, int y, engine::Vector3 position) {
    // One number picks both the pooled object and the spriteType, so the two must list their kinds
    // in the same order.
    const int kind = boardData ? boardData->GetRandomBringDown() : 0;
    Chip* chip =
        SpawnChip(PieceSpawn::BlockOfColour(Kind::BringDownObjectHat, kind), x, y, position, "BringDownObject");
    if (auto* object = dynamic_cast<BringDownChip*>(chip))
        object->spriteType = static_cast<BringDownChip::BringDownSpriteType>(kind);
    // A failed spawn is not counted. GetOreoCrackerChip adds to the same counter.
    if (chip)
        if (GameMain* gm = GameMain::main.Get()) ++gm->createdBringDownCount;
    return chip;
}

Chip* BoardManager::GetOreoCrackerChip(int x, int y, engine::Vector3 position) {
    Chip* chip = SpawnChip(PieceSpawn::Block(Kind::OreoCracker), x, y, position, "Oreo");
    if (chip)
        if (GameMain* gm = GameMain::main.Get()) ++gm->createdBringDownCount;
    return chip;
}

// Does not clear the cell; AddPowerup has done that by the time it calls this. The specials are
// made with isCombination false, so they get no invulnerable time.
Chip* BoardManager::MakePowerup(int x, int y, Powerup p, int colour, engine::Vector3 position) {
    switch (p) {
        case Powerup::SimpleBomb: return GetNewBomb(x, y, position, colour, false);
        case Powerup::RainbowBomb: return GetNewRainbowBomb(x, y, position, false);
        case Powerup::ColorHBomb: return GetNewColorHBomb(x, y, position, colour, false);
        case Powerup::ColorVBomb: return GetNewColorVBomb(x, y, position, colour, false);
        case Powerup::ColorRandomLineBomb:
            // A draw of 0.3 gives the H bomb, one of 0.5 or more the V bomb.
            return engine::Random::Global().Value() < 0.5f ? GetNewColorHBomb(x, y, position, colour, false)
                                                           : GetNewColorVBomb(x, y, position, colour, false);
        case Powerup::Plus5Move: return GetNewPlusMoveChip(x, y, position, colour);
        case Powerup::CandyChip: return GetNewCandyChip(x, y, position, false);
        case Powerup::BringDownObject: return GetBringDownChip(x, y, position);
        case Powerup::Chameleon: {
            // A chameleon starts as a plain piece and is switched over once it is in the cell. If
            // the spawn fails, the cast of null gives null and the switch is skipped.
            Chip* chip = GetNewSimpleChip(x, y, position, colour);
            if (auto* plain = dynamic_cast<SimpleChip*>(chip)) plain->SetPowerupChameleon();
            return chip;
        }
        case Powerup::OreoCracker: return GetOreoCrackerChip(x, y, position);
        default: return nullptr;
    }
}

// Whether MakePowerup would make a piece for this kind and colour.
static bool MakesPiece(Powerup p, int colour) {
    // Has to stay in step with MakePowerup. AddPowerup never places a kind that is missing here,
    // and a kind listed here alone would cost the cell its piece and put nothing in its place.
    switch (p) {
        case Powerup::RainbowBomb:
        case Powerup::CandyChip:
        case Powerup::BringDownObject:
        case Powerup::OreoCracker: return true;
        case Powerup::SimpleBomb:
        case Powerup::ColorHBomb:
        case Powerup::ColorVBomb:
        case Powerup::ColorRandomLineBomb:
        case Powerup::Plus5Move:
        case Powerup::Chameleon: return BoardManager::IsInvalidChipID(colour);
        default: return false;
    }
}

Chip* BoardManager::AddPowerup(int x, int y, Powerup p, int setChipId) {
    Slot* slot = GetSlot(x, y);
    if (!slot) return nullptr;
    Chip* old = slot->GetChip();
    // With -1 the special keeps the cell's colour: a piece of id 3 becomes a special of colour 3.
    // An empty cell gets a random colour.
    if (setChipId == -1) setChipId = old ? old->id : (boardData ? boardData->GetRandomChip() : 0);
    // Nothing has been touched yet, so the caller gets back the piece that is still in the cell,
    // or null if it was empty.
    if (!MakesPiece(p, setChipId)) return old;
    if (old) {
        // The piece is detached before it is despawned, so that the cell does not go on holding a
        // piece that is back in its pool.
        old->ParentRemove();
        PieceSpawn::DespawnBlock(&old->gameObject());
    }
    SlotForChip* holder = slot->slotForChip.Get();
    // The new piece appears where the cell's piece holder stands, or at the cell itself when it
    // has no holder.
    const engine::Vector3 position = holder ? holder->transform().position() : slot->transform().position();
    return MakePowerup(x, y, p, setChipId, position);
}

void BoardManager::AddPowerup(Powerup p) {
    engine::GameObject* group = slotGroup.Get();
    if (!group) return;
    std::vector<Chip*> plain;
    for (SimpleChip* chip : group->GetComponentsInChildren<SimpleChip>()) plain.push_back(chip);
    if (plain.empty()) return;
    // Range has to exclude its upper end: with 5 pieces the index runs from 0 to 4. An empty list
    // has already returned.
    Chip* chosen = plain[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(plain.size())))];
    // The chosen piece's colour is kept through -1. If that piece is in no cell, the call ends
    // without drawing another.
    if (Slot* slot = chosen->GetSlot()) AddPowerup(slot->x, slot->y, p, -1);
}

}  // namespace game
