// Goal counting as the board, the pieces and the obstacles report it, and
// the flight of each destroyed goal object to its icon on the panel.
#include <algorithm>
#include <string>

#include "board/BoardManager.h"
#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/ScopedClaim.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffect.h"
#include "foundation/Utils.h"
#include "pieces/NumberChocolateBlock.h"
#include "pieces/SoundSFX.h"
#include "play/CPanelGameUI.h"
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
    SetScore(ScoreManager::Add(Score(), ScoreManager::Instance().GetScoreUnit(ScoreType::CollectItem)));
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) {
        BoardManager* board = BoardManager::main.Get();
        const bool friends = type == CollectBlockType::RescueFriend && board && !IsTestPlay();
        panel->UpdateCollect(type, friends ? board->remainRescueFriendInBoard : arrived);
    }
}

namespace {

// Every sprite of the object and its children, inactive ones too.
void Whiten(engine::GameObject& obj) {
    for (engine::SpriteRenderer* sprite : obj.GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->color = engine::Color::White();
}

}  // namespace

// The object flies to its goal icon: throws started in one frame are
// staggered, the object fades out shortly before it lands (the lead) and is
// counted at that moment, so the icon changes while the object still shows.
void GameMain::ThrowCollectItem(engine::GameObject* obj, CollectBlockType type, float startDelay,
                                engine::Pool* pool) {
    const engine::Vector3 start = obj ? obj->transform().position() : engine::Vector3{};
    CPanelGameUI* panel = CPanelGameUI::Instance();
    const engine::Vector3 target = panel ? panel->GetCollectObjectGameCameraPosition(type) : engine::Vector3{};
    const float flight = CalculateThrowingTime(start, target);
    const std::string poolName = pool ? pool->name() : std::string();
    const bool open = type == CollectBlockType::MarzipathConnect ||
                      (InRange(type) && countOfEachTargetCount[static_cast<int>(type)] > 0);
    if (!open) {
        // The goal is already complete: the object stays where it is for
        // its flight time and goes uncounted.
        StartRoutine(ThrowCollectItemRoutine(obj, type, flight, poolName, false));
        return;
    }
    const int place = throwingIntervalCount++;
    StartRoutine(ResetThrowingTerm());
    const float stagger = throwingIntervalTime * static_cast<float>(place);
    const float lead = panel && !panel->IsOrientationPortrait ? 0.2f : 0.3f;
    if (obj) {
        Whiten(*obj);
        engine::Transform& t = obj->transform();
        engine::tween::Move(t, target, flight).SetEase(engine::Ease::InOutCubic).SetDelay(stagger);
        engine::tween::FadeTree(obj, 0, kThrowFadeSeconds).SetDelay(std::max(0.0f, flight + stagger - lead));
        if (static_cast<int>(type) >= static_cast<int>(CollectBlockType::RescueGingerMan)) {
            const float half = flight / 2;
            const float end = type == CollectBlockType::RescueGingerMan ? 0.1f : 0.5f;
            engine::tween::Scale(t, t.localScale() * 1.18f, half).SetDelay(startDelay);
            engine::tween::Scale(t, end, half).SetDelay(startDelay + half);
        }
        if (type == CollectBlockType::Crow || type == CollectBlockType::MagicalCrow)
            StartRoutine(Utils::LookAtTarget(engine::Ref<engine::GameObject>(obj), flight));
    }
    if (type != CollectBlockType::PocketCandy) SoundSFX::PlayCapDelay(this, flight, SFXIndex::CollectGet);
    StartRoutine(ThrowCollectItemRoutine(obj, type, flight + stagger - lead, poolName, true));
}

engine::Routine GameMain::ResetThrowingTerm() {
    co_await engine::NextFrame();
    throwingIntervalCount = 0;
}

engine::Routine GameMain::ThrowCollectItemRoutine(engine::Ref<engine::GameObject> obj, CollectBlockType type,
                                                  float wait, std::string poolName, bool counts) {
    // The flight is counted from its start; play stopped mid-flight gives the count back.
    engine::ScopedClaim flying(*this, &GameMain::throwingCollectItemCount);
    if (wait > 0) co_await engine::WaitSeconds(wait);
    else co_await engine::NextFrame();
    flying.Release();
    if (engine::GameObject* o = obj.Get()) {
        engine::tween::KillTweensOf(o);
        engine::Pool* pool = poolName.empty() ? nullptr : world().pools().Find(poolName);
        if (!pool) {
            world().Destroy(o);
        } else if (pool->IsSpawned(o)) {
            o->transform().SetLocalScale({1, 1, 1});
            Whiten(*o);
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

void GameMain::ActiveNumberChocolate(int order) {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    // A copy: an activated block leaves the board, which may change the list.
    const auto blocks = board->listNumberChocolate;
    for (const engine::Ref<NumberChocolateBlock>& block : blocks)
        if (NumberChocolateBlock* b = block.Get()) b->ActiveNumberChocolate(order);
}

}  // namespace game
