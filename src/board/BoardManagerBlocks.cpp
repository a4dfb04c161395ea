// The obstacles made by the board build, one cell at a time.
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/RefOf.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "level/MapBoardData.h"
#include "pieces/BlockInterface.h"
#include "pieces/CandyFactory.h"
#include "pieces/ChocolateJail.h"
#include "pieces/Crow.h"
#include "pieces/Crunky.h"
#include "pieces/Dig.h"
#include "pieces/DigBlank.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/MagicalCrow.h"
#include "pieces/MilkCarton.h"
#include "pieces/NumberChocolateBlock.h"
#include "pieces/PastryBag.h"
#include "pieces/Pocket.h"
#include "pieces/RescueFriend.h"
#include "pieces/SpriteDrink.h"

namespace game {
namespace {

// Turns the obstacle kinds of the board record into live blocks on the cells. GenerateBlocks walks
// the board and hands each recorded cell to CompatibleCreateBlock, which passes it to MakeBlock.
// MakeBlock picks the template and class by kind, sometimes through the dig and coloured helpers.
// CopyBlock then spawns the object under the cell, and the block is tied to its slot in the order
// that kind needs. The slots must exist beforehand, and a kind without a template leaves its cell
// without a new block. Much of the selection is arithmetic on the enum's integer values, so
// renumbering IBlockType breaks the template keys, colours and levels computed here.
int Value(IBlockType t) { return ToInt(t); }
bool Between(IBlockType t, IBlockType lo, IBlockType hi) { return Value(t) >= Value(lo) && Value(t) <= Value(hi); }

// Obstacles that take the cell first and are set up afterwards.
void PlaceThenInitialize(Slot* slot, BlockInterface* block) {
    // Initialize comes last, so it runs with the block's slot set and the block already handed to
    // the cell.
    slot->SetBlock(block);
    block->slot = slot;
    block->Initialize();
}

// Obstacles that are set up first and take the cell afterwards.
void InitializeThenPlace(Slot* slot, BlockInterface* block) {
    // The slot pointer is set first so that Initialize can use it, but the cell receives the block
    // only once Initialize has returned.
    block->slot = slot;
    block->Initialize();
    slot->SetBlock(block);
}

}  // namespace

void BoardManager::GenerateBlocks() {
    // MakeBlock appends to these lists and raises the counter, so they start empty here; otherwise
    // a rebuild would add to the entries of the board before it.
    listCrowBlock.clear();
    listCandyFactory.clear();
    listPastryBag.clear();
    listSlime.clear();
    remainRescueFriendInBoard = 0;
    // Cells are visited column by column, so the lists filled on the way are ordered by x, then y.
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y)
            if (boardData->GetSlot(x, y)) CompatibleCreateBlock(x, y, boardData->blocks[x][y]);
    // Run once after the loop, when the blocks of the whole board are in place, rather than after
    // each block.
    SlotGravity::Reshading();
}

// Spawns the template named key at the cell's position, parents it to the cell and returns its T
// component. The result is null when there is no content assistant, no such item or no T on it, so
// callers must test it or pass it through Listed and Settle, which accept null. The block is not
// yet tied to the slot.
template <class T>
T* BoardManager::CopyBlock(Slot* slot, IBlockType type, const std::string& key, const std::string& prefix, int x,
                           int y) {
    ContentAssistant* content = ContentAssistant::main.Get();
    engine::GameObject* obj = content ? content->GetItem(key, slot->transform().position()) : nullptr;
    if (!obj) return nullptr;
    obj->SetName(prefix + std::to_string(x) + "x" + std::to_string(y));
    obj->transform().SetParent(&slot->transform(), true);
    T* block = obj->GetComponent<T>();
    if (!block) {
        // An object without the expected component is removed again, so no stray picture stays
        // under the cell.
        world().Destroy(obj);
        return nullptr;
    }
    // A template shared by several kinds leaves the kind to the build.
    if (block->blockType == IBlockType::None) block->blockType = type;
    return block;
}

// Does nothing for a position without a slot or for kind None. The two parameters are ignored: a
// pastry bag reads its numbers from the board record instead.
void BoardManager::CompatibleCreateBlock(int x, int y, IBlockType type, int /*param1*/, int /*param2*/) {
    Slot* slot = GetSlot(x, y);
    if (!slot || type == IBlockType::None) return;
    MakeBlock(slot, type, x, y);
}

