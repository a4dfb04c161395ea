// Every piece kind spawns from the blocks pool by its name, in each of its
// colours, with its class, colour, weight class and look.
#include <functional>

#include "engine/SpriteRenderer.h"
#include "PieceFixture.h"
#include "pieces/BringDownChip.h"
#include "pieces/CandyChip.h"
#include "pieces/ColorHBomb.h"
#include "pieces/ColorVBomb.h"
#include "pieces/NumberChocolateChip.h"
#include "pieces/OreoCracker.h"
#include "pieces/PieceSpawn.h"
#include "pieces/RainbowBomb.h"
#include "pieces/SimpleBomb.h"
#include "pieces/SimpleChip.h"
#include "pieces/SmallCandyMixEffect.h"

namespace piecetest {
namespace {

using Kind = game::SpawnStringBlockType;
using game::ChipType;

class PieceTemplatesTest : public PieceFixture {};

// Relies on the six colours of a kind standing next to each other in the enum, in the order of the
// names used below: BombRed plus 3 is the green bomb.
Kind KindAt(Kind first, int i) { return static_cast<Kind>(static_cast<int>(first) + i); }

// Builds 37 cases, five kinds in six colours and seven without a colour, then spawns each one,
// compares it and gives it back.
TEST_F(PieceTemplatesTest, EveryKindSpawnsWithItsClassColourAndLook) {
    // An id of -1 stands for a piece without a colour. The last member tests the class, and for
    // some kinds also a flag that sets it apart from its relatives.
    struct Case {
        Kind kind;
        ChipType type;
        int id, powerId;
        std::string sprite;
        std::function<bool(Chip*)> isClass;
    };
    std::vector<Case> cases;
    // The index serves as colour id, enum offset and sprite suffix at once, so this order must not
    // change on its own.
    const char* colours[] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
    for (int c = 0; c < 6; ++c) {
        // Joins the look and the colour, so "HBomb" with c = 3 gives "HBomb_Green". It captures c
        // by reference and is used only within the same round.
        auto name = [&](const char* what) { return std::string(what) + "_" + colours[c]; };
        cases.push_back({KindAt(Kind::SimpleBlockRed, c), ChipType::SimpleChip, c, 0, name("Chip"),
                         [](Chip* p) { return dynamic_cast<game::SimpleChip*>(p) != nullptr; }});
        cases.push_back({KindAt(Kind::BombRed, c), ChipType::SimpleBomb, c, 1, name("SimpleBomb"),
                         [](Chip* p) { return dynamic_cast<game::SimpleBomb*>(p) != nullptr; }});
        cases.push_back({KindAt(Kind::HBombRed, c), ChipType::HBomb, c, 2, name("HBomb"),
                         [](Chip* p) { return dynamic_cast<game::ColorHBomb*>(p) != nullptr; }});
        cases.push_back({KindAt(Kind::VBombRed, c), ChipType::VBomb, c, 2, name("VBomb"),
                         [](Chip* p) { return dynamic_cast<game::ColorVBomb*>(p) != nullptr; }});
        // Shares its type, id and power with the plain piece of the same colour; only the sprite
        // and the move flag tell the two apart.
        cases.push_back({KindAt(Kind::PlusMoveChipRed, c), ChipType::SimpleChip, c, 0, name("PlusMoveChip"),
                         [](Chip* p) { return static_cast<game::SimpleChip*>(p)->increaseMoveCount; }});
    }
    cases.push_back({Kind::RainbowBomb, ChipType::RainbowBomb, -1, 3, "RainbowBomb",
                     [](Chip* p) { return dynamic_cast<game::RainbowBomb*>(p) != nullptr; }});
    cases.push_back({Kind::SmallCandy, ChipType::CandyChip, -1, 0, "Candy",
                     [](Chip* p) { return dynamic_cast<game::CandyChip*>(p) != nullptr; }});
    cases.push_back({Kind::BringDownObjectShoes, ChipType::BringDown, -1, 0, "BringDown_Shoes", [](Chip* p) {
                         auto* b = dynamic_cast<game::BringDownChip*>(p);
                         return b && b->spriteType == game::BringDownChip::BringDownSpriteType::Shoes && !b->destroyable;
                     }});
    cases.push_back({Kind::OreoCracker, ChipType::OreoCracker, -1, 0, "OreoCracker",
                     [](Chip* p) { return dynamic_cast<game::OreoCracker*>(p) && !p->destroyable; }});
    cases.push_back({Kind::NumberChocolate, ChipType::NumberChocolate, -1, 0, "NumberChocolate_Blue_1",
                     [](Chip* p) { return dynamic_cast<game::NumberChocolateChip*>(p) != nullptr; }});
    cases.push_back({Kind::SmallCandyMixEffect, ChipType::None, -1, 0, "CandyRolling",
                     [](Chip* p) { return dynamic_cast<game::SmallCandyMixEffect*>(p) != nullptr; }});
    cases.push_back({Kind::HVBombMixEffect, ChipType::None, -1, 0, "HVBombMixEffect",
                     [](Chip* p) { return dynamic_cast<game::HVBombMixEffect*>(p) != nullptr; }});

    // Listens from before the first spawn, so that an error logged by a single kind fails the test
    // even if its piece looks right.
    engine::LogCapture log;
    for (const Case& c : cases) {
        const std::string& name = game::PieceSpawn::BlockName(c.kind);
        SCOPED_TRACE(name);
        // Fatal, as are the two checks on the object and its piece below, because the lines after
        // them use what they found.
        ASSERT_FALSE(name.empty());
        engine::GameObject* obj = game::PieceSpawn::Block(c.kind);
        ASSERT_TRUE(obj);
        auto* chip = obj->GetComponent<Chip>();
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->chipType, c.type);
        EXPECT_EQ(chip->id, c.id);
        EXPECT_EQ(chip->powerId, c.powerId);
        EXPECT_TRUE(c.isClass(chip));
        EXPECT_EQ(obj->GetComponent<engine::SpriteRenderer>()->sprite, c.sprite);
        EXPECT_TRUE(chip->aniController);
        // Goes back before the next kind is spawned. A piece left out would still be counted in
        // gm->gravity, which has to be 0 at the end.
        game::PieceSpawn::DespawnBlock(obj);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(gm->gravity, 0);  // each spawn counted as travelling until it went back
}

// The make objects and crush effects the pieces spawn by kind exist too.
TEST_F(PieceTemplatesTest, EffectsOfEveryColourExist) {
    engine::LogCapture log;
    // Each object is given back as soon as it is spawned, so the parked objects counted at the end
    // stand for the different templates that were used.
    for (int c = 0; c < 6; ++c) {
        for (Kind first : {Kind::BombMakeRed, Kind::HBombMakeRed, Kind::VBombMakeRed})
            game::PieceSpawn::DespawnBlock(game::PieceSpawn::BlockOfColour(first, c));
        for (auto first : {game::SpawnStringEffectType::SimpleChipCrushRed, game::SpawnStringEffectType::BombCrushRed,
                           game::SpawnStringEffectType::HBombCrushRed, game::SpawnStringEffectType::VBombCrushRed,
                           game::SpawnStringEffectType::SmallCandyBombMixRemoveRed})
            game::PieceSpawn::DespawnEffect(game::PieceSpawn::EffectOfColour(first, c));
    }
    for (Kind kind : {Kind::RainbowBombMake, Kind::SmallCandyMake}) game::PieceSpawn::DespawnBlock(game::PieceSpawn::Block(kind));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Three make kinds in six colours plus the two without a colour give 3 x 6 + 2 = 20; five
    // effects in six colours give 30. A new kind in the lists above changes these numbers.
    EXPECT_EQ(Pool(game::GamePools::kBlocks).CountParked(), 20);
    EXPECT_EQ(Pool(game::GamePools::kGameEffect).CountParked(), 30);

    // A colour outside the run spawns nothing and says so.
    EXPECT_FALSE(game::PieceSpawn::BlockOfColour(Kind::BombMakeRed, 6));
    EXPECT_TRUE(log.Contains("FennickGame PieceSpawn BlockOfColour"));
}

}  // namespace
}  // namespace piecetest
