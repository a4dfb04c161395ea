// Goal counting as the board, the pieces and the obstacles report it. The
// flight of a goal object to its panel icon is the panel's work; until the
// panel has its goal widgets an object is counted after the base flight
// time, where the flight would end.
#include <string>

#include "board/BoardManager.h"
#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffect.h"
#include "pieces/NumberChocolateBlock.h"
#include "play/GameMain.h"
#include "play/ScoreManager.h"

namespace game {

bool GameMain::InRange(CollectBlockType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kCollectKinds;
}

void GameMain::PrevThrowCollectItem(CollectBlockType type) {
    if (!InRange(type)) return;
    int& early = countOfEachTargetCountPreValue[static_cast<int>(type)];
    if (early > 0) --early;
    if (type == CollectBlockType::ChocolateJail) canMakeChocolateJail = false;
}

void GameMain::DecreaseCollect(CollectBlockType type, bool early) {
    if (early) PrevThrowCollectItem(type);
    if (type == CollectBlockType::RescueFriend)
        if (BoardManager* board = BoardManager::main.Get()) --board->remainRescueFriendInBoard;
    if (!InRange(type)) return;
    int& arrived = countOfEachTargetCount[static_cast<int>(type)];
    if (arrived <= 0) return;
    --arrived;
    SetScore(Score() + ScoreManager::Instance().GetScoreUnit(ScoreType::CollectItem));
}

void GameMain::ThrowCollectItem(engine::GameObject* obj, CollectBlockType type, float /*startDelay*/,
                                engine::Pool* pool) {
    ++throwingCollectItemCount;
    const bool counts = type == CollectBlockType::MarzipathConnect ||
                        (InRange(type) && countOfEachTargetCount[static_cast<int>(type)] > 0);
    const std::string poolName = pool ? pool->name() : std::string();
    StartRoutine(ThrowCollectItemRoutine(obj, type, throwFlyingTime, poolName, counts));
}

engine::Routine GameMain::ThrowCollectItemRoutine(engine::Ref<engine::GameObject> obj, CollectBlockType type,
                                                  float flightTime, std::string poolName, bool counts) {
    co_await engine::WaitSeconds(flightTime);
    --throwingCollectItemCount;
    if (engine::GameObject* o = obj.Get()) {
        engine::Pool* pool = poolName.empty() ? nullptr : world().pools().Find(poolName);
        if (!pool)
            world().Destroy(o);
        else if (pool->IsSpawned(o)) {
            o->transform().SetLocalScale({1, 1, 1});
            pool->Despawn(o);
        }
    }
    if (counts) DecreaseCollect(type, false);
}

void GameMain::DecreaseCollectCandy(engine::Vector3 position, int colorId) {
    if (colorId < 0 || colorId > 5) return;
    const auto type = static_cast<CollectBlockType>(colorId);
    if (countOfEachTargetCountPreValue[colorId] <= 0) return;
    PrevThrowCollectItem(type);
    const auto effect =
        static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::CandyCollectTailBlockRed) + colorId);
    engine::GameObject* token =
        GamePools::IsEnablePoolGameEffect() ? SpawnStringEffect::GetSpawnEffectObject(effect) : nullptr;
    if (token) token->transform().SetPosition(position);
    ThrowCollectItem(token, type, 0, token ? GamePools::PoolGameEffect() : nullptr);
}

// The release of a rescue figure belongs to the rescue goal's board
// features, which are not built yet; no figure is on the board until then.
void GameMain::CheckRescueGingerMan(int /*x*/, int /*y*/) {}

void GameMain::ActiveNumberChocolate(int order) {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    // A copy: an activated block leaves the board, which may change the list.
    const auto blocks = board->listNumberChocolate;
    for (const engine::Ref<NumberChocolateBlock>& block : blocks)
        if (NumberChocolateBlock* b = block.Get()) b->ActiveNumberChocolate(order);
}

}  // namespace game
