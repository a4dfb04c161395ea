// Board movements: the move of one cell with everything on it, and the
// change to the next sub-board of a road level.
#include <cmath>
#include <vector>

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kQuietSeconds = 0.1f;
constexpr float kBeforeChangeSeconds = 0.75f;
constexpr float kCameraSlideSeconds = 1.0f;

// Moves one grid entry from a position to another; the source gets `empty`.
template <class Grid, class T>
void MoveEntry(Grid& grid, int fx, int fy, int tx, int ty, T empty) {
    grid[tx][ty] = grid[fx][fy];
    grid[fx][fy] = empty;
}

// The unit step towards the side of the board on which the exit gate lies:
// bottom row first, then top row, then left column, else the right side.
engine::Vector3 GateStep(const MapBoardData& record) {
    if (record.gateExitY == 0) return {0, -1, 0};
    if (record.gateExitY == record.height - 1) return {0, 1, 0};
    if (record.gateExitX == 0) return {-1, 0, 0};
    return {1, 0, 0};
}

}  // namespace

void BoardManager::ReturnPooledObjectsUnder(engine::GameObject* root, bool includeBoardActors) {
    if (!root) return;
    std::vector<engine::Ref<engine::GameObject>> found;
    std::vector<engine::Transform*> open{&root->transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        for (engine::Transform* child : t->children()) {
            found.emplace_back(&child->gameObject());
            open.push_back(child);
        }
    }
    std::vector<engine::Pool*> pools;
    if (GamePools::IsEnablePoolGameBlocks()) pools.push_back(GamePools::PoolGameBlocks());
    if (GamePools::IsEnablePoolGameEffect()) pools.push_back(GamePools::PoolGameEffect());
    if (includeBoardActors) {
        if (engine::Pool* actors = world().pools().Find(GamePools::kGamePlaying)) pools.push_back(actors);
    }
    for (engine::Pool* pool : pools)
        for (const auto& ref : found)
            if (engine::GameObject* obj = ref.Get(); obj && pool && pool->IsSpawned(obj)) pool->Despawn(obj);
}

float BoardManager::MoveSlot(int fromX, int fromY, int targetX, int targetY, float movingTime,
                             engine::Ease easeType) {
    if (!MapBoardData::InBoard(fromX, fromY) || !MapBoardData::InBoard(targetX, targetY) || !boardData)
        return movingTime;
    Slot* slot = slots[SlotKey(fromX, fromY)].Get();
    if (!slot) return movingTime;
    slots[SlotKey(targetX, targetY)] = slot;
    BoardChanges::Note();
    // The cell at each position changed: what the road keeps by position too.
    BoardChanges::NoteLinks();
    if (SlotKey(fromX, fromY) != SlotKey(targetX, targetY)) slots[SlotKey(fromX, fromY)].Reset();

    // Every per-cell entry of the record travels with the cell; walls, jelly
    // and milk belong to the board positions and stay.
    MapBoardData& r = *boardData;
    if (fromX != targetX || fromY != targetY) {
        r.slots[targetX][targetY] = true;
        r.slots[fromX][fromY] = false;
        MoveEntry(r.chips, fromX, fromY, targetX, targetY, 0);
        MoveEntry(r.blocks, fromX, fromY, targetX, targetY, IBlockType::None);
        MoveEntry(r.tunnel, fromX, fromY, targetX, targetY, 0);
        MoveEntry(r.safeObsSlot, fromX, fromY, targetX, targetY, false);
        MoveEntry(r.rockCandyTile, fromX, fromY, targetX, targetY, 0);
        MoveEntry(r.dropDirection, fromX, fromY, targetX, targetY, DropDirection::Down);
        MoveEntry(r.dropLock, fromX, fromY, targetX, targetY, false);
    }
    slot->x = targetX;
    slot->y = targetY;

    const engine::Vector3 to = GetSlotPosition(targetX, targetY);
    const float cells = engine::Vector3::Distance(slot->transform().position(), to) / slotoffset;
    const float time = movingTime * std::cbrt(cells);
    engine::tween::KillTweensOf(slot->transform());
    engine::tween::Move(slot->transform(), to, time).SetEase(easeType);
    return time;
}

engine::Routine BoardManager::GoNextMapOrClear() {
    ++CurrentMapIndex;
    const int count = MapData::main ? MapData::main->SubMapCount() : 0;
    // Past the last sub-board there is nothing to move to; the level's
    // result is level play's business.
    if (CurrentMapIndex >= count) co_return;
    co_await MoveNextMap();
}

engine::Routine BoardManager::MoveNextMap() {
    co_await Utils::WaitFor(
        [] {
            GameMain* gm = GameMain::main.Get();
            return !gm || gm->CanIWait();
        },
        kQuietSeconds);
    MapData* level = MapData::main.get();
    // A change needs a board after this one: nothing may rebuild an earlier
    // board (the level's first board would come back mid-level).
    if (!level || level->currentBoardDataIndex + 1 >= level->SubMapCount() || !boardData || oldSlotGroup) {
        engine::Log::Info("FennickGame BoardManager MoveNextMap: no next sub-board, the board stays");
        co_return;
    }
    if (GameMain* gm = GameMain::main.Get()) gm->IsMovingNextMap = true;
    co_await engine::WaitSeconds(kBeforeChangeSeconds);

    if (CPanelGameUI* panel = CPanelGameUI::Instance())
        panel->EnableGameCameraMasking(CPanelGameUI::GameCameraMaskingType::Marzipath);
    if (engine::GameObject* group = slotGroup.Get())
        for (SlotGravity* fall : group->GetComponentsInChildren<SlotGravity>(true)) world().Destroy(fall);
    oldSlotGroup = slotGroup;
    slotGroup.Reset();
    co_await engine::NextFrame();

    level = MapData::main.get();
    if (!level || !boardData) co_return;
    if (GameMain* gm = GameMain::main.Get()) gm->SetBestMovesNull();
    const engine::Vector3 step = GateStep(*boardData);
    ++level->currentBoardDataIndex;
    level->currentLineDataIndex = 0;
    const engine::Ref<engine::GameObject> oldOutline = BoardOutlineGroup;
    BoardOutlineGroup.Reset();
    CreateBoard();

    const float span = step.y != 0 ? slotoffset * static_cast<float>(MapData::MaxHeight) + slotoffset
                                   : slotoffset * static_cast<float>(MapData::MaxWidth) + slotoffset;
    const engine::Vector3 shift = step * span;
    if (engine::GameObject* group = slotGroup.Get()) {
        engine::Vector3 p = group->transform().position();
        if (engine::GameObject* old = oldSlotGroup.Get()) p = old->transform().position();
        group->transform().SetPosition(p + shift);
    }
    if (engine::Camera* camera = engine::Camera::Main())
        engine::tween::Move(camera->transform(), camera->transform().position() + shift, kCameraSlideSeconds);
    co_await engine::WaitSeconds(kCameraSlideSeconds);

    if (engine::GameObject* outline = oldOutline.Get()) world().Destroy(outline);
    if (engine::GameObject* old = oldSlotGroup.Get()) {
        ReturnPooledObjectsUnder(old, false);
        old->SetActive(false);
        world().Destroy(old);
    }
    oldSlotGroup.Reset();
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->DisableGameCameraMasking();
    if (GameMain* gm = GameMain::main.Get()) gm->IsMovingNextMap = false;
}

}  // namespace game
