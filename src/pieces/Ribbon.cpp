/*
 * Cuts the knots of a ribbon and plays the roll-up that takes a freed chain away link by link.
 * Hits enter through BlockCrush, which cuts a knot or, on a knot-free ribbon, starts a roll if
 * CanRemoveRibbon was set. The ribbon that frees the chain plays a start effect and then calls
 * RemoveNextRibbon, which gives its neighbours a startDir and permission before crushing them;
 * they do the same after their own roll, up to an end piece. Pictures and roller paths are chosen
 * from curRibbonName and startDir, so both must be set before a roll begins.
 */
#include "pieces/Ribbon.h"

#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "pieces/CellEffect.h"
#include "pieces/PieceServices.h"
#include "pieces/SoundSFX.h"

namespace game {
namespace {

// Times are in seconds. Apart from kRollEndEffectTime, each is both the life of an effect and the
// wait before the next step, so they pace the chain: the nearest neighbour starts about 1.167 s
// after the last cut, the third about 1.167 + 2 * 0.233 = 1.633 s after it.
constexpr float kStartEffectTime = 1.167f;
constexpr float kLastKnotEffectTime = 1;
constexpr float kKnotEffectTime = 0.75f;
constexpr float kRollTime = 0.233f;
constexpr float kEndRollTime = 0.5f;
constexpr float kRollEndEffectTime = 0.5f;

// Takes the level the knot had before the cut, not the level left.
SpawnStringEffectType KnotEffect(int levelCut) {
    switch (levelCut) {
        case 2: return SpawnStringEffectType::RemoveKnotHP2;
        case 3: return SpawnStringEffectType::RemoveKnotHP3;
        default: return SpawnStringEffectType::RemoveKnotHP1;
    }
}

bool IsStraight(const std::string& name) { return name == "H" || name == "V"; }
bool Contains(const std::string& name, char c) { return name.find(c) != std::string::npos; }

// Accepts null, so callers can pass on an effect or knot that could not be made.
void Turn(engine::GameObject* obj, engine::Vector3 euler) {
    if (obj) obj->transform().SetLocalEulerAngles(euler);
}

}  // namespace

// Links must be set after this call, as earlier ones are dropped. Knots are left as they are.
void Ribbon::Initialize(const std::string& name) {
    HoldCell();
    nextRibbon.Reset();
    prevRibbon.Reset();
    curRibbonName = name;
}

// With a null start this gives whichever link exists, the previous one first, so a walk along the
// chain can begin at either end.
Ribbon* Ribbon::GetOtherRibbon(const Ribbon* start) const {
    if (prevRibbon.Get() != start) return prevRibbon.Get();
    if (nextRibbon.Get() != start) return nextRibbon.Get();
    return nullptr;
}

void Ribbon::CreateKnot(int level, const std::string& name) {
    if (level < 1 || level > kMaxKnots) return;
    // The level and shape are stored before the picture is made, so the knot still counts if its
    // picture is missing.
    knotLevel = level;
    curRibbonName = name;
    // A live picture of this level is kept; a handle whose object is gone counts as none and is
    // replaced.
    if (dicKnot.contains(level) && dicKnot[level].Get()) return;
    engine::GameObject* knot = pieces::MakeContentItem("Obstacle_Knot_" + std::to_string(level));
    if (!knot) return;
    knot->transform().SetParent(&transform(), false);
    knot->transform().SetLocalPosition({});
    knot->transform().SetAsLastSibling();
    Turn(knot, KnotRotation(curRibbonName));
    dicKnot[level] = knot;
}

Side Ribbon::GetDirectionStartEffect(const Slot* target) const {
    const Slot* own = slot.Get();
    if (!target || !own) return Side::Null;
    // The column is compared before the row. For a ribbon at (3, 4), a target at (2, 4) gives
    // Right and one at (3, 5) gives Bottom; the same cell gives Null.
    if (target->x < own->x) return Side::Right;
    if (target->x > own->x) return Side::Left;
    if (target->y < own->y) return Side::Top;
    if (target->y > own->y) return Side::Bottom;
    return Side::Null;
}

void Ribbon::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    if (destroying) return;
    if (knotLevel <= 0) {
        if (!CanRemoveRibbon) return;
        // The permission is used up here, so further hits during the roll cannot start a second
        // one.
        CanRemoveRibbon = false;
        StartRoutine(ProcessRollUp());
        return;
    }
    // The picture may be absent when a hit lands before the previous cut has drawn the next knot;
    // the level drops all the same.
    if (auto it = dicKnot.find(knotLevel); it != dicKnot.end()) {
        if (engine::GameObject* knot = it->second.Get()) world().Destroy(knot);
        dicKnot.erase(it);
    }
    --knotLevel;
    StartRoutine(ProcessCutKnot(knotLevel));
}

