// The board's set-up of the features that tie cells together: rail loops
// with their portal marks and pictures, yarn threads between cloth buttons,
// and the chain walks of the ribbons.
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "pieces/Ribbon.h"
#include "pieces/Yarn.h"

namespace game {
namespace {

constexpr int kRailCodes = 16;
// Portal turns by rail code 1..16: at the jump's start and at its end.
constexpr float kPortalTurnStart[kRailCodes] = {270, 90, 180, 0, 270, 180, 90, 0, 180, 270, 0, 90, 270, 90, 180, 0};
// For codes 1 to 4 and 13 to 16 the two turns are half a circle apart, for 5 to 12 a quarter.
constexpr float kPortalTurnEnd[kRailCodes] = {90, 270, 0, 180, 180, 90, 0, 270, 270, 0, 90, 180, 90, 270, 0, 180};

std::string At(int x, int y) {
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ')';
    return text;
}

void LogRail(const std::string& message) { engine::Log::Error("FennickGame BoardManager SetRailSlot: " + message); }

}  // namespace

// Codes count from 1 and the tables from 0, so code 5 reads entry 4: 270 at the start, 180 at the
// end. A code outside the tables gives no turn.
int BoardManager::RailPortalTurn(int code, bool atJumpStart) {
    if (code < 1 || code > kRailCodes) return 0;
    return static_cast<int>((atJumpStart ? kPortalTurnStart : kPortalTurnEnd)[code - 1]);
}

// Gives the neighbouring position for codes 1 to 12, so code 5 at (3, 4) yields (3, 3), and the
// cell's own position for the rest. The result is not checked against the board and may lie
// outside it.
BoardPosition BoardManager::RailEntryPosition(int x, int y, int code) {
    switch (code) {
        case 1: case 6: case 11: return {x - 1, y};
        case 2: case 8: case 9: return {x + 1, y};
        case 3: case 7: case 10: return {x, y + 1};
        case 4: case 5: case 12: return {x, y - 1};
        default: return {x, y};
    }
}

// --- Rails -------------------------------------------------------------------

void BoardManager::SetRailSlot() {
    listRailStartSlot.clear();
    if (!boardData) return;
    MapBoardData& data = *boardData;
    std::unordered_set<const Slot*> visited;
    // Only the first colour is random. The walks share this counter by reference, so successive
    // jumps take successive colours, even across different loops.
    int portalColour = engine::Random::Global().Range(0, 6);
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y) {
            Slot* start = data.slots[x][y] && data.rail[x][y] ? GetSlot(x, y) : nullptr;
            if (!start) continue;
            // The picture is set before the visited test, because cells already walked as part of
            // an earlier loop still need theirs.
            start->SetRailImage(data.railImage[x][y]);
            if (visited.contains(start)) continue;
            // A loop is listed once, under the first of its cells the scan meets. The walk itself
            // adds nothing to the list, so the pop removes exactly this start when the rail is
            // refused.
            listRailStartSlot.push_back(start);
            if (!WalkRailLoop(start, visited, portalColour)) listRailStartSlot.pop_back();
        }
}

