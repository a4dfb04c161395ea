// The board build: cells, obstacles, tunnels, walls, pieces and specials
// of the current sub-board, from its board record.
#include "board/BoardManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "board/BoardChanges.h"
#include "board/ContentAssistant.h"
#include "board/DropWall.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "board/Wall.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "pieces/Chip.h"
#include "play/GameMain.h"

namespace game {
namespace {

// "<prefix><x>x<y>", written in one go: a board build names hundreds of cells and walls.
std::string CellName(std::string_view prefix, int x, int y) {
    // Sixteen characters hold any 32-bit int, whose longest form has eleven with the sign.
    // to_chars writes no terminator, so the end pointer it returns bounds each append.
    // CellName("Slot_", 3, 7) gives "Slot_3x7".
    char number[16];
    std::string name(prefix);
    name.append(number, std::to_chars(number, number + sizeof number, x).ptr);
    name.push_back('x');
    name.append(number, std::to_chars(number, number + sizeof number, y).ptr);
    return name;
}

// Accepts null because RemoveBoard passes null for a pool that is not enabled.
void DespawnAll(engine::Pool* pool) {
    if (pool) pool->DespawnAll();
}

// Local offset and z rotation of a bring-down marker by drop direction.
struct MarkerPlace {
    engine::Vector3 offset;
    float angle;
};
// The exit flag mirrors the offset and leaves the angle alone: for Down the exit marker sits at y
// -48 and the entry marker at y 48, both unrotated. For Right they sit at x 48 and x -48, both
// turned by 90 degrees.
MarkerPlace MarkerFor(DropDirection d, bool exit) {
    const float s = exit ? 1.0f : -1.0f;  // the entry marker sits on the other side
    switch (d) {
        case DropDirection::Down: return {{0, -48 * s, 0}, 0};
        case DropDirection::Right: return {{48 * s, 0, 0}, 90};
        case DropDirection::Left: return {{-48 * s, 0, 0}, -90};
        case DropDirection::Up: return {{0, 48 * s, 0}, 180};
    }
    // A direction outside the four cases leaves the marker centred on its cell and unrotated.
    return {{}, 0};
}

}  // namespace

void BoardManager::OnCreate() {
    main = this;
    dragLineRotationVector45_1 = {slotoffset, slotoffset, 0};
    dragLineRotationVector45_2 = {-slotoffset, -slotoffset, 0};
    dragLineRotationVectorM45_1 = {-slotoffset, slotoffset, 0};
    dragLineRotationVectorM45_2 = {slotoffset, -slotoffset, 0};
}

void BoardManager::OnDestroy() {
    // Clears the shared reference only while it still points here, so a manager created later that
    // has already taken it over keeps it.
    if (main == this) main.Reset();
}

void BoardManager::StartBoard() {
    // Index 0 also makes CreateBoard run GameMain::Reset, which it leaves out for the later
    // sub-boards of a level.
    CurrentMapIndex = 0;
    CreateBoard();
}

// Builds the current sub-board in dependent steps. The cells come first, because walls, drop
// walls, pieces and specials all look up their cell with GetSlot and leave out what has none. The
// old board is taken down before the level is checked, so a call without a level leaves no board
// standing.
void BoardManager::CreateBoard() {
    RemoveBoard();
    if (!MapData::main) {
        engine::Log::Error("FennickGame BoardManager CreateBoard: no level to build");
        return;
    }
    // Play works on a copy: the stored record stays as shipped for a retry.
    boardData = std::make_shared<MapBoardData>(MapData::main->CurrentMapBoardData()->Clone());
    boardData->InitForGamePlay();
    GameMain::ResetBoard();
    if (CurrentMapIndex == 0) GameMain::Reset();
    GenerateSlots();
    GenerateBlocks();
    SetYarnBlocks();
    RefreshTunnelWall();
    GenerateWalls();
    GenerateDropWalls();
    GenerateChips();
    GeneratePowerups();
    SetRailSlot();
    switch (MapData::main->target) {
        case GoalTarget::Marzipath: GenerateMarzipathGate(); break;
        case GoalTarget::Jelly: GenerateJelly(); break;
        case GoalTarget::CollectCracker: GenerateMilkTileFirst(); break;
        default: break;
    }
    if (MapData::main->GetRescueGingerManCount() > 0) GenerateRescueGingerMan();
    // The in-level panel draws no digging camera mask in this game.
    DrawTutorialOutlineEffect();
    // Comes last, so the level controller is enabled when the cells, walls and pieces are already
    // in place.
    if (GameMain* gm = GameMain::main.Get()) {
        gm->SetEnabled(true);
        gm->EventCounter();
    }
    engine::Log::Info("Draw Complete");
}

// Also runs before the very first build: with no group yet, the pool and destroy steps are skipped
// and only the lists and handles are cleared.
void BoardManager::RemoveBoard() {
    RemoveTutorialOutlineEffect();
    listRailStartSlot.clear();
    // These lists belong to the board being removed; nothing may reach its
    // obstacles once it is gone.
    listMilkCarton.clear();
    listNumberChocolate.clear();
    listCowBell.clear();
    if (engine::GameObject* group = slotGroup.Get()) {
        // Pieces and effects go back to their pools before the cells that
        // hold them are destroyed.
        DespawnAll(GamePools::IsEnablePoolGameEffect() ? GamePools::PoolGameEffect() : nullptr);
        // The enabled test comes first, so a pool that is switched off is not asked for.
        DespawnAll(GamePools::IsEnablePoolGameBlocks() ? GamePools::PoolGameBlocks() : nullptr);
        // Inactive at once, so no cell of the old board runs another step
        // before the destruction at the end of the frame.
        group->SetActive(false);
        world().Destroy(group);
    }
    // The destroyed objects last until the end of the frame, so the handle and the cell table are
    // emptied here by hand; the build that follows must not find an old cell in them.
    slotGroup.Reset();
    slots.fill({});
    if (engine::GameObject* figures = rescueGingerManGroup.Get()) world().Destroy(figures);
    rescueGingerManGroup.Reset();
}

// Makes the cells in two passes. The first creates each cell, decorates it and enters it in
// `slots`; the second initializes them all. Between the two come the outlines of the board and of
// its moving and rotating areas.
void BoardManager::GenerateSlots() {
    engine::GameObject* group = world().CreateObject("Slots");
    group->transform().SetPosition(boardPosition);
    slotGroup = group;
    CenterSlotGroup();

    // Filled before the cell loop, because DecorateSlot looks each cell up in both maps to decide
    // whether it gets a generator.
    dicGeneratorDrop.clear();
    dicGeneratorSpecialDrop.clear();
    for (const auto& [cell, list] : boardData->dicGeneratorDropBlock) dicGeneratorDrop[cell] = list;
    for (const auto& [cell, list] : boardData->dicGeneratorSpecialDropBlock) dicGeneratorSpecialDrop[cell] = list;
    bringDownGenerator = {};
    slots.fill({});

    const bool digging = MapData::main->target == GoalTarget::Digging;
    std::vector<Slot*> made;  // in the order the group holds them
    made.reserve(static_cast<size_t>(BoardWidth() * BoardHeight()));
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y) {
            if (digging && !boardData->slots[x][y]) {
                // A digging board is solid: every hole becomes a blank cell.
                boardData->slots[x][y] = true;
                BoardChanges::Note();
                boardData->blocks[x][y] = IBlockType::DiggingBlank;
            }
            if (!boardData->slots[x][y]) continue;
            // A cell whose template is missing is skipped: it gets no entry in `slots` and is not
            // initialized, while the rest of the board is still built.
            if (Slot* slot = MakeSlot(x, y)) {
                DecorateSlot(slot, x, y);
                made.push_back(slot);
            }
        }
    DrawBoardOutline();
    for (auto& area : boardData->listMovingSlot) DrawMovingSlotOutlineEffect(area);
    for (auto& area : boardData->listRotationSlot) DrawRotationSlotOutlineEffect(area);
    // The cells are the group's only slots, its children in the order made:
    // the walk over the whole new board finds these, in this order.
    if (engine::World::checkFrames && made != group->GetComponentsInChildren<Slot>(true))
        engine::World::ReportCheckFault("the board's cells differ from the slots under its group");
    // Runs in a pass of its own, so no cell is initialized while the table still lacks cells that
    // are made later.
    for (Slot* slot : made) slot->Initialize();
}

