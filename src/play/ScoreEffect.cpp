#include "play/ScoreEffect.h"

namespace game {

void ScoreEffect::SetScoreEffect(int /*score*/, engine::Vector3 /*position*/, int /*colorId*/) {}

}  // namespace game
