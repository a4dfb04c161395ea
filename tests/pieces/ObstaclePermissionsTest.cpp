// What the boosters and side damage may do to each obstacle kind, states
// included: one table over every kind of the board.
#include <functional>
#include <memory>
#include <string>

#include "PieceFixture.h"
#include "pieces/CandyFactory.h"
#include "pieces/ChocolateJail.h"
#include "pieces/ConnectionObj.h"
#include "pieces/Crow.h"
#include "pieces/Crunky.h"
#include "pieces/Dig.h"
#include "pieces/DigBlank.h"
#include "pieces/FruitsBox.h"
#include "pieces/GreenSlimeChild.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/MagicalCrow.h"
#include "pieces/MilkCarton.h"
#include "pieces/NumberChocolateBlock.h"
#include "pieces/PastryBag.h"
#include "pieces/Pocket.h"
#include "pieces/RescueFriend.h"
#include "pieces/Ribbon.h"
#include "pieces/SpriteDrink.h"
#include "pieces/Yarn.h"

namespace piecetest {
namespace {

using game::BlockInterface;

class ObstaclePermissionsTest : public PieceFixture {};

// Returns a maker that adds a T to an object and then applies the optional state. The state is
// captured by copy, because the maker runs long after this call, when the table is walked. T has
// to be a component that converts to BlockInterface.
template <class T>
std::function<BlockInterface*(engine::GameObject&)> Kind(std::function<void(T&)> state = {}) {
    return [state](engine::GameObject& obj) -> BlockInterface* {
        T* block = obj.AddComponent<T>();
        // An empty function means that the block is asked as it comes. A given state is applied
        // after the component is added, so it overwrites the values the component began with.
        if (state) state(*block);
        return block;
    };
}

// Some kinds answer by their state and so have two rows. A slime parent takes the hammer until
// isCrushed is set. A ribbon allows hammer and side damage at knotLevel 1 but nothing at 0, and a
// yarn does the same with clothButtonLevel 2 and 0.
TEST_F(ObstaclePermissionsTest, EachKindAllowsWhatItsRowSays) {
    // The name labels the failure trace and also the object; the three flags are the expected
    // answers for hammer, candy pack and damage from a neighbouring cell.
    struct Row {
        const char* kind;
        std::function<BlockInterface*(engine::GameObject&)> make;
        bool hammer, candyPack, near;
    } rows[] = {
        {"cracker", Kind<game::Crunky>(), true, true, true},
        {"slime child", Kind<game::GreenSlimeChild>(), true, true, true},
        {"pocket", Kind<game::Pocket>(), true, true, true},
        {"drink", Kind<game::SpriteDrink>(), true, true, true},
        {"chocolate jail", Kind<game::ChocolateJail>(), true, true, false},
        {"crow", Kind<game::Crow>(), true, true, false},
        {"magical crow", Kind<game::MagicalCrow>(), true, true, false},
        {"milk carton", Kind<game::MilkCarton>(), true, true, false},
        {"candy factory", Kind<game::CandyFactory>(), true, false, true},
        {"dig block", Kind<game::Dig>(), true, false, true},
        {"number chocolate", Kind<game::NumberChocolateBlock>(), false, true, true},
        {"dig blank", Kind<game::DigBlank>(), false, false, true},
        {"road connection", Kind<game::ConnectionObj>(), false, false, false},
        {"fruits box", Kind<game::FruitsBox>(), false, false, false},
        {"rescue friend", Kind<game::RescueFriend>(), false, false, false},
        {"slime parent", Kind<game::GreenSlimeParent>(), true, false, false},
        {"slime parent hammered",
         Kind<game::GreenSlimeParent>([](game::GreenSlimeParent& p) { p.isCrushed = true; }), false, false, false},
        {"pastry bag", Kind<game::PastryBag>(), true, false, false},
        {"pastry bag hammered", Kind<game::PastryBag>([](game::PastryBag& p) { p.isCrushed = true; }), false, false,
         false},
        {"ribbon with a knot", Kind<game::Ribbon>([](game::Ribbon& r) { r.knotLevel = 1; }), true, false, true},
        {"ribbon without a knot", Kind<game::Ribbon>([](game::Ribbon& r) { r.knotLevel = 0; }), false, false, false},
        {"yarn button", Kind<game::Yarn>([](game::Yarn& y) { y.clothButtonLevel = 2; }), true, false, true},
        {"yarn thread", Kind<game::Yarn>([](game::Yarn& y) { y.clothButtonLevel = 0; }), false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        engine::GameObject* obj = world->CreateObject(row.kind);
        // Must come before the component is added, so that no start step can run and change the
        // state the row sets. The answers must therefore come from the block alone, without a cell
        // or a level.
        obj->SetActive(false);  // no start step: only the answers are asked
        BlockInterface* block = row.make(*obj);
        EXPECT_EQ(block->EnableBoosterHammer(), row.hammer);
        EXPECT_EQ(block->EnableBoosterCandyPack(), row.candyPack);
        EXPECT_EQ(block->CanBeCrushedByNearSlot(), row.near);
        // The same answer for each row and state, so it is checked here and has no column in the
        // table.
        EXPECT_FALSE(block->EnableBoosterCandyCrane()) << "no kind lets the crane take it";
    }
}

}  // namespace
}  // namespace piecetest