// A board with an odd difference between its empty columns on the left and
// on the right is shifted half a cell, so its cells sit centred.
void BoardManager::CenterSlotGroup() {
    const int w = BoardWidth();
    auto columnHasCell = [&](int x) {
        for (int y = 0; y < BoardHeight(); ++y)
            if (boardData->slots[x][y]) return true;
        return false;
    };
    // l counts the empty columns on the left and r those on the right. With nine columns and only
    // the last one empty, l is 0 and r is 1, so the group is shifted. Starting l at w makes a
    // board without cells give l = r = w, a difference of 0 and no shift.
    int l = w;
    for (int x = 0; x < w; ++x)
        if (columnHasCell(x)) {
            l = x;
            break;
        }
    int r = 0;
    for (int x = w - 1; x >= 0 && !columnHasCell(x); --x) ++r;
    if (std::abs(r - l) % 2 == 1) {
        engine::Transform& t = slotGroup->transform();
        engine::Vector3 p = t.position();
        p.x = slotoffset / 2;
        t.SetPosition(p);
    }
}

// Creates one cell under the group, from the rail template or the plain one. It returns null after
// logging when the template is missing or has no Slot component; in the second case the useless
// object is destroyed first. The caller enters the cell in `slots` through DecorateSlot.
Slot* BoardManager::MakeSlot(int x, int y) {
    ContentAssistant* content = ContentAssistant::main.Get();
    const char* key = boardData->rail[x][y] ? "SlotEmptyRail" : "SlotEmpty";
    engine::GameObject* obj = content ? content->GetItemUnder(key, &slotGroup->transform()) : nullptr;
    Slot* slot = obj ? obj->GetComponent<Slot>() : nullptr;
    if (!slot) {
        if (obj) world().Destroy(obj);
        engine::Log::Error("FennickGame BoardManager GenerateSlots: no cell template \"" + std::string(key) + "\"");
        return nullptr;
    }
    // Centres the grid on the group's origin, with y growing upwards. With nine columns, x = 0
    // lands at -4 cell widths and x = 8 at +4; with eight they land at -3.5 and +3.5. The division
    // must stay in floating point, or boards with an even count would sit half a cell off.
    const engine::Vector3 p{-slotoffset * ((BoardWidth() - 1) / 2.0f - x),
                            -slotoffset * ((BoardHeight() - 1) / 2.0f - y), 0};
    obj->SetName(CellName("Slot_", x, y));
    obj->transform().SetLocalPosition(p);
    slot->x = x;
    slot->y = y;
    // The cell has just been numbered, and the match finder keeps its list of cells until this
    // count moves.
    BoardChanges::Note();
    return slot;
}

