#pragma once
// The score table: points by score kind.
#include <array>

#include "foundation/Singletons.h"
#include "play/ScoreType.h"

namespace game {

class ScoreManager : public Singleton<ScoreManager> {
public:
    static constexpr int baseBlockScore = 20;  // points per extra crushed piece

    // Unit score of each kind, indexed by its value.
    std::array<int, static_cast<int>(ScoreType::Max)> scoreArray{
        60, 60, 120, 200, 120, 200, 120, 200, 120, 200, 240, 240, 320, 520, 320, 240, 520, 400, 600, 800, 3000, 4000};

    // 0 for None and for values outside the table.
    int GetScoreUnit(ScoreType type) const;

    // A score plus points, held within 0 and the largest int instead of
    // wrapping round: every sum into the level score goes through it.
    static int Add(int score, long long points);
};

}  // namespace game
