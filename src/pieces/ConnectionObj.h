#pragma once
// A road-connection object standing on its cell in place of a piece. No hit
// or booster reaches it: when the milk road reaches its cell it leaves the
// cell once and flies to its goal icon, which takes it on arrival.
#include "pieces/BlockInterface.h"

namespace game {

class ConnectionObj : public BlockInterface {
public:
    void Initialize() override;
    void Rescue();
};

}  // namespace game