// Links one loop from its start cell. A walk over level data always ends:
// a rail that does not lead back to its start is refused (one log line) and
// never moves, whatever links it made on the way.
bool BoardManager::WalkRailLoop(Slot* start, std::unordered_set<const Slot*>& visited, int& portalColour) {
    MapBoardData& data = *boardData;
    const std::string from = "the rail from " + At(start->x, start->y);
    for (Slot* c = start;;) {
        const BoardPosition* next = data.dicRailNextPosition.Find(BoardPosition(c->x, c->y));
        if (!next) {
            // Only the start is taken out again; the cells after it stay visited. A later walk
            // that reaches this start therefore passes through it and is stopped at the next
            // visited cell, if there is one.
            visited.erase(start);
            LogRail(from + " stops at " + At(c->x, c->y) + ", which leads nowhere; it does not move");
            return false;
        }
        // Each round adds a cell that was not yet in the set, which is what bounds the walk.
        visited.insert(c);
        c->isRailRoad = true;
        Slot* n = IsInvalidCoordi(next->x, next->y) ? GetSlot(next->x, next->y) : nullptr;
        if (!n) {
            LogRail(from + " leads from " + At(c->x, c->y) + " to " + At(next->x, next->y) +
                    ", where there is no cell; it does not move");
            return false;
        }
        // The link is stored before the closing test, so the last cell also points back to the
        // start, as GetRailLoop needs.
        c->railNextSlot = n;
        // A step of more than one column or row is a jump: (3, 3) to (5, 3) gets portals, (3, 3)
        // to (4, 4) does not. Both ends use the same mark, so the colour advances only after the
        // second is placed.
        if (std::abs(n->x - c->x) > 1 || std::abs(n->y - c->y) > 1) {
            const std::string mark = std::string("EffPotal") + chipTypesSimple[static_cast<size_t>(portalColour % 6)];
            PlacePortal(mark, c, RailPortalTurn(data.railImage[c->x][c->y], true));
            PlacePortal(mark, n, RailPortalTurn(data.railImage[n->x][n->y], false));
            ++portalColour;
        }
        // Must come before the visited test: the start is already in the set, and a closed loop
        // would otherwise be refused.
        if (n == start) return true;
        if (visited.contains(n)) {
            LogRail(from + " runs at " + At(n->x, n->y) + " into a loop that does not come back to it; it does not move");
            return false;
        }
        c = n;
    }
}

// Without a registry or an item the cell just stays unmarked; the rail link does not depend on it.
void BoardManager::PlacePortal(const std::string& mark, Slot* cell, int turn) {
    ContentAssistant* registry = ContentAssistant::main.Get();
    engine::GameObject* portal = registry ? registry->GetItem(mark) : nullptr;
    if (!portal) return;
    portal->transform().SetPosition(cell->transform().position());
    portal->transform().SetParent(&cell->transform(), true);
    portal->transform().SetLocalEulerAngles({0, 0, static_cast<float>(turn)});
}

// Returns the cells in travel order, each once, beginning with the start. A null start or a
// missing link gives an empty list, never a partial one.
std::vector<Slot*> BoardManager::GetRailLoop(Slot* start) const {
    std::vector<Slot*> loop;
    for (Slot* c = start; c;) {
        loop.push_back(c);
        c = c->railNextSlot.Get();
        if (c == start) return loop;
        // A refused rail keeps its links and may run A, B, C, B without returning to A; the cap
        // ends such a walk.
        if (loop.size() > static_cast<size_t>(kSlotKeys)) break;
    }
    return {};
}

void Slot::SetRailImage(int index) {
    // The old picture goes first, so repeated calls do not stack pictures and an index outside 1
    // to 16 simply clears the cell.
    if (engine::GameObject* old = railImageObject.Get()) world().Destroy(old);
    railImageObject.Reset();
    if (index < 1 || index > kRailCodes) return;
    engine::GameObject* picture = world().CreateObject("RailImage");
    picture->transform().SetParent(&transform(), false);
    auto* r = picture->AddComponent<engine::SpriteRenderer>();
    r->sprite = "Rail_" + std::to_string(index);
    r->sortingLayerName = "Board";
    // One above the cell background, which is drawn on the same layer at order 0.
    r->sortingOrder = 1;
    railImageObject = picture;
}

// --- Yarn --------------------------------------------------------------------

