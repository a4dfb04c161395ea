// The pooled-object name tables and spawning by kind.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/Templates.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringBlock.h"
#include "foundation/SpawnStringEffect.h"
#include "foundation/SpawnStringGamePlaying.h"
#include "support/WorldFixture.h"

using game::SpawnStringBlock;
using game::SpawnStringBlockType;
using game::SpawnStringEffect;
using game::SpawnStringEffectType;
using game::SpawnStringGamePlaying;
using game::SpawnStringGamePlayingType;

namespace {

// Name tables are checked first as plain data and then through the pools that spawn from them. The
// helper walks a table by raw kind number, counting the filled entries and collecting their
// distinct names, so that gaps and repeats both show. The fixture registers a few templates, while
// each spawning case decides when the pools come into being. A spawn turns a kind or a
// run-relative id into a name and asks one pool for it, so failures are read from a null result
// together with the captured log.
template <class Table, class Kind>
std::set<std::string> NamesOf(int count, int& named) {
    std::set<std::string> names;
    named = 0;
    for (int k = 0; k < count; ++k) {
        // The cast lets the loop pass through numbers that have no name; Get answers those with an
        // empty string.
        const std::string& name = Table::Get(static_cast<Kind>(k));
        if (name.empty()) continue;
        ++named;
        // A repeated name raises the count but not the set, so the two figures agree only when
        // every filled entry is different.
        names.insert(name);
    }
    return names;
}

TEST(SpawnStringTables, EachTableNamesItsKindsOnceEach) {
    int named = 0;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments. The count is checked in a separate statement afterwards, once the call
    // has surely written it.
    EXPECT_EQ((NamesOf<SpawnStringBlock, SpawnStringBlockType>(game::kSpawnStringBlockTypeCount, named).size()), 58u);
    EXPECT_EQ(named, 58);
    EXPECT_EQ((NamesOf<SpawnStringEffect, SpawnStringEffectType>(game::kSpawnStringEffectTypeCount, named).size()),
              66u);
    EXPECT_EQ(named, 66);
    EXPECT_EQ((NamesOf<SpawnStringGamePlaying, SpawnStringGamePlayingType>(17, named).size()), 17u);
    EXPECT_EQ(named, 17);
    // Values outside the enumerations have no name either.
    EXPECT_EQ(SpawnStringBlock::Get(static_cast<SpawnStringBlockType>(84)), "");
    EXPECT_EQ(SpawnStringEffect::Get(static_cast<SpawnStringEffectType>(-1)), "");
    // Seventeen kinds occupy 0 to 16, so 17 is the first number past the end.
    EXPECT_EQ(SpawnStringGamePlaying::Get(static_cast<SpawnStringGamePlayingType>(17)), "");
}

TEST(SpawnStringTables, NamesAtTheirKinds) {
    struct BlockCase {
        int kind;
        const char* name;
    };
    // The rows sit mostly at edges, where a shifted table would show: 25 is named and 26 is empty,
    // 51 is empty and 52 is named, and 72 is a single gap between two names. One missing or extra
    // entry would move every later name.
    const BlockCase blocks[] = {
        {0, "EffSimpleR"},
        {11, "EffBombP"},
        {14, "EffHBombY"},
        {23, "EffVBombP"},
        {25, "EffRainbowUse"},
        {26, ""},
        {29, "BringDownObjectShoes"},
        {38, "RainbowVBombMixEffect"},
        {39, ""},
        {51, ""},
        {52, "EffBombMakeR"},
        {63, "EffHBombMakeP"},
        {67, "EffVBombMakeG"},
        {70, ""},
        {71, "EffRainbowMake"},
        {72, ""},
        {73, "EffRainbowRainbowMixMake"},
        {82, ""},
        {83, ""},
    };
    for (const BlockCase& c : blocks)
        EXPECT_EQ(SpawnStringBlock::Get(static_cast<SpawnStringBlockType>(c.kind)), c.name) << c.kind;

    // The same row type serves the effect table. Its gaps can be one entry wide, as at 136 and 138
    // on either side of 137, so they have to be kept as empty entries rather than closed up.
    const BlockCase effects[] = {
        {0, "EffSimpleRemoveR"},
        {21, "EffVBombRemoveG"},
        {24, "EffRainbowThrow"},
        {29, "EffRainbowRainbowMixRemove"},
        {30, ""},
        {32, ""},
        {36, ""},
        {37, "Eff_jam_yellow_attack"},
        {42, ""},
        {43, "Eff_jam_yellow_damage"},
        {80, "ScoreEffect"},
        {86, "Eff_Collect_Obastacle"},
        {89, ""},
        {93, "Eff_Collect_Yellow"},
        {102, "Eff_Collect_block_Purple"},
        {103, ""},
        {104, "CollectMakeSpecialRainbowBlock"},
        {108, "Eff_Jam_make"},
        {113, "Obstacle_chocolatejail_make"},
        {116, "Eff_gauge_item"},
        {135, "Eff_Success_Buy_magic_hammer"},
        {136, ""},
        {137, "Eff_Success_Buy_candy_pack"},
        {138, ""},
        {142, "Eff_move_booster"},
        {144, "Eff_Rainbow_idle"},
        {171, ""},
    };
    for (const BlockCase& c : effects)
        EXPECT_EQ(SpawnStringEffect::Get(static_cast<SpawnStringEffectType>(c.kind)), c.name) << c.kind;

    // These lookups go through the enumerators instead of raw numbers, tying each enumerator to
    // its text.
    EXPECT_EQ(SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::MovableBoardEffect), "Eff_board_light_04");
    EXPECT_EQ(SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::MagicalCrowAttackedBlock), "Eff_MC_magic");
    EXPECT_EQ(SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::PocketCollect), "Obstacle_Pocket_collect_02");
}