void BoardManager::DecorateSlot(Slot* slot, int x, int y) {
    // Rail cells get neither a background nor rock candy. For the others (x + y) % 2 alternates
    // like a chequerboard: cell 0,0 gets 0, and cells 0,1 and 1,0 get 1.
    if (!boardData->rail[x][y]) {
        slot->SetSlotBackground((x + y) % 2);
        slot->GenerateRockCandy(boardData->rockCandyTile[x][y]);
    }
    // Must come before the bring-down markers below, since AddBringDownMarker places them by the
    // cell's drop direction.
    slot->SetDropDirection(boardData->dropDirection[x][y]);
    slot->SetDropLock(boardData->dropLock[x][y]);
    const BoardPosition cell(x, y);
    // A cell listed in both maps still gets a single generator.
    if (dicGeneratorDrop.contains(cell) || dicGeneratorSpecialDrop.contains(cell)) {
        slot->gameObject().AddComponent<SlotGenerator>();
        // The sum of the probabilities is stored once per build; an entry that holds null is
        // passed over.
        if (auto it = dicGeneratorSpecialDrop.find(cell); it != dicGeneratorSpecialDrop.end() && it->second)
            it->second->totalProb = it->second->SumOfProb();
    }
    // Copied for each decorated cell before the start marker below tests it; entries of holes keep
    // the cleared value from GenerateSlots.
    bringDownGenerator[x][y] = boardData->bringDownGenerator[x][y];
    if (boardData->teleport[x][y] > 0)
        slot->gameObject().AddComponent<SlotTeleport>()->targetID = boardData->teleport[x][y];
    const GoalTarget goal = MapData::main->target;
    if (goal == GoalTarget::BringDown && boardData->bringDownGoal[x][y]) {
        slot->bringDownEndSlot = true;
        AddBringDownMarker(slot, "BringDownEndInfo", true);
    }
    if ((goal == GoalTarget::BringDown || goal == GoalTarget::CollectCracker) && bringDownGenerator[x][y])
        AddBringDownMarker(slot, "BringDownStartInfo", false);
    if (goal == GoalTarget::CollectCracker && boardData->bringDownGoal[x][y]) {
        slot->bringDownEndSlot = true;
        // Each goal cell raises the height to its own row if that is higher, so the order of the
        // cells does not matter: goals in rows 3 and 6 leave at least 6.
        if (GameMain* gm = GameMain::main.Get()) gm->targetOreoMilkHeight = std::max(gm->targetOreoMilkHeight, y);
        ContentAssistant* content = ContentAssistant::main.Get();
        if (engine::GameObject* bell = content ? content->GetItem("CowBell") : nullptr) {
            bell->transform().SetParent(&slot->transform(), false);
            bell->transform().SetLocalPosition({0, 23, 0});
            listCowBell.push_back(bell);
        }
    }
    slot->isSafeObs = boardData->safeObsSlot[x][y];
    // From here on the cell is in the table. The change is counted because an added cell can
    // complete a line of one colour.
    slots[SlotKey(x, y)] = slot;
    BoardChanges::Note();
}

