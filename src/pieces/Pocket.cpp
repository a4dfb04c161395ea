#include "pieces/Pocket.h"

#include "engine/GameObject.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringGamePlaying.h"
#include "pieces/PieceServices.h"
#include "pieces/SoundSFX.h"

namespace game {

void Pocket::GoalIn(Side /*direction*/) {
    GameMain* gm = pieces::Controller();
    if (!gm) return;
    gm->PrevThrowCollectItem(CollectBlockType::PocketCandy);
    SoundSFX::PlayCap(SFXIndex::PocketballGoalIn);
    const std::string& name = SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::PocketCollect);
    engine::GameObject* ball = name.empty() ? nullptr : GamePools::Spawn(GamePools::kGamePlaying, name);
    if (ball) {
        ball->transform().SetPosition(transform().position());
        ball->transform().SetLocalScale({1, 1, 1});
    }
    gm->ThrowCollectItem(ball, CollectBlockType::PocketCandy, 0.1f, GamePools::PoolGamePlaying());
}

}  // namespace game
