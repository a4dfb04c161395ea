/*
 * Plays out a yarn whose button loses a level per hit and which, once the last level is gone,
 * unravels along its threads. dicYarnImg holds the thread pictures and dicYarn the partners, both
 * by side, so a link is known to two yarns and is broken at both ends. The unravelling passes from
 * yarn to yarn in one direction, removing the ones it leaves, until it meets a yarn that still has
 * a button. That yarn forgets the link, or is finished off when it has no thread left.
 */
#include "pieces/Yarn.h"

#include <string>

#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "pieces/CellEffect.h"
#include "pieces/PieceServices.h"
#include "pieces/SoundSFX.h"

namespace game {
namespace {

constexpr float kCutEffectTime = 1;
constexpr float kLastCutEffectTime = 1.5f;
constexpr float kBeforeUnravel = 0.5f;
constexpr float kAfterUnravel = 1;
constexpr float kPathStep = 0.1f;
constexpr float kThreadEffectTime = 5;
constexpr float kFinishEffectTime = 1.5f;
constexpr float kFinishEffectTimeLevel3 = 1.433f;
constexpr float kFinishSound = 0.5f;
constexpr float kFinishRemove = 0.2f;

SpawnStringEffectType CutEffect(int levelCut) {
    switch (levelCut) {
        case 2: return SpawnStringEffectType::RemoveClothButtonHP2;
        case 3: return SpawnStringEffectType::RemoveClothButtonHP3;
        default: return SpawnStringEffectType::RemoveClothButtonHP1;
    }
}

// Level 1 has no separate finish effect here and reuses its cut effect.
SpawnStringEffectType FinishEffect(int level) {
    switch (level) {
        case 2: return SpawnStringEffectType::RemoveClothButtonHP2Finish;
        case 3: return SpawnStringEffectType::RemoveClothButtonHP3Finish;
        default: return SpawnStringEffectType::RemoveClothButtonHP1;
    }
}

void DestroyObject(engine::Ref<engine::GameObject>& obj) {
    if (engine::GameObject* o = obj.Get()) o->world().Destroy(o);
    obj.Reset();
}

}  // namespace

void Yarn::CreateYarn(Side side) {
    if (dicYarnImg.contains(side)) return;
    engine::GameObject* img = pieces::MakeContentItem("YarnImg");
    if (!img) return;
    engine::Transform& t = img->transform();
    t.SetParent(&transform(), false);
    switch (side) {
        case Side::Top: t.SetLocalPosition({0, kThreadOffset, 0}); break;
        case Side::Bottom: t.SetLocalPosition({0, -kThreadOffset, 0}); break;
        case Side::Right: t.SetLocalPosition({kThreadOffset, 0, 0}); break;
        case Side::Left: t.SetLocalPosition({-kThreadOffset, 0, 0}); break;
        default: break;
    }
    if (side == Side::Right || side == Side::Left) t.SetLocalEulerAngles({0, 0, 270});
    dicYarnImg[side] = img;
}

void Yarn::SetSideYarn(Side side, Yarn* yarn) {
    if (!yarn || dicYarn.contains(side)) return;
    dicYarn[side] = yarn;
}

void Yarn::CreateClothButton(int level) {
    if (level < 1 || level > kMaxLevel) return;
    // Stored before the picture is made, so hits count by level even when no picture could be
    // built.
    clothButtonLevel = level;
    if (dicClothButton.contains(level) && dicClothButton[level].Get()) return;
    engine::GameObject* button = pieces::MakeContentItem("ribbon_0" + std::to_string(level) + "_before");
    if (!button) return;
    button->transform().SetParent(&transform(), false);
    button->transform().SetLocalPosition({});
    button->transform().SetAsLastSibling();
    dicClothButton[level] = button;
}

bool Yarn::HasThread(Side side) const {
    auto it = dicYarnImg.find(side);
    // An entry can outlive its picture, so the object itself is checked too.
    return it != dicYarnImg.end() && it->second.Get();
}

Yarn* Yarn::LinkedYarn(Side side) const {
    auto it = dicYarn.find(side);
    return it == dicYarn.end() ? nullptr : it->second.Get();
}

void Yarn::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    if (clothButtonLevel <= 0) return;
    if (auto it = dicClothButton.find(clothButtonLevel); it != dicClothButton.end()) {
        DestroyObject(it->second);
        dicClothButton.erase(it);
    }
    // Lowered before the routine waits, so quick hits each count. From 3, a first hit starts the
    // routine with 2; a second hit within its one-second wait starts another with 1, and the first
    // then finds 1 instead of 2 and draws nothing.
    --clothButtonLevel;
    StartRoutine(ProcessCrushClothButton(clothButtonLevel));
}