class GamePoolsTest : public testsupport::WorldFixture {
protected:
    // These five names are the ones the typed spawns below ask for. The builders are empty because
    // the tests look only at an object's name and its pool.
    void SetUp() override {
        WorldFixture::SetUp();
        for (const char* name : {"EffBombG", "BringDownObjectBag", "Obstacle_bd_bag", "EffHVBombMix", "Eff_Crow_move"})
            engine::Templates::Register(name, [](engine::GameObject&) {});
    }
    // Kept out of SetUp so that a test can first see the world without pools. The names come from
    // the same constants the game uses for its lookups.
    void MakePools() {
        for (auto name : {game::GamePools::kBlocks, game::GamePools::kGameEffect, game::GamePools::kGamePlaying})
            world->pools().Create(std::string(name));
    }
    // Being a member, the capture begins before SetUp and lasts for the whole test, so error
    // counts include everything logged since the start or the last Clear.
    engine::LogCapture log;
};

TEST_F(GamePoolsTest, PoolsAreAbsentUntilThePoolSceneMakesThem) {
    EXPECT_FALSE(game::GamePools::IsEnablePoolGameEffect());
    EXPECT_FALSE(game::GamePools::IsEnablePoolGameBlocks());
    EXPECT_EQ(game::GamePools::PoolGameEffect(), nullptr);
    // Spawning before the pools exist gives null and an error naming the pool, so callers must be
    // ready for a null object.
    EXPECT_EQ(SpawnStringBlock::GetSpawnBlockObjectSimpleBomb(3), nullptr);
    EXPECT_TRUE(log.Contains("no pool named \"Blocks\""));

    MakePools();
    EXPECT_TRUE(game::GamePools::IsEnablePoolGameEffect());
    EXPECT_TRUE(game::GamePools::IsEnablePoolGameBlocks());
    EXPECT_EQ(game::GamePools::PoolGamePlaying(), world->pools().Find("GamePlaying"));
}

TEST_F(GamePoolsTest, TypedSpawnsTakeTheKindInTheirRunFromTheirPool) {
    MakePools();
    struct Case {
        engine::GameObject* obj;
        const char* pool;
        const char* name;
    };
    // The spawns run while the array is being filled, so all five objects are out together when
    // the loop examines them. An id counts from the start of its own run: 3 picks the G bomb and 1
    // picks the bag, whatever their kind numbers are.
    const Case cases[] = {
        {SpawnStringBlock::GetSpawnBlockObjectSimpleBomb(3), "Blocks", "EffBombG"},
        {SpawnStringBlock::GetSpawnBlockObjectBringDown(1), "Blocks", "BringDownObjectBag"},
        {SpawnStringEffect::GetSpawnEffectObjectBringDownSwallow(1), "GameEffect", "Obstacle_bd_bag"},
        {SpawnStringEffect::GetSpawnEffectObjectHVBombMixCrush(5), "GameEffect", "EffHVBombMix"},
        {SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::CrowMove), "GamePlaying", "Eff_Crow_move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.obj, nullptr);
        EXPECT_EQ(c.obj->name(), c.name);
        // The name alone would not show where an object came from; asking the pool proves that the
        // spawn used the right one.
        EXPECT_TRUE(world->pools().Find(c.pool)->IsSpawned(c.obj));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GamePoolsTest, UnnamedKindsAndBadIdsSpawnNothing) {
    MakePools();
    // A valid kind without a name still reaches the pool as an empty template name, and the pool
    // turns it down with an error.
    EXPECT_EQ(SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::SmallCandy), nullptr);
    EXPECT_TRUE(log.Contains("Pool Blocks: spawn with an empty template name"));
    EXPECT_EQ(SpawnStringEffect::GetSpawnEffectObjectJamShoot(0), nullptr);
    EXPECT_TRUE(log.Contains("Pool GameEffect: spawn with an empty template name"));

    // Clearing drops the two errors above, so the count of three below belongs to the three bad
    // ids alone.
    log.Clear();
    // Out of its run, a colour would reach into the next kind's templates.
    EXPECT_EQ(SpawnStringBlock::GetSpawnBlockObjectSimpleBomb(6), nullptr);
    EXPECT_EQ(SpawnStringBlock::GetSpawnBlockObjectBringDown(-1), nullptr);
    EXPECT_EQ(SpawnStringEffect::GetSpawnEffectObjectBringDownSwallow(3), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    // The message gives the method, the id and the accepted range. Six is one past the last of the
    // six colours, 0 to 5.
    EXPECT_TRUE(log.Contains("FennickGame SpawnStringBlock GetSpawnBlockObjectSimpleBomb: id 6 is outside 0..5"));
    // A null result could still hide an object taken out of the pool; the count shows that none
    // was.
    EXPECT_EQ(world->pools().Find("Blocks")->CountSpawned(), 0);
}

}  // namespace
