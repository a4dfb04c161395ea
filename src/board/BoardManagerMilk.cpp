// The milk layer of a cell: the road's milk, which flows in from the filled
// neighbours and the entry gate and fills the cell in two steps of 0.12 s,
// and the cracker milk, shown row by row without any flow.
#include <algorithm>
#include <array>
#include <vector>

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "foundation/GamePools.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr const char* kBubbleDespawn = "InvokeBubbleEffectDespawn";

// The effect pool's templates of the straight and the diagonal flow (the
// shared name table has none for them; the board templates register both).
constexpr const char* kFlow = "Eff_fillmilk";
constexpr const char* kFlowDiagonal = "Eff_fillmilk_diagonal";

struct MilkSource {
    Side side;
    const char* effect;
    float angle;
};

// The flow effect and its turn about z by the side the milk comes from.
constexpr MilkSource kSources[] = {
    {Side::Top, kFlow, 180},           {Side::Bottom, kFlow, 0},
    {Side::Right, kFlow, 90},          {Side::Left, kFlow, -90},
    {Side::TopRight, kFlowDiagonal, 90}, {Side::TopLeft, kFlowDiagonal, 180},
    {Side::BottomRight, kFlowDiagonal, 0}, {Side::BottomLeft, kFlowDiagonal, -90},
};

const MilkSource& SourceOf(Side side) {
    for (const MilkSource& s : kSources)
        if (s.side == side) return s;
    return kSources[0];
}

bool Contains(const std::vector<Side>& sides, Side side) {
    return std::find(sides.begin(), sides.end(), side) != sides.end();
}

}  // namespace

void Slot::ShowMilkLayer(bool show) {
    engine::SpriteRenderer* milk = MilkLayer.Get();
    if (!milk) return;
    milk->SetEnabled(show);
    if (milk->transform().childCount() > 0) milk->transform().GetChild(0)->gameObject().SetActive(show);
}

namespace {

// The straight sides that make up each side, vertical then horizontal (what
// Utils::SideVertical and SideHorizontal answer), by Side value: the milk's
// spread asks for them many times a frame.
constexpr std::array<std::array<Side, 2>, Slot::kSideCount> kStraightParts{{
    {Side::Null, Side::Null},
    {Side::Top, Side::Null},
    {Side::Bottom, Side::Null},
    {Side::Null, Side::Right},
    {Side::Null, Side::Left},
    {Side::Top, Side::Right},
    {Side::Top, Side::Left},
    {Side::Bottom, Side::Right},
    {Side::Bottom, Side::Left},
}};

}  // namespace

bool Slot::IsMilkBesideDiagonal(Side diagonal) const {
    const int i = static_cast<int>(diagonal);
    if (i <= 0 || i >= kSideCount) return false;
    const Slot* vertical = Item(kStraightParts[i][0]);
    const Slot* horizontal = Item(kStraightParts[i][1]);
    return (vertical && vertical->isFillSweet) || (horizontal && horizontal->isFillSweet);
}

void Slot::FillMilk() {
    if (IsFilledSweet) return;
    std::vector<Side> straight, diagonal;
    BoardManager* board = BoardManager::main.Get();
    const MapBoardData* record = board ? board->boardData.get() : nullptr;
    if (record && x == record->gateEnterX && y == record->gateEnterY) {
        const Side gate = board->GetGateDirection(x, y);
        if (!Contains(fillingSide, gate)) {
            straight.push_back(gate);
            fillingSide.push_back(gate);
        }
    }
    for (Side side : Utils::allSides) {
        Slot* near = Item(side);
        if (!near || Contains(fillingSide, side) || !near->IsFilledSweet) continue;
        if (Utils::IsDiagonalSide(side)) {
            if (!straight.empty()) continue;
            if (!IsMilkBesideDiagonal(side)) continue;
            diagonal.push_back(side);
        } else {
            straight.push_back(side);
        }
        fillingSide.push_back(side);
    }
    ShowMilkLayer(false);
    GameMain* gm = GameMain::main.Get();
    for (Side side : diagonal.empty() ? straight : diagonal) {
        const MilkSource& source = SourceOf(side);
        engine::GameObject* flow = GamePools::Spawn(GamePools::kGameEffect, source.effect);
        if (!flow) continue;
        flow->transform().SetPosition(transform().position());
        flow->transform().SetEulerAngles({0, 0, source.angle});
        if (engine::Pool* pool = GamePools::PoolGameEffect(); pool && pool->IsSpawned(flow))
            pool->Despawn(flow, fillingMilkEffectTime);
        if (gm) ++gm->fillingMilkEffectCount;
        Invoke(kBubbleDespawn, fillingMilkEffectTime, [this] { InvokeBubbleEffectDespawn(); });
    }
    StartRoutine(FillingMilk());
    StartRoutine(waitNextFrameMilkFill());
}

engine::Routine Slot::waitNextFrameMilkFill() {
    co_await engine::EndOfFrame();
    // Restarted fills end here again: only the first end opens a diagonal.
    if (!isFillSweet) BoardChanges::NoteMilk();
    isFillSweet = true;
}

engine::Routine Slot::FillingMilk() {
    fillMilkFrameCount = 0;
    // Started only by FillMilk on a cell not yet full: no change to count.
    IsFilledSweet = false;
    co_await engine::WaitSeconds(kFillMilkStepTime);
    ++fillMilkFrameCount;
    co_await engine::WaitSeconds(kFillMilkStepTime);
    GameMain* gm = GameMain::main.Get();
    if (engine::SpriteRenderer* milk = MilkLayer.Get(); milk && gm) milk->sprite = gm->SpriteFilledMilk;
    ShowMilkLayer(true);
    // A restarted fill has runs still going: the exit pours once, when the
    // cell first turns full.
    const bool justFilled = !IsFilledSweet;
    IsFilledSweet = true;
    if (justFilled) BoardChanges::NoteMilk();
    BoardManager* board = BoardManager::main.Get();
    const MapBoardData* record = board ? board->boardData.get() : nullptr;
    if (justFilled && record && record->IsExitPosition(x, y)) board->StartEffectMarzipathGateFillMilk(false);
}

void Slot::FillMilkTile() { ShowMilkLayer(true); }

void Slot::InvokeBubbleEffectDespawn() {
    GameMain* gm = GameMain::main.Get();
    if (gm && gm->fillingMilkEffectCount > 0) --gm->fillingMilkEffectCount;
}

void BoardManager::GenerateMilkTileFirst() {
    GameMain* gm = GameMain::main.Get();
    if (gm) gm->curOreoMilkHeight = 0;
    if (!boardData) return;
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y) {
            Slot* slot = GetSlot(x, y);
            if (!slot || !boardData->milkTile[x][y]) continue;
            if (gm) gm->curOreoMilkHeight = std::max(gm->curOreoMilkHeight, y);
            slot->FillMilkTile();
        }
}

void BoardManager::GenerateMilkTileRow(int height) {
    if (height < 0 || height >= BoardHeight()) return;
    for (int x = 0; x < BoardWidth(); ++x)
        if (Slot* slot = GetSlot(x, height)) slot->FillMilkTile();
}

}  // namespace game
