#pragma once
// The score table: points by score kind.
#include "foundation/Singletons.h"
#include "play/ScoreType.h"

namespace game {

class ScoreManager : public Singleton<ScoreManager> {
public:
    static constexpr int baseBlockScore = 20;  // points per extra crushed piece

    // 0 for None and for values outside the table.
    int GetScoreUnit(ScoreType type) const;
};

}  // namespace game
