// The level's goals: the counters filled from its collect goals, the
// make-special goal and the kind of game-over window the counters ask for.
#include <numeric>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffect.h"
#include "level/MapData.h"
#include "play/GameMain.h"

namespace game {

// Run by GamePlaySession once the board has been started. The bring-down total first takes
// whatever remaining count is standing, and a BringDown or OreoCracker goal further down replaces
// both values.
void GameMain::SetupCollectGoals() {
    isCollectMode = false;
    targetBringDownCount = targetBringDownRemainCount;
    countOfEachTargetCount.fill(0);
    countOfEachTargetCountPreValue.fill(0);
    if (!MapData::main) return;
    for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
        const CollectBlockType kind = goal.GetCollectBlockType();
        // A goal with no type, a count below 1 or a kind outside the arrays is skipped; if all are
        // skipped, isCollectMode stays false.
        if (goal.blockType.empty() || goal.count < 1 || !InRange(kind)) continue;
        // Assigned, not added: two goals of one kind with counts 10 and 5 leave 5.
        countOfEachTargetCount[static_cast<int>(kind)] = goal.count;
        countOfEachTargetCountPreValue[static_cast<int>(kind)] = goal.count;
        isCollectMode = true;
        if (kind == CollectBlockType::BringDown || kind == CollectBlockType::OreoCracker) {
            targetBringDownRemainCount = goal.count;
            targetBringDownCount = goal.count;
        }
    }
}

// Sums what is left over all kinds. One item left (0 + 1) still gives the plain window; two (1 +
// 1) give the collect window.
PopupType GameMain::GetGameOverPoupupType() const {
    if (!isCollectMode) return PopupType::PopupGameOver;
    const int left = std::accumulate(countOfEachTargetCount.begin(), countOfEachTargetCount.end(), 0);
    return left < 2 ? PopupType::PopupGameOver : PopupType::PopupGameOverCollectInfo;
}

void GameMain::DecreaseCollectMakeSpecialBlock(CollectBlockType type, engine::Vector3 position, int colorId) {
    // The starting amount, not the current one, tells whether this kind is a goal, so a goal
    // already at 0 still passes.
    if (!InRange(type) || countOfEachTargetCountPreValue[static_cast<int>(type)] <= 0) return;
    std::optional<SpawnStringEffectType> effect;
    const bool colourTail = type == CollectBlockType::MakeSimpleBomb || type == CollectBlockType::MakeHBomb ||
                            type == CollectBlockType::MakeVBomb;
    // Relies on six consecutive enum values from CandyCollectTailRed: colorId 0 gives that value,
    // 5 the fifth after it. Any other colorId leaves the effect empty, and nothing is thrown.
    if (colourTail && colorId >= 0 && colorId <= 5)
        effect = static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::CandyCollectTailRed) +
                                                    colorId);
    else if (type == CollectBlockType::MakeCandyChip)
        effect = SpawnStringEffectType::CollectMakeCandyBlock;
    else if (type == CollectBlockType::MakeRainbowChip)
        effect = SpawnStringEffectType::CollectMakeRainbowBlock;
    PrevThrowCollectItem(type);
    if (!effect) return;
    // An effect without a template name still counts; its object is left out.
    const bool named = !SpawnStringEffect::Get(*effect).empty();
    engine::GameObject* token =
        named && GamePools::IsEnablePoolGameEffect() ? SpawnStringEffect::GetSpawnEffectObject(*effect) : nullptr;
    if (token) {
        token->transform().SetLocalScale({1, 1, 1});
        token->transform().SetPosition(position);
    }
    // Token and pool are passed as a pair, both set or both null.
    ThrowCollectItem(token, type, 0, token ? GamePools::PoolGameEffect() : nullptr);
}

}  // namespace game