// Puts the obstacle on its cell and sets it up, in the order its kind needs.
template <class T>
static T* Settle(Slot* slot, T* block, bool placeFirst) {
    if (!block) return nullptr;
    if (placeFirst)
        PlaceThenInitialize(slot, block);
    else
        InitializeThenPlace(slot, block);
    return block;
}

// Records the block in its list and passes it on, so the call can sit between CopyBlock and
// Settle. A null block is not listed, and a listed one is entered before its Initialize runs.
template <class T>
static T* Listed(std::vector<engine::Ref<T>>& list, T* block) {
    if (block) list.push_back(RefOf(block));
    return block;
}

BlockInterface* BoardManager::MakeBlock(Slot* slot, IBlockType type, int x, int y) {
    const int v = Value(type);
    if (type == IBlockType::ChocolateJail)
        return Settle(slot, CopyBlock<ChocolateJail>(slot, type, "ChocolateJail", "ChocolateJail_", x, y), true);
    if (Between(type, IBlockType::CandyFactory_1, IBlockType::CandyFactory_6)) {
        // The value less 3 indexes the colour letters: 5 gives index 2 and the key "Eff_jam_Y".
        const std::string key = std::string("Eff_jam_") + chipTypesSimple[v - 3];
        return Settle(slot, Listed(listCandyFactory, CopyBlock<CandyFactory>(slot, type, key, "JamBottle_", x, y)),
                      true);
    }
    if (Between(type, IBlockType::Crunky_HP1, IBlockType::Crunky_HP3))
        return Settle(slot, CopyBlock<Crunky>(slot, type, "Obstacle_Crunky_lv" + std::to_string(v - 8), "Block_", x, y),
                      true);
    if (type == IBlockType::RescueFriend) {
        ++remainRescueFriendInBoard;
        return Settle(slot, CopyBlock<RescueFriend>(slot, type, "Obstacle_gingerman_idle", "RescueFriend", x, y), true);
    }
    if (type == IBlockType::Crow)
        return Settle(slot, Listed(listCrowBlock, CopyBlock<Crow>(slot, type, "Eff_Crow_idle", "Block_", x, y)), true);
    if (type == IBlockType::MagicalCrow) {
        // Held as a Crow pointer so that Listed deduces the same type from the block as from the
        // shared crow list.
        Crow* crow = CopyBlock<MagicalCrow>(slot, type, "Eff_MC_idle", "Block_", x, y);
        return Settle(slot, Listed(listCrowBlock, crow), true);
    }
    if (type == IBlockType::PastryBag) {
        auto* bag =
            Listed(listPastryBag, CopyBlock<PastryBag>(slot, type, "Obstacle_pastrybag_idle", "PastryBag_", x, y));
        if (bag) {
            // Both counts are filled in before Settle, because Settle runs Initialize.
            bag->makeTurnCount = boardData->param1[x][y];
            bag->makeChocolateCount = boardData->param2[x][y];
        }
        return Settle(slot, bag, true);
    }
    if (Between(type, IBlockType::Digging_HP1, IBlockType::Digging_HP3_Bomb3) ||
        Between(type, IBlockType::Digging_HP1_Treasure_G1, IBlockType::Digging_HP3_Treasure_G3))
        return MakeDigBlock(slot, type, x, y);
    if (type == IBlockType::DiggingBlank) return MakeDigBlank(slot, type, x, y);
    if (type == IBlockType::GreenSlime)
        return Settle(
            slot,
            Listed(listSlime, CopyBlock<GreenSlimeParent>(slot, type, "Obstacle_Slime_body_idle", "Slime_", x, y)),
            false);
    if (type == IBlockType::MilkCarton)
        return Settle(
            slot, Listed(listMilkCarton, CopyBlock<MilkCarton>(slot, type, "Obstacle_MilkCarton", "MilkCorton_", x, y)),
            false);
    if (type == IBlockType::Pocket)
        return Settle(slot, CopyBlock<Pocket>(slot, type, "Obstacle_Pocket", "Pocket_", x, y), false);
    return MakeColouredBlock(slot, type, x, y);
}

