#include "pieces/RockCandy.h"

#include "play/GameMain.h"

namespace game {

bool RockCandy::Crush() {
    if (level_ <= 0) return false;
    if (--level_ > 0) return false;
    if (GameMain* gm = GameMain::main.Get()) gm->DecreaseCollect(CollectBlockType::RockCandy, true);
    return true;
}

}  // namespace game