// The level is the number of knots left after the cut. A missing board or cell, or a refusal by
// the board, leads to the plain knot effect, and the ribbon stays.
engine::Routine Ribbon::ProcessCutKnot(int level) {
    BoardManager* board = pieces::Board();
    Slot* cell = slot.Get();
    if (level == 0 && board && cell && board->CheckCanRemoveRibbonBlock(cell->x, cell->y, this)) {
        board->ReplaceRibbonLink(cell->x, cell->y, this);
        HideOwnSprite();
        Turn(ShowEffect(SpawnStringEffectType::RemoveRibbonStart, kStartEffectTime), KnotRotation(curRibbonName));
        SoundSFX::PlayCap(SFXIndex::RibbonCut);
        co_await engine::WaitSeconds(kStartEffectTime);
        // Neighbours are asked before this ribbon is removed, because their direction is worked
        // out from its cell.
        RemoveNextRibbon();
        RemoveCurrentRibbon();
        co_return;
    }
    const float time = level == 0 ? kLastKnotEffectTime : kKnotEffectTime;
    // Adding one gives back the knot just cut: going from 3 to 2 passes level 2 and shows
    // RemoveKnotHP3.
    Turn(ShowEffect(KnotEffect(level + 1), time), KnotRotation(curRibbonName));
    SoundSFX::PlayCap(SFXIndex::RibbonCut);
    co_await engine::WaitSeconds(time);
    // A cut that came meanwhile has its own picture to make.
    if (level > 0 && knotLevel == level) CreateKnot(level, curRibbonName);
}

void Ribbon::RemoveNextRibbon() {
    BoardManager* board = pieces::Board();
    Slot* cell = slot.Get();
    for (Ribbon* other : {prevRibbon.Get(), nextRibbon.Get()}) {
        // A ribbon already asked is skipped, so its startDir cannot change in the middle of its
        // roll.
        if (!other || other->checkRemove) continue;
        // Both the direction and the permission must be in place before BlockCrush, which tests
        // the permission and starts the roll that reads the direction.
        other->startDir = other->GetDirectionStartEffect(cell);
        if (board && cell && board->CheckCanRemoveRibbonBlock(cell->x, cell->y, other)) other->CanRemoveRibbon = true;
        other->BlockCrush(-1, -1);
        other->checkRemove = true;
    }
}

void Ribbon::RemoveCurrentRibbon() {
    if (destroying) return;
    StopLoopSound();
    RemoveFromCell();
}

engine::Routine Ribbon::ProcessRollUp() {
    HideOwnSprite();
    const bool linked = prevRibbon.Get() || nextRibbon.Get();
    float time = kRollTime;
    SpawnStringEffectType kind = SpawnStringEffectType::RemoveRibbonCorner;
    const std::string& n = curRibbonName;
    // The order matters: an unlinked straight ribbon gets the end effect and the longer time, so
    // it must be tested before the general straight case. A corner matching none of the pairs
    // below keeps the default corner effect.
    if (IsStraight(n) && !linked) {
        kind = SpawnStringEffectType::RemoveRibbonEnd;
        time = kEndRollTime;
    } else if (IsStraight(n)) {
        kind = SpawnStringEffectType::RemoveRibbonHV;
    } else if (IsEndPiece()) {
        kind = SpawnStringEffectType::RemoveRibbonEdge;
    } else if ((n == "BL" && startDir == Side::Bottom) || (n == "TL" && startDir == Side::Left) ||
               (n == "TR" && startDir == Side::Top) || (n == "BR" && startDir == Side::Right)) {
        kind = SpawnStringEffectType::RemoveRibbonCornerReverse;
    }
    Turn(ShowEffect(kind, time), EffectRotation(n, startDir));
    if (linked) {
        engine::GameObject* roller = ShowEffect(SpawnStringEffectType::RemoveRibbonRolling, time);
        Turn(roller, RollerRotation(startDir));
        DoMoveRoller(roller, time);
    }
    StopLoopSound();
    loopSound = SoundSFX::Play(SFXIndex::RibbonRoll, true);
    co_await engine::WaitSeconds(time);
    StopLoopSound();
    // An end piece asks nobody, which stops the roll; the other shapes pass it on only now, after
    // their own roll has finished.
    if (IsEndPiece()) {
        if (engine::GameObject* end = ShowEffect(SpawnStringEffectType::RemoveRibbonRollingEnd, kRollEndEffectTime)) {
            const engine::Vector3 at = RollerEndPosition(startDir);
            end->transform().SetLocalPosition({at.x, at.y, -10});
            Turn(end, RollerRotation(startDir));
        }
    } else {
        RemoveNextRibbon();
    }
    RemoveCurrentRibbon();
}

