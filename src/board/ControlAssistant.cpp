#include "board/ControlAssistant.h"

#include <algorithm>
#include <cmath>

#include "board/AnimationAssistant.h"
#include "board/InPlay.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/SpawnStringBlockType.h"
#include "foundation/Utils.h"
#include "pieces/BombMixEffect.h"
#include "pieces/CandyChip.h"
#include "pieces/Chip.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SmallCandyMixEffect.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kQuarterDegrees = 45;

engine::Vector2 SideVector(Side side) {
    return {static_cast<float>(Utils::SideOffsetX(side)), static_cast<float>(Utils::SideOffsetY(side))};
}

// Whether `move` lies within 45 degrees of the straight side's direction.
// Compared without angles, so a drag exactly on a diagonal counts for both
// of its sides.
bool WithinQuarter(Side side, engine::Vector2 move) {
    const engine::Vector2 d = SideVector(side);
    const float along = d.x * move.x + d.y * move.y;
    const float across = d.x * move.y - d.y * move.x;
    return along > 0 && along * along >= across * across;
}

float AngleDegrees(engine::Vector2 a, engine::Vector2 b) {
    const float m = a.Magnitude() * b.Magnitude();
    if (m <= 0) return 180;
    const float c = std::clamp((a.x * b.x + a.y * b.y) / m, -1.0f, 1.0f);
    return std::acos(c) * 180.0f / 3.14159265f;
}

// The piece the finger is on: the hit object's own piece, else its cell's.
Chip* TouchedChip(engine::Collider2D* hit) {
    if (!hit) return nullptr;
    if (Chip* chip = hit->GetComponent<Chip>()) return chip;
    Slot* cell = hit->GetComponent<Slot>();
    return cell ? cell->GetChip() : nullptr;
}

// The cell the finger is on: the hit piece's cell, else the hit cell.
Slot* TouchedSlot(engine::Collider2D* hit) {
    if (!hit) return nullptr;
    if (Chip* chip = hit->GetComponent<Chip>()) return chip->GetSlot();
    return hit->GetComponent<Slot>();
}

}  // namespace

void ControlAssistant::OnCreate() {
    main = this;
    UseMobileInput(engine::Platform::IsMobile());
}

void ControlAssistant::OnDestroy() {
    if (main == this) main.Reset();
}

void ControlAssistant::UseMobileInput(bool mobile) {
    isMobilePlatform = mobile;
    inputEvent = mobile ? &ControlAssistant::TouchStep : &ControlAssistant::MouseStep;
}

void ControlAssistant::OnUpdate() {
    if (engine::Time::TimeScale() == 0) return;
    GameMain* gm = GameMain::main.Get();
    if (gm && !gm->isGameResult && inputEvent) (this->*inputEvent)();
    gm = GameMain::main.Get();
    if (firstTap && gm && gm->isPlaying) {
        waitingTimeAfterFirstTap += engine::Time::DeltaTime();
        if (waitingTimeAfterFirstTap > waitingLimitTime) {
            waitingTimeAfterFirstTap = 0;
            firstTap = false;
            ReleasePressedChip();
        }
    }
}

engine::Collider2D* ControlAssistant::Cast(engine::Vector2 point) const {
    return engine::Physics2D::RaycastScreen(controlCamera.Get(), engine::Vector3(point)).collider;
}

// Both steps read the first touch or the mouse and share the press and the
// hold; the hold runs in the frame of the press too, so a new press is a tap
// at once.
void ControlAssistant::TouchStep() {
    if (engine::Input::TouchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began && !Press(touch.position)) return;
    Hold(touch.position);
}

void ControlAssistant::MouseStep() {
    const engine::Vector2 point(engine::Input::MousePosition());
    if (engine::Input::GetMouseButtonDown(0) && !Press(point)) return;
    // A released button leaves the press pending for the next click.
    if (!engine::Input::GetMouseButton(0)) return;
    if (engine::Input::GetMouseButtonUp(0)) {
        ReleasePressedChip();
        return;
    }
    Hold(point);
}

bool ControlAssistant::Press(engine::Vector2 point) {
    engine::Collider2D* hit = Cast(point);
    if (!hit) return false;
    Chip* touched = TouchedChip(hit);
    if (InPlay(pressedChip) || InPlay(pressedCandyChip)) {
        if (!touched) return false;
        // A second tap on a neighbour swaps toward it.
        if (IsPressedNeighbour(touched)) {
            CheckSwap(point - pressPoint);
            return false;
        }
    }
    pressedChip = touched;
    pressedCandyChip = dynamic_cast<CandyChip*>(touched);
    pressPoint = point;
    OnTimerAfterFirstTap();
    return true;
}

bool ControlAssistant::IsPressedNeighbour(const Chip* touched) const {
    const Slot* cell = touched->GetSlot();
    if (!cell) return false;
    for (const Chip* pressed : {static_cast<const Chip*>(InPlay(pressedChip)),
                                static_cast<const Chip*>(InPlay(pressedCandyChip))}) {
        const Slot* pressedCell = pressed ? pressed->GetSlot() : nullptr;
        if (!pressedCell) continue;
        for (Side side : Utils::straightSides)
            if (pressedCell->Item(side) == cell) return true;
    }
    return false;
}

void ControlAssistant::Hold(engine::Vector2 point) {
    if (!InPlay(pressedChip) && !InPlay(pressedCandyChip)) return;
    CheckCantSwap(point);
    if (Cast(point))
        CheckSwap(point - pressPoint);
    else
        ReleasePressedChip();
}