engine::Routine Yarn::ProcessCrushClothButton(int level) {
    SoundSFX::PlayCap(SFXIndex::ClothButtonBreak);
    const float effectTime = level == 0 ? kLastCutEffectTime : kCutEffectTime;
    // The argument is the level that remains, so the one just cut is one higher.
    ShowEffect(CutEffect(level + 1), effectTime);
    if (level > 0) {
        co_await engine::WaitSeconds(effectTime);
        // A cut that came meanwhile has its own picture to make.
        if (clothButtonLevel == level) CreateClothButton(level);
        co_return;
    }
    co_await engine::WaitSeconds(kBeforeUnravel);
    SoundSFX::PlayCap(SFXIndex::ClothButtonBreakFinal);
    for (Side side : Utils::straightSides) RemoveYarnPath(side);
    co_await engine::WaitSeconds(kAfterUnravel);
}

void Yarn::RemoveYarnPath(Side side) { StartRoutine(ProcessRemoveYarnPath(side)); }

void Yarn::CrushClothButtonAllLevel() { StartRoutine(ProcessCrushClothButtonAllLevel()); }

void Yarn::BreakThread(Side side) {
    auto it = dicYarnImg.find(side);
    if (it == dicYarnImg.end()) return;
    if (engine::GameObject* img = it->second.Get()) {
        // Read before the picture is destroyed below, so the effect appears at the thread and not
        // at the cell.
        const engine::Vector3 at = img->transform().position();
        ShowEffect(SpawnStringEffectType::RemoveYarn, kThreadEffectTime, &at);
        SoundSFX::PlayCap(SFXIndex::YarnBreak);
    }
    DestroyObject(it->second);
    dicYarnImg.erase(it);
}

// Going Right, this breaks the yarn's own Right thread, then the far yarn's Left one, and removes
// this yarn. The far yarn's state decides the rest: without a button it carries on to the Right
// itself, with a button but no threads it is finished off, and otherwise it only drops its link
// back.
engine::Routine Yarn::ProcessRemoveYarnPath(Side side) {
    const Side mirror = Utils::MirrorSide(side);
    co_await engine::WaitSeconds(kPathStep);
    if (HasThread(side) && LinkedYarn(side)) {
        BreakThread(side);
        co_await engine::WaitSeconds(kPathStep);
    }
    // Read again after the wait: the far yarn may have gone meanwhile.
    Yarn* far = LinkedYarn(side);
    if (!far) co_return;
    if (far->HasThread(mirror)) far->BreakThread(mirror);
    DestroyBlock();
    if (far->destroying) co_return;
    if (far->clothButtonLevel <= 0)
        far->RemoveYarnPath(side);
    else if (far->dicYarnImg.empty())
        far->CrushClothButtonAllLevel();
    else
        far->dicYarn.erase(mirror);
}

engine::Routine Yarn::ProcessCrushClothButtonAllLevel() {
    // The map is cleared after the loop, since erasing an entry inside it would invalidate the
    // iterator.
    for (auto& [level, button] : dicClothButton) DestroyObject(button);
    dicClothButton.clear();
    const int level = clothButtonLevel;
    ShowEffect(FinishEffect(level), level == kMaxLevel ? kFinishEffectTimeLevel3 : kFinishEffectTime);
    // Zero makes BlockCrush return early during the waits that follow, which add up to 0.7
    // seconds.
    clothButtonLevel = 0;
    co_await engine::WaitSeconds(kFinishSound);
    SoundSFX::PlayCap(SFXIndex::ClothButtonBreakFinal);
    co_await engine::WaitSeconds(kFinishRemove);
    DestroyBlock();
}

void Yarn::DestroyBlock() {
    // More than one side routine of a yarn can call this, so a yarn already going is not removed
    // again.
    if (destroying) return;
    RemoveFromCell();
}

void Yarn::ShowEffect(SpawnStringEffectType kind, float life, const engine::Vector3* at) {
    engine::GameObject* effect = ShowCellEffect(slot.Get(), kind, life);
    if (effect && at) {
        engine::Transform& t = effect->transform();
        // Only x and y move to the given point; the effect keeps its own z.
        t.SetPosition({at->x, at->y, t.position().z});
    }
}

}  // namespace game