void Ribbon::DoMoveRoller(engine::GameObject* roller, float time) {
    if (!roller) return;
    engine::Transform& t = roller->transform();
    const std::string& n = curRibbonName;
    if (IsStraight(n) || IsEndPiece()) {
        // Across the cell, from the side the roll comes from.
        engine::Vector3 from{}, to{};
        switch (startDir) {
            // Right runs from x = -34 to x = 34, the full width of the cell, in the roller's
            // lifetime. Without a direction the roller stays where it was shown.
            case Side::Right: from = {-kHalfCell, 0, -10}, to = {kHalfCell, 0, -10}; break;
            case Side::Left: from = {kHalfCell, 0, -10}, to = {-kHalfCell, 0, -10}; break;
            case Side::Top: from = {0, -kHalfCell, -10}, to = {0, kHalfCell, -10}; break;
            case Side::Bottom: from = {0, kHalfCell, -10}, to = {0, -kHalfCell, -10}; break;
            default: return;
        }
        t.SetLocalPosition(from);
        engine::tween::LocalMove(t, to, time).SetEase(engine::Ease::Linear);
        return;
    }
    // A corner turns the roller about the corner the ribbon bends round.
    Slot* cell = slot.Get();
    if (!cell) return;
    // The letters pick the corner to turn about: BL gives (-34, -34) and TR gives (34, 34).
    const float cx = Contains(n, 'L') ? -kHalfCell : kHalfCell;
    const float cy = Contains(n, 'B') ? -kHalfCell : kHalfCell;
    engine::GameObject* pivot = world().CreateObject("PivotParent");
    // The pivot hangs on the cell, not on the ribbon, because the ribbon is removed at about the
    // moment the turn ends.
    pivot->transform().SetParent(&cell->transform(), false);
    pivot->transform().SetLocalPosition({cx, cy, 0});
    t.SetParent(&pivot->transform(), true);
    // These are the same four pairs that choose the reverse corner effect in ProcessRollUp; change
    // both together so that the roller matches the picture. BL with Bottom turns to 270, BL with
    // Right to 90.
    const bool reverse = (n == "BL" && startDir == Side::Bottom) || (n == "TL" && startDir == Side::Left) ||
                         (n == "TR" && startDir == Side::Top) || (n == "BR" && startDir == Side::Right);
    // The roller goes back to its pool by itself; the pivot must not take it along.
    const engine::Ref<engine::GameObject> rollerRef(roller), pivotRef(pivot);
    engine::tween::LocalRotate(pivot->transform(), reverse ? 270.f : 90.f, time)
        .SetEase(engine::Ease::Linear)
        .OnComplete([rollerRef, pivotRef] {
            engine::GameObject* p = pivotRef.Get();
            if (!p) return;
            // The roller is moved out only if it still hangs on this pivot; one that has already
            // been put elsewhere is left alone.
            if (engine::GameObject* r = rollerRef.Get(); r && r->transform().parent() == &p->transform())
                r->transform().SetParent(p->transform().parent(), true);
            p->world().Destroy(p);
        });
}

void Ribbon::HideOwnSprite() {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
}

engine::GameObject* Ribbon::ShowEffect(SpawnStringEffectType kind, float life) {
    return ShowCellEffect(slot.Get(), kind, life);
}

void Ribbon::StopLoopSound() {
    loopSound.Stop();
    loopSound = {};
}

// The roll sound loops, so a ribbon destroyed in mid-roll must stop it here.
void Ribbon::OnDestroy() { StopLoopSound(); }

// Corners and end pieces contain neither H nor V and so stay unturned.
engine::Vector3 Ribbon::KnotRotation(const std::string& name) {
    if (Contains(name, 'H')) return {0, 0, 0};
    if (Contains(name, 'V')) return {0, 0, 270};
    return {0, 0, 0};
}

// Null shares the turn of Bottom.
engine::Vector3 Ribbon::RollerRotation(Side dir) {
    switch (dir) {
        case Side::Right: return {0, 180, 0};
        case Side::Left: return {0, 0, 0};
        case Side::Top: return {0, 180, 270};
        default: return {0, 0, 90};
    }
}

// The direction matters for straight ribbons only; each corner shares its turn with one end piece,
// such as TL with SR.
engine::Vector3 Ribbon::EffectRotation(const std::string& name, Side dir) {
    if (name == "H") return dir == Side::Right ? engine::Vector3{0, 180, 0} : engine::Vector3{0, 0, 0};
    if (name == "V") {
        if (dir == Side::Top) return {0, 0, 270};
        if (dir == Side::Bottom) return {0, 0, 90};
        return {0, 0, 0};
    }
    if (name == "BL" || name == "ST") return {0, 0, 0};
    if (name == "TL" || name == "SR") return {0, 0, 270};
    if (name == "TR" || name == "SB") return {0, 0, 180};
    if (name == "BR" || name == "SL") return {0, 0, 90};
    return {0, 0, 0};
}

// This is the edge DoMoveRoller starts from for the same direction: Right gives x = -34.
engine::Vector3 Ribbon::RollerEndPosition(Side dir) {
    switch (dir) {
        case Side::Top: return {0, -kHalfCell, 0};
        case Side::Bottom: return {0, kHalfCell, 0};
        case Side::Right: return {-kHalfCell, 0, 0};
        case Side::Left: return {kHalfCell, 0, 0};
        default: return {};
    }
}

}  // namespace game