void BoardManager::AddBringDownMarker(Slot* slot, const char* templateName, bool exit) {
    ContentAssistant* content = ContentAssistant::main.Get();
    engine::GameObject* marker = content ? content->GetItem(templateName, slot->transform().position()) : nullptr;
    if (!marker) return;
    marker->SetName(templateName);
    const MarkerPlace place = MarkerFor(slot->DropDir(), exit);
    marker->transform().SetParent(&slot->transform(), false);
    // Set after the parent, because the offset is measured from the cell's centre.
    marker->transform().SetLocalPosition(place.offset);
    marker->transform().SetLocalEulerAngles({0, 0, place.angle});
}

void BoardManager::GenerateWalls() {
    listWall.clear();
    ContentAssistant* content = ContentAssistant::main.Get();
    // A wall belongs to one cell and sits on its edge: an upright one half a cell to the right, a
    // level one half a cell up, turned by 90 degrees. A wall whose cell is missing is dropped, as
    // is one whose template has no Wall component.
    auto place = [&](int x, int y, bool h) {
        Slot* cell = GetSlot(x, y);
        if (!cell || !content) return;
        engine::GameObject* obj =
            h ? content->GetItem("Wall", {}, engine::Quaternion::Euler({0, 0, -90})) : content->GetItem("Wall");
        Wall* wall = obj ? obj->GetComponent<Wall>() : nullptr;
        if (!wall) return;
        obj->SetName(CellName(h ? "WallH_" : "WallV_", x, y));
        obj->transform().SetParent(&cell->transform(), true);
        obj->transform().SetLocalPosition(h ? engine::Vector3{0, slotoffset / 2, 0}
                                            : engine::Vector3{slotoffset / 2, 0, 0});
        wall->x = x;
        wall->y = y;
        wall->h = h;
        listWall.push_back(wall);
    };
    // Stops one column short, because a wall on the right edge of the last column would have no
    // cell beyond it; the level walls below leave out the top row in the same way.
    for (int x = 0; x < BoardWidth() - 1; ++x)
        for (int y = 0; y < BoardHeight(); ++y)
            if (boardData->wallsV[x][y]) place(x, y, false);
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight() - 1; ++y)
            if (boardData->wallsH[x][y]) place(x, y, true);
    // Walls hang right under their cells, so the cells' children in order
    // give the walk over the whole board's order.
    std::vector<Wall*> walls;
    for (engine::Transform* cell : slotGroup->transform().children())
        for (engine::Transform* child : cell->children())
            for (Wall* wall : child->gameObject().GetComponents<Wall>()) walls.push_back(wall);
    if (engine::World::checkFrames && walls != slotGroup->GetComponentsInChildren<Wall>(true))
        engine::World::ReportCheckFault("the board's walls differ from the walls under its group");
    // Initialization follows the order of the cells and not that of listWall, which holds all
    // upright walls before the level ones. It starts once every wall is placed.
    for (Wall* wall : walls) wall->Initialize();
}

