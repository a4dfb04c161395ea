#pragma once
// A drop wall between two cells (same placement as Wall); it cuts only the
// straight link. Board records have no drop-wall token, so none is placed.
#include "engine/Component.h"

namespace game {

class DropWall : public engine::Component {
public:
    bool h = false;
    int x = 4;
    int y = 3;

    void Initialize();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