void BoardManager::SetYarnBlocks() {
    if (!boardData) return;
    MapBoardData& data = *boardData;
    // A hole between two buttons is found from both ends, and the set keeps that to one log line.
    std::unordered_set<BoardPosition> holesLogged;
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y) {
            if (!data.slots[x][y] || data.clothButton[x][y] <= 0 || !data.yarn[x][y]) continue;
            // Each run is laid twice, once from either button. With buttons at (1, 2) and (4, 2)
            // the distance is 3: the first walk gives cells 1 to 3 a thread to the right, the
            // second gives cells 4 to 2 one to the left, so the cells between carry both.
            for (Side side : Utils::straightSides) {
                const int nx = x + Utils::SideOffsetX(side), ny = y + Utils::SideOffsetY(side);
                if (!IsInvalidCoordi(nx, ny) || !data.yarn[nx][ny]) continue;
                const int distance = FindYarnPath(side, nx, ny, 1);
                if (distance == -1) continue;
                // Tested before anything is created, so a run with a hole is left out whole
                // instead of being laid up to the gap.
                if (const auto hole = FindYarnHole(side, x, y, distance)) {
                    if (holesLogged.insert(*hole).second)
                        engine::Log::Error("FennickGame BoardManager SetYarnBlocks: a yarn thread crosses " +
                                           At(hole->x, hole->y) + ", where there is no cell; it is not laid");
                    continue;
                }
                CreateYarnAndClothButton(side, x, y, distance);
            }
        }
    // Linking needs its own pass, since a neighbour later in the scan may not have had its yarn
    // block when the earlier cell was laid.
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y) {
            if (!data.slots[x][y] || data.clothButton[x][y] <= 0) continue;
            auto* button = dynamic_cast<Yarn*>(GetBlock(x, y));
            if (!button) continue;
            for (Side side : Utils::straightSides) {
                const int nx = x + Utils::SideOffsetX(side), ny = y + Utils::SideOffsetY(side);
                auto* near = IsInvalidCoordi(nx, ny) ? dynamic_cast<Yarn*>(GetBlock(nx, ny)) : nullptr;
                if (!near) continue;
                button->SetSideYarn(side, near);
                // This sets links in one direction only; those pointing back come from the button
                // at the other end.
                if (near->clothButtonLevel <= 0) LinkYarns(near, side, nx, ny);
            }
        }
}

// The caller must pass a position on the board, since the button record is read before the first
// step. After each step the board test comes first, so the yarn record is never read out of range.
int BoardManager::FindYarnPath(Side side, int x, int y, int distance) {
    const MapBoardData& data = *boardData;
    // Straight steps toward one side: the walk leaves the board within its width.
    for (;; ++distance) {
        if (data.clothButton[x][y] > 0) return distance;
        x += Utils::SideOffsetX(side);
        y += Utils::SideOffsetY(side);
        if (!IsInvalidCoordi(x, y) || !data.yarn[x][y]) return -1;
    }
}

// The first position of the run (the far button included) without a cell.
std::optional<BoardPosition> BoardManager::FindYarnHole(Side side, int x, int y, int distance) const {
    for (int i = 0; i <= distance; ++i) {
        const int cx = x + i * Utils::SideOffsetX(side), cy = y + i * Utils::SideOffsetY(side);
        if (!GetSlot(cx, cy)) return BoardPosition(cx, cy);
    }
    return std::nullopt;
}

// Stops one cell short of the far button, which is handled by the walk that starts there.
void BoardManager::CreateYarnAndClothButton(Side side, int x, int y, int distance) {
    ContentAssistant* registry = ContentAssistant::main.Get();
    for (int i = 0; i < distance; ++i, x += Utils::SideOffsetX(side), y += Utils::SideOffsetY(side)) {
        Slot* cell = GetSlot(x, y);
        if (!cell) return;
        // An existing block is kept, so threads that cross or leave a button on several sides
        // share one yarn block.
        if (!cell->GetBlock() && registry) {
            if (engine::GameObject* obj = registry->GetItem("Yarn", cell->transform().position())) {
                obj->transform().SetLocalScale({1, 1, 1});
                obj->SetName("Yarn_" + std::to_string(x) + "x" + std::to_string(y));
                obj->transform().SetParent(&cell->transform(), true);
                if (auto* yarn = obj->GetComponent<Yarn>()) {
                    // Cell and yarn refer to each other before Initialize runs, and the button is
                    // added only after it.
                    cell->SetBlock(yarn);
                    yarn->slot = cell;
                    yarn->Initialize();
                    if (boardData->clothButton[x][y] > 0) yarn->CreateClothButton(ClothButtonLevel(x, y));
                }
            }
        }
        // Stands outside the creation branch so that a yarn block made by an earlier walk gets
        // this side too. Any other kind of block is left without a thread.
        if (auto* yarn = dynamic_cast<Yarn*>(cell->GetBlock())) yarn->CreateYarn(side);
    }
}

