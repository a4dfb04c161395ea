#pragma once
// The board of the game scene, reached through BoardManager::main. It
// builds the current sub-board of the level from its board record (cells,
// obstacles, tunnels, walls, pieces and specials), keeps the slot map and the
// slot group, answers cell queries, makes pieces (the factories) and is the
// single entry through which matches, specials, boosters and the level
// controller hit cells (SlotCrush, BlockCrush).
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "board/BoardOutlineType.h"
#include "board/Slot.h"
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/BoardPosition.h"
#include "foundation/Side.h"
#include "level/BoardGrid.h"
#include "level/IBlockType.h"
#include "level/Int2.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "level/Powerup.h"
#include "play/ScoreType.h"

namespace game {

class BlockInterface;
class CandyChip;
class CandyFactory;
class Chip;
class Crow;
class GreenSlimeParent;
class MapBoardData;
class MapDataGeneratorDrop;
class MapDataGeneratorSpecialDrop;
class MilkCarton;
class NumberChocolateBlock;
class PastryBag;
class Ribbon;
class Slot;
class Wall;
class Yarn;

class BoardManager : public engine::Component {
public:
    static inline engine::Ref<BoardManager> main;
    static constexpr float slotoffset = 68;  // cell pitch in world units
    static constexpr float MOVING_SLOT_TIME = 1;
    static constexpr int width = MapData::MaxWidth;
    static constexpr int height = MapData::MaxHeight;
    static constexpr int kSlotKeys = MapData::MaxWidth * MapData::MaxHeight;

