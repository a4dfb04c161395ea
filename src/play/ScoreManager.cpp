#include "play/ScoreManager.h"

#include <array>

namespace game {
namespace {

constexpr std::array<int, static_cast<int>(ScoreType::Max)> kUnits{
    60, 60, 120, 200, 120, 200, 120, 200, 120, 200, 240, 240, 320, 520, 320, 240, 520, 400, 600, 800, 3000, 4000};

}  // namespace

int ScoreManager::GetScoreUnit(ScoreType type) const {
    int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(kUnits.size()) ? kUnits[i] : 0;
}

}  // namespace game