// Marks each drop wall on both cells it separates. A level one recorded at 2,3 lies between 2,3
// and 2,4: the upper cell gets Bottom and the lower one Top. An upright one at 2,3 gives Right to
// 2,3 and Left to 3,3.
void BoardManager::GenerateDropWalls() {
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y) {
            Slot* cell = GetSlot(x, y);
            if (boardData->dropWallsH[x][y]) {
                Slot* above = GetSlot(x, y + 1);
                if (cell && above) {
                    above->SetDropWall(Side::Bottom);
                    cell->SetDropWall(Side::Top);
                } else {
                    // With a cell missing on either side there is nothing to separate, so the
                    // entry is cleared in the play copy and the record agrees with the cells.
                    boardData->dropWallsH[x][y] = false;
                }
            }
            if (boardData->dropWallsV[x][y]) {
                Slot* right = GetSlot(x + 1, y);
                if (cell && right) {
                    right->SetDropWall(Side::Left);
                    cell->SetDropWall(Side::Right);
                } else {
                    boardData->dropWallsV[x][y] = false;
                }
            }
        }
}

void BoardManager::GenerateChips() {
    // Must run before the loop, which reads the piece values of the same record.
    boardData->FirstChipGeneration();
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y) {
            const int v = boardData->GetChip(x, y);
            const IBlockType block = boardData->blocks[x][y];
            // Only 0 to 5 make a simple piece. Other values are passed over before the obstacle
            // test, so their entries stay as they are.
            if (v < 0 || v > 5) continue;
            if (block != IBlockType::None && !MapData::IsBlockTypeIncludingChip(block)) {
                // The obstacle takes the cell; the first piece of a number
                // chocolate comes with its activation, not with the build.
                boardData->chips[x][y] = -1;
                continue;
            }
            Slot* cell = GetSlot(x, y);
            if (!cell) continue;
            // The piece is created at its cell's world position; zeroing the local position then
            // puts it exactly on its parent's origin.
            if (Chip* chip = GetNewSimpleChip(x, y, cell->transform().position(), v))
                chip->transform().SetLocalPosition({});
        }
}

// Adds the recorded specials after the simple pieces. Zero or less means none, and an entry on a
// hole is ignored. The recorded number is cast straight to Powerup, so renumbering that enum would
// change what existing level records place.
void BoardManager::GeneratePowerups() {
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y)
            if (boardData->powerUps[x][y] > 0 && GetSlot(x, y))
                AddPowerup(x, y, static_cast<Powerup>(boardData->powerUps[x][y]), -1);
}

}  // namespace game
