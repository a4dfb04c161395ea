#include "play/ScoreManager.h"

namespace game {

int ScoreManager::GetScoreUnit(ScoreType type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(scoreArray.size()) ? scoreArray[static_cast<size_t>(i)] : 0;
}

}  // namespace game
