#pragma once
// A ribbon: one link of a chain of ribbons, with up to three knots. Hits cut
// knots; when the last knot of a ribbon is cut and no knot is left anywhere
// on its chain, the chain rolls up outward from it, each ribbon asking its
// neighbours to go in turn. A knot-free ribbon on a chain that still has a
// knot stays until a neighbour's roll-up asks it to go.
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sound.h"
#include "foundation/Side.h"
#include "foundation/SpawnStringEffectType.h"
#include "pieces/BlockInterface.h"

namespace game {

class Ribbon : public BlockInterface {
public:
    static constexpr int kMaxKnots = 3;
    static constexpr float kHalfCell = 34;

    bool CanRemoveRibbon = false;
    bool checkRemove = false;
    // "H", "V", the corners "TL", "TR", "BL", "BR", or an end piece "S" + side letter.
    std::string curRibbonName;
    std::map<int, engine::Ref<engine::GameObject>> dicKnot;
    int knotLevel = 0;
    engine::SoundHandle loopSound;
    engine::Ref<Ribbon> nextRibbon;
    engine::Ref<Ribbon> prevRibbon;
    Side startDir = Side::Null;

    bool EnableBoosterHammer() const override { return knotLevel > 0; }
    bool CanBeCrushedByNearSlot() const override { return knotLevel > 0; }
    // Every obstacle holds its cell; the named set-up also resets the links and the shape.
    void Initialize() override { HoldCell(); }
    void Initialize(const std::string& name);
    void BlockCrush(int fromCrushId, int subId) override;

    // The link that is not `start`: the previous one unless it is start, else
    // the next one unless it is start, else none.
    Ribbon* GetOtherRibbon(const Ribbon* start) const;
    // Levels 1 to 3 only: the knots left and the shape, with the knot picture.
    void CreateKnot(int level, const std::string& name);
    // The direction from `target` toward this ribbon's cell.
    Side GetDirectionStartEffect(const Slot* target) const;
    // Asks the previous, then the next ribbon to go.
    void RemoveNextRibbon();
    // Once: the common removal, destroyed at once.
    void RemoveCurrentRibbon();

    // The turns of the knot, the roller and the removal effect (Euler degrees).
    static engine::Vector3 KnotRotation(const std::string& name);
    static engine::Vector3 RollerRotation(Side startDir);
    static engine::Vector3 EffectRotation(const std::string& name, Side startDir);
    // Where an end piece's last roll stands in its cell.
    static engine::Vector3 RollerEndPosition(Side startDir);
    bool IsEndPiece() const { return curRibbonName.find('S') != std::string::npos; }

protected:
    void OnDestroy() override;

private:
    engine::Routine ProcessCutKnot(int level);
    engine::Routine ProcessRollUp();
    void HideOwnSprite();
    engine::GameObject* ShowEffect(SpawnStringEffectType kind, float life);
    void DoMoveRoller(engine::GameObject* roller, float time);
    void StopLoopSound();
};

}  // namespace game