void ControlAssistant::CheckCantSwap(engine::Vector2 point) {
    engine::Collider2D* hit = Cast(point);
    const Slot* cell = TouchedSlot(hit);
    if (hit && !(cell && cell->GetBlock())) return;
    Chip* shaken = InPlay(pressedChip) ? InPlay(pressedChip) : InPlay(pressedCandyChip);
    if (AnimationAssistant* animator = AnimationAssistant::main.Get()) animator->ShakeChip(shaken);
}

Slot* ControlAssistant::GetSlotFromTouch() const {
    engine::Vector2 point;
    if (isMobilePlatform) {
        if (engine::Input::TouchCount() == 0) return nullptr;
        point = engine::Input::GetTouch(0).position;
    } else {
        point = engine::Vector2(engine::Input::MousePosition());
    }
    return TouchedSlot(Cast(point));
}

void ControlAssistant::ReleasePressedChip() {
    pressedChip.Reset();
    pressedCandyChip.Reset();
}

void ControlAssistant::OnTimerAfterFirstTap() {
    if (!InPlay(pressedChip) && !InPlay(pressedCandyChip)) return;
    firstTap = true;
    waitingTimeAfterFirstTap = 0;
}

// Swaps wait for a quiet board, the end of the turn, a move left and no
// decided or already reached result.
bool ControlAssistant::CanSwapNow() const {
    GameMain* gm = GameMain::main.Get();
    if (!gm || !gm->isPlaying || gm->PauseControl || !gm->CanIWait()) return false;
    if (gm->isConnectedMarzipath || gm->isGameResult || !gm->isTurnResultEnd || gm->moveCount == 0) return false;
    if (gm->IsGameSuccess(true) || gm->canBombCandyFactory) return false;
    return !pieces::IsPopupOpen() && Slot::isFirstJellyComplete;
}

void ControlAssistant::CheckSwap(engine::Vector2 move) {
    if (!CanSwapNow()) {
        ReleasePressedChip();
        return;
    }
    if (move.Magnitude() >= kSwapDragLength) {
        Drag(move);
        ReleasePressedChip();
        return;
    }
    Tap();
}

// Every straight side within 45 degrees of the drag acts; one swap runs at
// a time, so on an exact diagonal the second side acts only when the first
// could not swap.
void ControlAssistant::Drag(engine::Vector2 move) {
    if (EnableDiagonicSwap) {
        DragDiagonal(move);
        return;
    }
    for (Side side : Utils::straightSides)
        if (WithinQuarter(side, move)) DragToward(side);
}

void ControlAssistant::DragDiagonal(engine::Vector2 move) {
    Side best = Side::Null;
    float bestAngle = kQuarterDegrees;
    for (Side side : Utils::allSides) {
        const float angle = AngleDegrees(SideVector(side), move);
        if (angle <= bestAngle) {
            bestAngle = angle;
            best = side;
        }
    }
    Chip* chip = InPlay(pressedChip);
    if (best != Side::Null && chip && chip->parentSlot) chip->Swap(best);
}

void ControlAssistant::DragToward(Side side) {
    GameMain* gm = GameMain::main.Get();
    CandyChip* candy = InPlay(pressedCandyChip);
    if (candy && candy->parentSlot && gm && gm->CanIMatch()) {
        DragCandy(candy, side);
        return;
    }
    Chip* chip = InPlay(pressedChip);
    if (!chip || !chip->parentSlot) return;
    const Slot* near = chip->parentSlot->Item(side);
    if (near && !near->canBeControl) return;
    chip->Swap(side);
}

bool ControlAssistant::DragCandy(CandyChip* candy, Side side) {
    Slot* cell = candy ? candy->GetSlot() : nullptr;
    if (!cell || cell->GetBlock()) return false;
    const Slot* target = cell->Item(side);
    if (!target || !target->canBeControl) return false;
    const Chip* piece = target->GetChip();
    if (piece && piece->chipType == ChipType::MouseChip) return false;
    if (piece && !target->GetBlock() && BombMixEffect::ContainsPair(ChipType::CandyChip, piece->chipType)) {
        candy->Swap(side);
        return true;
    }
    RollCandy(candy, cell, side);
    return true;
}

void ControlAssistant::RollCandy(CandyChip* candy, Slot* cell, Side side) {
    engine::Ref<GameMain> gm = GameMain::main;
    gm->TurnStart();
    engine::Ref<Slot> rollCell(cell);
    const engine::Vector3 position = candy->transform().position();
    candy->CrushCandyChip();
    engine::GameObject* obj = PieceSpawn::Block(SpawnStringBlockType::SmallCandyMixEffect);
    auto* roll = obj ? obj->GetComponent<SmallCandyMixEffect>() : nullptr;
    if (roll && rollCell) {
        // One unit nearer the camera, over the pieces it rolls across.
        roll->transform().SetPosition(position + engine::Vector3{0, 0, -1});
        rollCell->SetChip(roll);
        roll->Rolling(side);
    } else if (obj) {
        PieceSpawn::DespawnBlock(obj);
    }
    // The candy is spent either way: the move is counted.
    if (gm) gm->TurnEnd(true);
}

void ControlAssistant::Tap() {
    Chip* chip = InPlay(pressedChip);
    if (!chip) return;
    const Slot* cell = chip->GetSlot();
    if (cell && !cell->canBeControl) {
        ReleasePressedChip();
        return;
    }
    chip->OnClick();
}

}  // namespace game
