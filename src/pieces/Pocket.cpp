/*
 * Plays a candy's arrival in the pocket and counts it towards the goal. GoalIn starts a routine
 * that shows the entry effect, sends a ball to the goal's icon and, after the ball's flight time,
 * shows a finishing effect there. Without a game controller nothing is shown or counted; a failed
 * spawn only drops that one picture.
 */
#include "pieces/Pocket.h"

#include "engine/GameObject.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringGamePlaying.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SoundSFX.h"

namespace game {

// A candy rolling to the top comes in through the bottom, hence the crossed names.
std::optional<SpawnStringEffectType> Pocket::GoalInEffect(Side direction) {
    switch (direction) {
        case Side::Top: return SpawnStringEffectType::PocketGoalInBottom;
        case Side::Bottom: return SpawnStringEffectType::PocketGoalInTop;
        case Side::Right: return SpawnStringEffectType::PocketGoalInLeft;
        case Side::Left: return SpawnStringEffectType::PocketGoalInRight;
        default: return std::nullopt;
    }
}

void Pocket::GoalIn(Side direction) { StartRoutine(GoalInRoutine(direction)); }

engine::Routine Pocket::GoalInRoutine(Side direction) {
    GameMain* gm = pieces::Controller();
    if (!gm) co_return;
    gm->PrevThrowCollectItem(CollectBlockType::PocketCandy);
    const engine::Vector3 at = transform().position();
    if (const std::optional<SpawnStringEffectType> kind = GoalInEffect(direction))
        if (engine::GameObject* effect = PieceSpawn::Effect(*kind)) {
            effect->transform().SetPosition(at);
            PieceSpawn::DespawnEffect(effect, kGoalInEffectTime);
        }
    const engine::Vector3 target = pieces::GoalIconPosition(CollectBlockType::PocketCandy);
    SoundSFX::PlayCap(SFXIndex::PocketballGoalIn);
    engine::GameObject* ball = SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::PocketCollect);
    if (ball) {
        ball->transform().SetPosition(at);
        ball->transform().SetLocalScale({1, 1, 1});
    }
    // The same time drives the arrival sound and the finishing effect, so both keep step with the
    // distance flown.
    const float t = GameMain::CalculateThrowingTime(at, target);
    // Starts ahead of the landing: a flight of 1 second puts the sound at 0.85.
    SoundSFX::PlayCapDelay(this, t - kReachedSoundLead, SFXIndex::PocketballReachedTarget);
    // Counted on arrival, with or without a ball to show.
    gm->ThrowCollectItem(ball, CollectBlockType::PocketCandy, 0.1f, GamePools::PoolGamePlaying());
    co_await engine::WaitSeconds(t);
    if (engine::GameObject* finish = PieceSpawn::Effect(SpawnStringEffectType::PocketCollectFinish)) {
        finish->transform().SetPosition(target);
        finish->transform().SetLocalScale({1, 1, 1});
        PieceSpawn::DespawnEffect(finish, kFinishEffectTime);
    }
}

}  // namespace game
