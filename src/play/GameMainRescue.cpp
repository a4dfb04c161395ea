// The rescue goal: a figure under the board's cells is freed once nothing
// covers any of its cells, and then flies to its goal icon.
#include <string>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "pieces/ChocolateJail.h"
#include "pieces/GreenSlimeChild.h"
#include "pieces/SoundSFX.h"
#include "pieces/SpriteDrink.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kJumpSeconds = 1;        // the freed figure's jump before its flight
constexpr float kFlightStartDelay = 0.1f;

// What keeps a figure under the board: these obstacles, or rock candy.
bool CoversFigure(const Slot& slot) {
    const BlockInterface* block = slot.GetBlock();
    if (dynamic_cast<const ChocolateJail*>(block) || dynamic_cast<const GreenSlimeChild*>(block) ||
        dynamic_cast<const SpriteDrink*>(block))
        return true;
    return slot.IsExistRockCandy();
}

}  // namespace

void GameMain::CheckRescueGingerMan(int x, int y) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData || !MapBoardData::InBoard(x, y)) return;
    const MapBoardData& data = *board->boardData;
    const RescueGingerManSize size = data.rescueGinerManSize[x][y];
    if (size == RescueGingerManSize::Null) return;
    const int anchorX = x - data.rescueGingerManSubPosX[x][y];
    const int anchorY = y + data.rescueGingerManSubPosY[x][y];
    const int width = Utils::GetRescueGingerManSizeWidth(size);
    const int height = Utils::GetRescueGingerManSizeHeight(size);
    // Cells are found by where they stand now: sections may have moved them.
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            if (const Slot* slot = board->GetSlotFromSlotPosition(anchorX + j, anchorY - i); slot && CoversFigure(*slot))
                return;
    const Slot* anchor = board->GetSlotFromSlotPosition(anchorX, anchorY);
    if (!anchor) return;
    // Leaving the map frees the figure once, however many calls reach it.
    const auto it = board->ObjRescueGingerMan.find(std::to_string(anchor->x) + "x" + std::to_string(anchor->y));
    if (it == board->ObjRescueGingerMan.end()) return;
    const engine::Ref<engine::GameObject> figure = it->second;
    board->ObjRescueGingerMan.erase(it);
    StartRoutine(AnimateRescueGingerManObject(figure, size));
}

engine::Routine GameMain::AnimateRescueGingerManObject(engine::Ref<engine::GameObject> figure,
                                                       RescueGingerManSize size) {
    engine::GameObject* obj = figure.Get();
    if (!obj) co_return;
    PrevThrowCollectItem(CollectBlockType::RescueGingerMan);
    const bool wide = Utils::GetRescueGingerManSizeWidth(size) > Utils::GetRescueGingerManSizeHeight(size);
    if (engine::Animator* animator = obj->GetComponent<engine::Animator>())
        animator->SetTrigger(wide ? "Rotation" : "NoRotation");
    // Above the board from now on, as every flying goal object is.
    for (engine::SpriteRenderer* sprite : obj->GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->sortingLayerName = "GameEffect";
    SoundSFX::Play(SFXIndex::GingerManRemove);
    co_await engine::WaitSeconds(kJumpSeconds);
    // Counted even when the board went meanwhile: the figure was freed.
    ThrowCollectItem(figure.Get(), CollectBlockType::RescueGingerMan, kFlightStartDelay, nullptr);
}

}  // namespace game