// The two kinds that are set up with a colour and a level or number.
BlockInterface* BoardManager::MakeColouredBlock(Slot* slot, IBlockType type, int x, int y) {
    const int v = Value(type);
    if (Between(type, IBlockType::SpriteDrink_1_HP1, IBlockType::SpriteDrink_6_HP3)) {
        // Three levels per colour, counted from 51: value 58 gives 7, so colour 2 (letter Y) and
        // level 1, both from zero.
        const int colour = (v - 51) / 3;
        auto* drink = CopyBlock<SpriteDrink>(
            slot, type, std::string("Obstacle_Sprite_Drink_") + chipTypesSimple[colour], "SpriteDrink_", x, y);
        if (!drink) return nullptr;
        // Settle cannot be used because this Initialize takes arguments; the order is that of
        // InitializeThenPlace.
        drink->slot = slot;
        drink->Initialize(colour, (v - 51) % 3);
        slot->SetBlock(drink);
        return drink;
    }
    if (Between(type, IBlockType::NumberChocolate, IBlockType::NumberChocolate_6)) {
        auto* chocolate =
            Listed(listNumberChocolate,
                   CopyBlock<NumberChocolateBlock>(slot, type, "Obstacle_Number_Chocolate", "NumberChocolate_", x, y));
        if (!chocolate) return nullptr;
        chocolate->slot = slot;
        // The plain kind draws its colour from the board record's random chip; the numbered kinds
        // take their value less 70, so 72 gives 2.
        chocolate->Initialize(type == IBlockType::NumberChocolate ? boardData->GetRandomChip() : v - 70,
                              boardData->inOrder[x][y]);
        slot->SetBlock(chocolate);
        return chocolate;
    }
    return nullptr;  // kinds the build does not make
}

// The blank cell of a digging board: uncrushable, uncontrollable, walled.
BlockInterface* BoardManager::MakeDigBlank(Slot* slot, IBlockType type, int x, int y) {
    auto* blank = CopyBlock<DigBlank>(slot, type, "Obstacle_D_Blank", "DigBlank_", x, y);
    if (!blank) return nullptr;
    // Changed only once the copy exists, so a failed copy leaves the cell's flags and walls as
    // they were.
    slot->canBeCrush = false;
    slot->canBeControl = false;
    for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right}) slot->SetWall(side);
    return Settle(slot, blank, true);
}

// Builds the template key from the kind's range. The last branch takes whatever the first three do
// not, so it relies on MakeBlock letting only dig kinds through.
BlockInterface* BoardManager::MakeDigBlock(Slot* slot, IBlockType type, int x, int y) {
    const int v = Value(type);
    std::string key;
    if (Between(type, IBlockType::Digging_HP1, IBlockType::Digging_HP3))
        key = "Obstacle_D_normal_lv" + std::to_string(v - 20);
    else if (Between(type, IBlockType::Digging_HP1_Collect, IBlockType::Digging_HP3_Collect))
        key = "Obstacle_D_normal_Candy_lv" + std::to_string(v - 23);
    else if (Between(type, IBlockType::Digging_HP1_Bomb1, IBlockType::Digging_HP3_Bomb3)) {
        // Three levels per bomb number: value 31 gives bomb 4 / 3 + 1 = 2 and level 31 - 23 - 6 =
        // 2, so the key ends in "b2_lv2".
        const int bomb = (v - 27) / 3 + 1;
        key = "Obstacle_D_Question_b" + std::to_string(bomb) + "_lv" + std::to_string(v - 23 - 3 * bomb);
    } else {
        // Same layout counted from 42: value 46 gives group 2 and level 2.
        key = "Obstacle_D_normal_Treasure_G" + std::to_string((v - 42) / 3 + 1) + "_lv" +
              std::to_string((v - 42) % 3 + 1);
    }
    Dig* b = CopyBlock<Dig>(slot, type, key, "Block_", x, y);
    if (!b) return nullptr;
    if (Between(type, IBlockType::Digging_HP1, IBlockType::Digging_HP3)) {
        // Plain dig blocks restart their template's state.
        b->gameObject().SetActive(false);
        b->gameObject().SetActive(true);
    }
    // Treasure kinds overwrite the template's own kind, whereas CopyBlock fills it in only when it
    // is None.
    if (Between(type, IBlockType::Digging_HP1_Treasure_G1, IBlockType::Digging_HP3_Treasure_G3)) b->blockType = type;
    return Settle(slot, b, true);
}

}  // namespace game
