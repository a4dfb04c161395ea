/*
 * Keeps one board cell: its links to the neighbours, its piece and obstacle, its layers and its
 * gravity pause. Initialize fills the links from the board and has to run before walls are set,
 * since walls work by cutting those links. Pieces are held by SlotForChip, while SetChip and
 * SetBlock also write the change into the board record so that the two agree. Changes to the links
 * are reported through BoardChanges, because fall data kept elsewhere depends on them.
 */
#include "board/Slot.h"

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/RefOf.h"
#include "board/SlotForChip.h"
#include "board/SlotGravity.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "pieces/BlockInterface.h"
#include "pieces/Chip.h"
#include "pieces/RockCandy.h"
#include "play/GameMain.h"

namespace game {
namespace {

int SideIndex(Side side) { return static_cast<int>(side); }

Side Opposite(Side side) { return Utils::MirrorSide(side); }

// Neighbours relative to the drop direction: Up, Down, Left, Right,
// DownLeft, DownRight, by direction Down, Right, Left, Up.
constexpr Side kRelative[4][6] = {
    {Side::Top, Side::Bottom, Side::Left, Side::Right, Side::BottomLeft, Side::BottomRight},
    {Side::Left, Side::Right, Side::Bottom, Side::Top, Side::BottomRight, Side::TopRight},
    {Side::Right, Side::Left, Side::Top, Side::Bottom, Side::TopLeft, Side::BottomLeft},
    {Side::Bottom, Side::Top, Side::Right, Side::Left, Side::TopRight, Side::TopLeft},
};
// Column numbers of kRelative, so the order here must match the table's. For a cell dropping
// Right, kDown gives Side::Right and kLeft gives Side::Bottom.
enum Column { kUp, kDown, kLeft, kRight, kDownLeft, kDownRight };

// The chip grid of the board being played, when there is one.
MapBoardData* BoardRecord() {
    BoardManager* board = BoardManager::main.Get();
    return board ? board->boardData.get() : nullptr;
}

}  // namespace

// A cell made from its template comes linked; one put together otherwise
// finds its parts here.
void Slot::OnCreate() {
    if (slotForChip.IsNull()) slotForChip = RefOf(GetComponent<SlotForChip>());
    if (slotGravity.IsNull()) slotGravity = RefOf(GetComponent<SlotGravity>());
    if (SlotSpriteRenderer.IsNull()) SlotSpriteRenderer = GetComponent<engine::SpriteRenderer>();
    BoardChanges::NoteLinks();
}

// The falls of the cells around keep their neighbours until the links change.
void Slot::OnDestroy() { BoardChanges::NoteLinks(); }

void Slot::Initialize() {
    // A second run would restore links that walls have cut and clear the wall marks.
    if (initialized) return;
    BoardManager* board = BoardManager::main.Get();
    for (Side side : Utils::allSides) nearSlot[SideIndex(side)] = board ? board->GetNearSlot(x, y, side) : nullptr;
    BoardChanges::NoteLinks();
    wallMask.fill(false);
    dropWallMask.fill(false);
    MapData* level = MapData::main.get();
    // The milk layer is made for these two goals and starts hidden, along with its first child;
    // for other goals MilkLayer is not touched.
    if (level && (level->target == GoalTarget::Marzipath || level->target == GoalTarget::CollectCracker)) {
        MilkLayer = MakeLayer("MilkLayer", false);
        if (engine::SpriteRenderer* milk = MilkLayer.Get()) {
            milk->SetEnabled(false);
            if (milk->transform().childCount() > 0) milk->transform().GetChild(0)->gameObject().SetActive(false);
        }
    }
    isPausingGravity = false;
    initialized = true;
}

// Puts a template copy at the cell's own position and returns its renderer, taken from the copy
// or, with childRenderer, searched for through its children. The handle is empty when there is no
// registry, template or renderer, so callers test it.
engine::Ref<engine::SpriteRenderer> Slot::MakeLayer(const std::string& templateName, bool childRenderer) {
    ContentAssistant* content = ContentAssistant::main.Get();
    engine::GameObject* copy = content ? content->GetItemUnder(templateName, &transform()) : nullptr;
    if (!copy) return {};
    copy->transform().SetLocalPosition({});
    engine::SpriteRenderer* renderer = childRenderer ? copy->GetComponentInChildren<engine::SpriteRenderer>(true)
                                                     : copy->GetComponent<engine::SpriteRenderer>();
    return renderer;
}

Chip* Slot::GetChip() const {
    SlotForChip* holder = slotForChip.Get();
    return holder ? holder->GetChip() : nullptr;
}

void Slot::SetChip(Chip* chip) {
    SlotForChip* holder = slotForChip.Get();
    // Without a holder the record is left alone too, so it never names a piece the cell could not
    // take.
    if (!holder) return;
    MapBoardData* record = BoardRecord();
    if (chip) {
        if (record && MapBoardData::InBoard(x, y)) record->chips[x][y] = chip->id;
        holder->SetChip(chip);
        return;
    }
    // The removed piece keeps its parentSlot link; its new holder clears it.
    if (record && MapBoardData::InBoard(x, y)) record->chips[x][y] = -1;
    holder->Clear();
}

BlockInterface* Slot::GetBlock() const { return block.Get(); }

// Parents the obstacle to the cell while keeping its place in the world, and records its type.
// Null empties the cell and records None, but the former obstacle is neither destroyed nor
// unparented here.
void Slot::SetBlock(BlockInterface* obstacle) {
    if (obstacle) obstacle->transform().SetParent(&transform(), true);
    if (MapBoardData* record = BoardRecord(); record && MapBoardData::InBoard(x, y))
        record->blocks[x][y] = obstacle ? obstacle->blockType : IBlockType::None;
    block = RefOf(obstacle);
    // A block put in a cell may be one the road's trace frees.
    if (obstacle) BoardChanges::NoteMilk();
}

// The side facing against the fall: a cell dropping Right has its head on the Left.
Side Slot::GetSideSlotHead() const {
    switch (dropDirection) {
        case DropDirection::Down: return Side::Top;
        case DropDirection::Right: return Side::Left;
        case DropDirection::Left: return Side::Right;
        case DropDirection::Up: return Side::Bottom;
    }
    return Side::Null;
}

Slot* Slot::RelativeNeighbour(int column) const {
    int d = static_cast<int>(dropDirection);
    // Keeps an unexpected direction value from reading past the four rows of the table.
    if (d < 0 || d > 3) return nullptr;
    return Near(kRelative[d][column]);
}

Slot* Slot::GetNearSlotDropUp() const { return RelativeNeighbour(kUp); }
Slot* Slot::GetNearSlotDropDown() const { return RelativeNeighbour(kDown); }
Slot* Slot::GetNearSlotDropLeft() const { return RelativeNeighbour(kLeft); }
Slot* Slot::GetNearSlotDropRight() const { return RelativeNeighbour(kRight); }
Slot* Slot::GetNearSlotDropDownLeft() const { return RelativeNeighbour(kDownLeft); }
Slot* Slot::GetNearSlotDropDownRight() const { return RelativeNeighbour(kDownRight); }

// Finds the neighbour whose own drop direction points into this cell, whichever way this cell
// drops; GetNearSlotDropUp goes by this cell's direction instead. A left neighbour dropping Right
// is a head, one dropping Down is not. If several qualify, the first in the order top, bottom,
// right, left wins.
Slot* Slot::GetNearSlotDropHead() const {
    if (Slot* s = Near(Side::Top); s && s->dropDirection == DropDirection::Down) return s;
    if (Slot* s = Near(Side::Bottom); s && s->dropDirection == DropDirection::Up) return s;
    if (Slot* s = Near(Side::Right); s && s->dropDirection == DropDirection::Left) return s;
    if (Slot* s = Near(Side::Left); s && s->dropDirection == DropDirection::Right) return s;
    return nullptr;
}

// Cuts the link from both ends but marks the wall on this cell alone, so a caller wanting both
// marks calls it on both cells. The second call then finds its link already empty and just sets
// the mark. Indexes above 4 lose the link without a mark.
void Slot::SetWall(Side side) {
    int i = SideIndex(side);
    if (i <= 0 || i >= kSideCount) return;
    if (i <= 4) wallMask[i] = true;
    // The neighbour's end goes first, since this cell's link is the way to reach it.
    if (Slot* other = nearSlot[i].Get()) other->nearSlot[SideIndex(Opposite(side))].Reset();
    nearSlot[i].Reset();
    BoardChanges::NoteLinks();
}

// Marks the side and leaves the links as they are, unlike SetWall.
void Slot::SetDropWall(Side side) {
    int i = SideIndex(side);
    if (i > 0 && i <= 4) dropWallMask[i] = true;
}

// Looks at the side the cell drops toward: dropping Right, it reads the mark for Side::Right.
bool Slot::IsExistDropWall() const {
    switch (dropDirection) {
        case DropDirection::Down: return dropWallMask[SideIndex(Side::Bottom)];
        case DropDirection::Right: return dropWallMask[SideIndex(Side::Right)];
        case DropDirection::Left: return dropWallMask[SideIndex(Side::Left)];
        case DropDirection::Up: return dropWallMask[SideIndex(Side::Top)];
    }
    return false;
}

bool Slot::GetShadow() const {
    SlotGravity* g = slotGravity.Get();
    return g && g->shadow;
}

// Tells whether a piece further up the drop path can still come down to this cell. It walks from
// head to head: if the first head is empty and the next holds a piece, the second pass returns
// true. A path that ends without a piece gives false.
bool Slot::GetChipShadow() const {
    const Slot* head = GetNearSlotDropHead();
    // Every cell has one drop head at most, so the walk either ends or comes
    // back to the head; the step bound only guards against a broken board.
    const Slot* cell = head;
    for (int steps = 0; cell && steps <= BoardManager::kSlotKeys; ++steps) {
        // Tested before the piece, so a piece resting in a cell without gravity or in a paused one
        // does not count.
        if (!cell->gravity || cell->isPausingGravity) return false;
        if (cell->GetChip()) return true;
        cell = cell->GetNearSlotDropHead();
        // Back at the first head without meeting a piece or a stop: a closed ring counts as true.
        if (cell == head) return true;
    }
    return false;
}

// A positive time pauses for that many seconds; zero or less pauses until ResumeGravity. The
// latest call wins, as the old timer is stopped first: a 2 second pause followed one second later
// by a 3 second one ends 4 seconds after the start.
void Slot::PauseGravity(float time) {
    isPausingGravity = true;
    if (pauseRoutine_) StopRoutine(pauseRoutine_);
    pauseRoutine_ = {};
    if (time > 0) {
        isInfinityPauseGravity = false;
        pauseRoutine_ = StartRoutine(ResumeGravityAfter(time));
    } else {
        isInfinityPauseGravity = true;
    }
}

engine::Routine Slot::ResumeGravityAfter(float time) {
    co_await engine::WaitSeconds(time);
    // A pause without a time limit is not ended by a timer.
    if (!isInfinityPauseGravity) isPausingGravity = false;
}

// Ends either kind of pause at once and stops a timer still waiting.
void Slot::ResumeGravity() {
    if (pauseRoutine_) StopRoutine(pauseRoutine_);
    pauseRoutine_ = {};
    isPausingGravity = false;
    isInfinityPauseGravity = false;
}

void Slot::SetSlotBackground(int index) {
    BoardManager* board = BoardManager::main.Get();
    engine::SpriteRenderer* renderer = SlotSpriteRenderer.Get();
    // An index outside the list leaves the present picture in place.
    if (!board || !renderer || index < 0 || index >= static_cast<int>(board->SpritesSlotBackground.size())) return;
    renderer->sprite = board->SpritesSlotBackground[index];
}

// Chooses the layer template by jellyModeTileTestLogicIndex and leaves the layer hidden until
// EnableEmptyLayer. Values other than 1 to 3 return before EmptyLayer is touched.
void Slot::GenerateEmptyLayer() {
    engine::Ref<engine::SpriteRenderer> layer;
    switch (jellyModeTileTestLogicIndex) {
        case 1: layer = MakeLayer("JellyLayer", false); break;
        case 2: layer = MakeLayer("Obstacle_D_Blank", true); break;
        case 3:
            layer = MakeLayer("Obstacle_pastrybag_tray", false);
            if (engine::SpriteRenderer* r = layer.Get()) {
                r->transform().root()->SetLocalScale({1.1f, 1.1f, 1.1f});
                r->sortingOrder = -150;
            }
            break;
        default: return;
    }
    EmptyLayer = layer;
    if (engine::SpriteRenderer* r = EmptyLayer.Get()) r->SetEnabled(false);
}

void Slot::EnableEmptyLayer() {
    if (engine::SpriteRenderer* r = EmptyLayer.Get()) r->SetEnabled(true);
}

void Slot::DisableEmptyLayer() {
    if (engine::SpriteRenderer* r = EmptyLayer.Get()) r->SetEnabled(false);
}

void Slot::GenerateRockCandy(int layer) {
    ContentAssistant* content = ContentAssistant::main.Get();
    // Zero or a negative layer makes nothing and keeps the candy already there.
    if (layer <= 0 || !content) return;
    RockCandy* candy = content->GetItemUnder<RockCandy>("RockCandy", &transform());
    if (!candy) return;
    // The cell tracks one layer: an older one would stay drawn, out of reach.
    if (RockCandy* old = rockCandy.Get()) world().Destroy(&old->gameObject());
    candy->transform().SetLocalPosition({});
    rockCandy = candy;
    candy->SetLevel(layer);
}

// A candy whose level has fallen to 0 counts as gone even while its object exists.
bool Slot::IsExistRockCandy() const {
    RockCandy* candy = rockCandy.Get();
    return candy && candy->Level() > 0;
}

void Slot::RockCandyCrush() {
    RockCandy* candy = rockCandy.Get();
    // The rescue check for this cell follows only when Crush returns true.
    if (candy && candy->Crush())
        if (GameMain* gm = GameMain::main.Get()) gm->CheckRescueGingerMan(x, y);
}

// Does nothing at level 0, and unlike RockCandyCrush makes no rescue check from here.
void Slot::RockCandyRemove() {
    if (RockCandy* candy = rockCandy.Get(); candy && candy->Level() > 0) candy->Remove();
}

// Reads x and y, so they must be set first; without a board the cell stays where it is.
void Slot::SetPositionByGrid() {
    if (BoardManager* board = BoardManager::main.Get()) transform().SetPosition(board->GetSlotPosition(x, y));
}

}  // namespace game