    // Board-frame geometry.
    float outlineRectObjectOffset = 15;
    float outlineRoundObjectOffset = 20;
    float outlineStraightHOffsetX = 34;
    float outlineStraightHOffsetY = 34;
    float outlineStraightVOffsetX = 34;
    float outlineStraightVOffsetY = 34;
    float arrowOffset = 68;
    std::shared_ptr<MapBoardData> boardData;
    engine::Ref<engine::GameObject> BoardOutlineGroup;
    // Frame piece templates by BoardOutlineType value.
    std::array<std::string, 18> BoardOutlineTemplates = BoardOutlineTemplateNames();
    BoardGrid<bool> bringDownGenerator{};
    static constexpr std::array<const char*, 6> chipTypes{"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
    static constexpr std::array<const char*, 6> chipTypesSimple{"R", "O", "Y", "G", "B", "P"};
    int CurrentMapIndex = 0;
    float defaultMutekiTime = 0.4f;
    std::unordered_map<BoardPosition, std::shared_ptr<MapDataGeneratorDrop>> dicGeneratorDrop;
    std::unordered_map<BoardPosition, std::shared_ptr<MapDataGeneratorSpecialDrop>> dicGeneratorSpecialDrop;
    engine::Vector3 dragLineRotationVector45_1{};
    engine::Vector3 dragLineRotationVector45_2{};
    engine::Vector3 dragLineRotationVectorM45_1{};
    engine::Vector3 dragLineRotationVectorM45_2{};
    bool enabledTutorialOutlineEffect = false;
    std::vector<engine::Ref<engine::GameObject>> objTutorialEffects;
    engine::Ref<engine::GameObject> objTutorialGuideCursor;
    bool IsMovingNextLine = false;
    bool isProcessDigBoard = false;
    std::vector<engine::Ref<CandyFactory>> listCandyFactory;
    std::vector<engine::Ref<Crow>> listCrowBlock;  // crows and magical crows
    std::vector<engine::Ref<PastryBag>> listPastryBag;
    std::vector<engine::Ref<GreenSlimeParent>> listSlime;
    std::vector<engine::Ref<MilkCarton>> listMilkCarton;
    std::vector<engine::Ref<NumberChocolateBlock>> listNumberChocolate;
    std::vector<engine::Ref<Slot>> listRailStartSlot;
    std::vector<engine::Ref<engine::GameObject>> listCowBell;
    std::vector<engine::Ref<Wall>> listWall;
    engine::Ref<engine::GameObject> mask;
    std::map<std::string, engine::Ref<engine::GameObject>> ObjRescueGingerMan;
    engine::Ref<engine::GameObject> rescueGingerManGroup;
    engine::Ref<engine::GameObject> objMarzipathGateEnter;
    engine::Ref<engine::GameObject> objMarzipathGateExit;
    engine::Ref<engine::GameObject> objMarzipathGateExitArrow;
    engine::Ref<engine::GameObject> objMarzipathSomething;
    engine::Ref<engine::GameObject> oldSlotGroup;
    int remainRescueFriendInBoard = 0;
    engine::Vector3 retPosition{};
    engine::Ref<engine::GameObject> slotGroup;
    // The slot map: key y + x * 9; an empty handle is no cell.
    std::array<engine::Ref<Slot>, kSlotKeys> slots{};
    std::array<std::string, 2> SpritesSlotBackground{"SlotBackground_0", "SlotBackground_1"};
    // Where the slot group is placed; the scene that hosts the board sets it.
    engine::Vector3 boardPosition{};

    static int SlotKey(int x, int y) { return y + x * MapData::MaxHeight; }
    // The board's size, never beyond the 9 by 9 grids whatever the record says.
    int BoardWidth() const;
    int BoardHeight() const;

    // --- Build ---------------------------------------------------------------
    void StartBoard();
    void CreateBoard();
    void RemoveBoard();
    void CompatibleCreateBlock(int x, int y, IBlockType type, int param1 = 0, int param2 = 0);

    // --- Queries ---------------------------------------------------------------
    // The cell at (x, y) when the record has one there. Every board query
    // comes here, many times a frame: kept inline, with the record's cell
    // test (MapBoardData::GetSlot) spelled out.
    Slot* GetSlot(int x, int y) const {
        const MapBoardData* data = boardData.get();
        if (!data || !MapBoardData::InBoard(x, y) || x >= data->width || y >= data->height || !data->slots[x][y])
            return nullptr;
        return slots[SlotKey(x, y)].Get();
    }
    BlockInterface* GetBlock(int x, int y) const;
    Slot* GetNearSlot(int x, int y, Side side) const;
    engine::Vector3 GetSlotPosition(int x, int y);
    Slot* GetSlotFromSlotPosition(int x, int y) const;
    // True when (x, y) lies inside the board.
    bool IsInvalidCoordi(int x, int y) const;
    static bool IsInvalidChipID(int chipID) { return chipID >= 0 && chipID <= 5; }

    // --- Factories (each puts the new piece into cell (x, y)) -------------------
    Chip* GetNewSimpleChip(int x, int y, engine::Vector3 position, int id);
    Chip* GetNewSimpleChip(int x, int y, engine::Vector3 position);
    Chip* GetNewBomb(int x, int y, engine::Vector3 position, int id, bool isCombination);
    Chip* GetNewColorHBomb(int x, int y, engine::Vector3 position, int id, bool isCombination);
    Chip* GetNewColorVBomb(int x, int y, engine::Vector3 position, int id, bool isCombination);
    Chip* GetNewRainbowBomb(int x, int y, engine::Vector3 position, bool isCombination);
    CandyChip* GetNewCandyChip(int x, int y, engine::Vector3 position, bool isCombination);
    Chip* GetNewPlusMoveChip(int x, int y, engine::Vector3 position, int id);
    Chip* GetBringDownChip(int x, int y, engine::Vector3 position);
    Chip* GetOreoCrackerChip(int x, int y, engine::Vector3 position);
    Chip* GetNewStone(int /*x*/, int /*y*/, engine::Vector3 /*position*/) { return nullptr; }

    // Replaces the cell's piece by a special of kind p (colour kept when
    // setChipId is -1); the cell's piece when nothing was made, none without a cell.
    Chip* AddPowerup(int x, int y, Powerup p, int setChipId);
    // On a plain piece chosen at random.
    void AddPowerup(Powerup p);

    // --- Crush entry points -----------------------------------------------------
    bool SlotCrush(int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip, int addScoreBlockCount,
                   int fromCrushId, Side crushDir, bool doPaintJelly, int subId);
    bool BlockCrush(int x, int y, bool radius, int fromCrushId, int subId);
    void DelaySlotCrush(float delay, int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                        int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly, int subId);
    void SetScore(int x, int y, ScoreType scoreType, int colorId, int addScoreBlockCount);

    // --- Links -----------------------------------------------------------------
    void RefreshWall();
    void RefreshNearSlots();
    void RefreshTunnelWall();

    // --- Piece flow ------------------------------------------------------------
    // Puts the new piece of (x, y) one pitch behind a piece still travelling
    // in the next cell downstream, at its speed.
    void SetChipPositionNextDownChip(int x, int y);

    // --- Digging queries -----------------------------------------------------
    bool IsDigBlock(int x, int y) const;
    int SearchHighestDigBlock() const;
    bool DigCheckLineDataIndexEnd() const;

    // --- Board moves: cells, sub-boards, the dig scroll ------------------------
    // Moves the cell at from, with everything on it and its record entries,
    // to target, sliding over movingTime x cube root of the cells travelled;
    // returns that time (movingTime when there is no cell at from).
    float MoveSlot(int fromX, int fromY, int targetX, int targetY, float movingTime, engine::Ease easeType);
    engine::Routine GoNextMapOrClear();
    engine::Routine MoveNextMap();
    engine::Routine ProcessDigMoveNextLine();
    engine::Routine ProcessDigBoard();
    void DigExecuteForLoopContents(int x, int y);
    bool DigCheckRangeOut(int x, int y) const;
    engine::Routine ProcessDigDestroySlot(int2 grid);
    void DigDestroySlotData(int x, int y);
    void DigDestroySlot(Slot* fromSlot, Slot* toSlot);
    Slot* DigCreateSlot(int x, int y);
    void DigCreateBlock(int x, int y);
    void DigCreateChip(int x, int y);
    void DigCreatePowerups(int x, int y);
    void DigAddUpLineDataIndex();
    // Every object under root that the pieces pool, the effects pool or (with
    // includeBoardActors) the board-actors pool spawned goes back to it.
    void ReturnPooledObjectsUnder(engine::GameObject* root, bool includeBoardActors);

    // --- Goal-mode features, frame and tutorial outline ----------------------
    // Rails: each loop's cells linked by railNextSlot, one start cell per
    // loop in listRailStartSlot, portal marks where a loop jumps, the rail
    // pictures. A rail that does not lead back to its start is refused.
    void SetRailSlot();
    // The cells of the loop from its start, in rail order; empty when the
    // links do not lead back to the start.
    std::vector<Slot*> GetRailLoop(Slot* start) const;
    // Portal turn of a rail picture code (1..16) at a jump's start or end; 0 otherwise.
    static int RailPortalTurn(int code, bool atJumpStart);
    // The position next to (x, y) from which a rail of that picture code enters it.
    static BoardPosition RailEntryPosition(int x, int y, int code);
    // Yarn: threads between cloth buttons and the links along them. A run
    // over a position without a cell is refused.
    void SetYarnBlocks();
    int FindYarnPath(Side side, int x, int y, int distance);
    void CreateYarnAndClothButton(Side side, int x, int y, int distance);
    void LinkYarns(Yarn* curYarn, Side side, int x, int y);
    // Ribbons never come from the board record.
    void SetRibbonBlocks() {}
    bool CheckCanRemoveRibbonBlock(int sx, int sy, Ribbon* startRibbonData);
    void ReplaceRibbonLink(int sx, int sy, Ribbon* startRibbonData);
    // Lays the rescue figures under their cells (BoardManagerRescue.cpp).
    void GenerateRescueGingerMan();

    // Road gates of the current sub-board; the last sub-board has no exit.
    void GenerateMarzipathGate();
    // Milk pouring through the entry gate, or the exit gate once milk reaches it.
    void StartEffectMarzipathGateFillMilk(bool isEnterGate);
    // The board side a gate cell lies on: rows before columns.
    Side GetGateDirection(int gateX, int gateY) const;
    // Jelly: the hidden layers at the build, the opening flights at the start of play.
    void GenerateJelly();
    void GenerateJellyFirst();
    void GenerateEmptyTile();
    // Cracker milk: the board record's milk tiles, then one more row per rise.
    void GenerateMilkTileFirst();
    void GenerateMilkTileRow(int height);

    // --- Frame, section outlines, tutorial outline (BoardManagerFrame.cpp) ---
    // Rebuilds the frame: one piece per corner point of the cell grid.
    void DrawBoardOutline();
    // The piece at corner point (x, y), between cells (x - 1 .. x, y - 1 .. y).
    BoardOutlineType GetOutlineType(int x, int y) const;
    // Every frame sprite white and transparent at once.
    void OffBoardOutline();
    // Stops a fade still running and fades the frame in or out over 0.42 s.
    void FadeBoardOutline(bool isFadeIn);
    static constexpr float kOutlineFadeTime = 0.42f;
    // Marks around a section's cells (its earlier marks go back to their pool).
    void DrawMovingSlotOutlineEffect(MapDataMovingSlot& movingSlot);
    void DrawRotationSlotOutlineEffect(MapDataRotationSlot& rotationSlot);
    // The sides of (x, y) with no cell of the grid beyond them, or at the grid's edge.
    static SideCheckFill GetOutlineSideType(const BoardGrid<bool>& baseSlots, int x, int y);
    void DrawOutlineEffect(std::vector<engine::Ref<engine::GameObject>>& addLists, engine::Transform* parentSlot,
                           SideCheckFill sideData);
    engine::GameObject* CreateMovableBoardEffect(engine::Transform* parent);
    // Pulse of a section's object: up to 1.2, hold, back to 1.
    engine::Routine TweenScaleSlot(engine::Ref<engine::GameObject> obj, engine::Ease easeType);
    // Outlines the board record's two tutorial cells and starts the hand cursor.
    void DrawTutorialOutlineEffect();
    void createTutorialOutlineEffect(int x, int y, Side side);
    void RemoveTutorialOutlineEffect();
    // A "DragLine" copy half a cell from `from` toward `to`, turned to the direction.
    engine::GameObject* GetNewFruitBoxDragLine(engine::Vector3 from, engine::Vector3 to);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void GenerateSlots();
    void CenterSlotGroup();
    Slot* MakeSlot(int x, int y);
    void DecorateSlot(Slot* slot, int x, int y);
    void GenerateBlocks();
    void GenerateWalls();
    void GenerateDropWalls();
    void GenerateChips();
    void GeneratePowerups();
    bool WalkRailLoop(Slot* start, std::unordered_set<const Slot*>& visited, int& portalColour);
    void PlacePortal(const std::string& mark, Slot* cell, int turn);
    std::optional<BoardPosition> FindYarnHole(Side side, int x, int y, int distance) const;
    int ClothButtonLevel(int x, int y) const;
    void AddBringDownMarker(Slot* slot, const char* templateName, bool exit);
    BlockInterface* MakeBlock(Slot* slot, IBlockType type, int x, int y);
    template <class T>
    T* CopyBlock(Slot* slot, IBlockType type, const std::string& key, const std::string& prefix, int x, int y);
    BlockInterface* MakeDigBlock(Slot* slot, IBlockType type, int x, int y);
    BlockInterface* MakeDigBlank(Slot* slot, IBlockType type, int x, int y);
    BlockInterface* MakeColouredBlock(Slot* slot, IBlockType type, int x, int y);
    Chip* SpawnChip(engine::GameObject* obj, int x, int y, engine::Vector3 position, const std::string& name);
    Chip* FinishSpecial(Chip* chip, bool isCombination);
    Chip* MakePowerup(int x, int y, Powerup p, int colour, engine::Vector3 position);
    void NotifyAreasOfCrush(int x, int y);
    void CrushPieceOfSlot(Slot* slot, ScoreType scoreType, int addScoreBlockCount, int fromCrushId, Side crushDir);
    engine::Routine ProcessFadeBoardOutline(bool isFadeIn);
    engine::Routine doTutorialCursorAnimation(int startX, int startY, int endX, int endY);
    void DrawAreaOutline(std::vector<engine::Ref<engine::GameObject>>& effects, int left, int top, int w, int h);
    engine::RoutineHandle fadeBoardOutlineRoutine;
    engine::Routine DelaySlotCrushRoutine(float delay, int x, int y, bool radius, ScoreType scoreType,
                                          bool includeCrushChip, int addScoreBlockCount, int fromCrushId, Side crushDir,
                                          bool doPaintJelly, int subId);
};

}  // namespace game
