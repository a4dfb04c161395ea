/*
 * Looks up unit scores and adds points with limits.
 */
#include "play/ScoreManager.h"

#include <algorithm>
#include <limits>

namespace game {

int ScoreManager::GetScoreUnit(ScoreType type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(scoreArray.size()) ? scoreArray[static_cast<size_t>(i)] : 0;
}

// Summing in long long lets 2147483000 plus 1000 stop at 2147483647, and 50 minus 80 at 0.
int ScoreManager::Add(int score, long long points) {
    const long long sum = static_cast<long long>(score) + points;
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace game