// A button has one to three levels; a higher one from the record would make
// a block no hit can remove.
int BoardManager::ClothButtonLevel(int x, int y) const {
    const int level = boardData->clothButton[x][y];
    if (level <= Yarn::kMaxLevel) return level;
    engine::Log::Error("FennickGame BoardManager SetYarnBlocks: the cloth button at " + At(x, y) + " has level " +
                       std::to_string(level) + ", read as " + std::to_string(Yarn::kMaxLevel));
    return Yarn::kMaxLevel;
}

// Begins at the yarn standing at (x, y) and ends at the board's edge, at a cell without yarn or at
// a button. The link to that button is set before the walk stops.
void BoardManager::LinkYarns(Yarn* curYarn, Side side, int x, int y) {
    while (curYarn) {
        x += Utils::SideOffsetX(side);
        y += Utils::SideOffsetY(side);
        auto* next = IsInvalidCoordi(x, y) ? dynamic_cast<Yarn*>(GetBlock(x, y)) : nullptr;
        if (!next) return;
        curYarn->SetSideYarn(side, next);
        if (next->clothButtonLevel > 0) return;
        curYarn = next;
    }
}

// --- Ribbons -----------------------------------------------------------------

namespace {

// Walks the chain from `first` away from `start`; false on a knot. A chain
// is no longer than the board has cells, so a walk that goes on past that
// has met a broken chain and stops.
bool ChainKnotFree(Ribbon* start, Ribbon* first) {
    // The ribbon just left is remembered because prev and next need not point the same way along
    // the chain; GetOtherRibbon takes it to find the onward neighbour.
    Ribbon* from = start;
    for (int steps = 0; first && first != start && steps <= BoardManager::kSlotKeys; ++steps) {
        if (first->knotLevel > 0) return false;
        Ribbon* next = first->GetOtherRibbon(from);
        from = first;
        first = next;
    }
    // An open end, a return to the start and the step limit all count as free of knots, as does a
    // side with no ribbon.
    return true;
}

}  // namespace

// Both directions must be free. The start's own knot level is not tested here.
bool BoardManager::CheckCanRemoveRibbonBlock(int /*sx*/, int /*sy*/, Ribbon* startRibbonData) {
    if (!startRibbonData) return false;
    return ChainKnotFree(startRibbonData, startRibbonData->prevRibbon.Get()) &&
           ChainKnotFree(startRibbonData, startRibbonData->nextRibbon.Get());
}

// Walks outward both ways in step and turns the links to agree: behind the start each nextRibbon
// points toward it, ahead of it each prevRibbon does. The start's own links stay as they are.
void BoardManager::ReplaceRibbonLink(int /*sx*/, int /*sy*/, Ribbon* start) {
    if (!start) return;
    Ribbon* back = start->prevRibbon.Get();
    Ribbon* backFrom = start;
    Ribbon* fore = start->nextRibbon.Get();
    Ribbon* foreFrom = start;
    for (int steps = 0; steps <= kSlotKeys; ++steps) {
        if (!back && !fore) return;
        // A knot on either side ends both walks; ribbons already turned keep their new links.
        if ((back && back->knotLevel > 0) || (fore && fore->knotLevel > 0)) return;
        // The two walks have met in a ring. With S, A, B, C, the first round moves from C and A to
        // B, and the second clears both of B's links.
        if (back && back == fore) {
            back->prevRibbon.Reset();
            back->nextRibbon.Reset();
            return;
        }
        if (back) {
            // The onward neighbour is fetched first, because the next two lines overwrite the
            // links that hold it.
            Ribbon* other = back->GetOtherRibbon(backFrom);
            back->nextRibbon = backFrom;
            back->prevRibbon = other;
            backFrom = back;
            back = other;
        }
        if (fore) {
            Ribbon* other = fore->GetOtherRibbon(foreFrom);
            fore->prevRibbon = foreFrom;
            fore->nextRibbon = other;
            foreFrom = fore;
            fore = other;
        }
    }
}

}  // namespace game
