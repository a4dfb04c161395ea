#pragma once
// One level in memory (also the editor's working copy): the goal, moves,
// star scores, collect goals, goal-mode parameters and the boards. The
// class also keeps the level and board tables of the run, the token
// helpers of the board format and the level-table queries.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/DropDirection.h"
#include "level/ChipType.h"
#include "level/GoalTarget.h"
#include "level/IBlockType.h"
#include "level/Int2.h"
#include "level/MapBoardData.h"
#include "level/MapDataCollectBlock.h"
#include "level/PacketGameLevelData.h"
#include "level/PacketGameMapData.h"

namespace game {

// What the level build takes from the game around it.
struct LevelBuildInput {
    int difficultyBonus = 0;  // extra moves for the level
    int playerLevel = 1;      // the player's current level, for the build's log line
    bool inEditor = false;    // the editor opens it: a level without boards is reported to the editor

    // The running game's values: the context's difficulty table, the
    // player's progress and whether the editor's scene is current.
    static LevelBuildInput ForLevel(int levelId);
};

template <class T>
using DigGrid = std::vector<std::vector<T>>;  // [x][y], widthDig by heightDig

class MapData {
public:
    // --- Limits of the level format ------------------------------------------
    static constexpr int LEVEL_NORMAL_COUNT_PER_EPISODE = 45;
    static constexpr int MaxBlockColor = 6;
    static constexpr int MaxCollect = 4;
    static constexpr int MaxWidth = 9;
    static constexpr int MaxHeight = 9;
    static constexpr int MaxDropList = MapDataGeneratorDrop::kCount;
    static constexpr int MaxDropProbList = MapDataGeneratorSpecialDrop::kCount;
    static constexpr int MaxKindOfBringDown = 3;
    static constexpr int MaxBossThrowCount = 6;
    // Boards a level record may ask for; a larger map_count is cut to it.
    static constexpr int MaxMapCount = 30;
    // Level ids from here on are not counted as episodes.
    static constexpr int kSpecialLevelIdStart = 10000;
    // The moves a level may give, as the editor offers them; a level record
    // outside them is clamped, and the difficulty bonus may add as many again.
    static constexpr int kMinMoveCount = 1;
    static constexpr int kMaxMoveCount = 50;
    static constexpr int kDefaultMoveCount = 30;  // a new level's, and a record's without a usable count

    // --- The run's tables --------------------------------------------------
    static inline std::shared_ptr<MapData> main;  // the level being played or edited
    static inline std::map<int, PacketGameLevelData> dicServerGameData;
    // Level id to its boards, the record numbered m in slot m - 1. Read it
    // through Boards(): the start-up leaves the board table to be read when
    // a level is first built or edited, since nothing before needs it.
    static inline std::map<int, std::vector<std::optional<PacketGameMapData>>> dicArrayServerMapData;
    static std::map<int, std::vector<std::optional<PacketGameMapData>>>& Boards();
    // Reads the board table, once, when Boards() is first asked (set by the
    // table loader; a table handed over meanwhile replaces it).
    static inline std::function<void()> pendingBoards;
    static inline int MaxEpisode = 1;

    // The editor's hooks. When a level opened in the editor has no boards, the
    // editor shows kBoardDataLostTitle / kBoardDataLostText and resets its
    // level; copy and paste reopens a level through the editor's change-level
    // operation (without an editor, MapData::main is simply rebuilt).
    static constexpr const char* kBoardDataLostTitle = "Error";
    static constexpr const char* kBoardDataLostText = "Sorry, Map board data is lost";
    static inline std::function<void(const char* title, const char* text)> onMapBoardDataLost;
    static inline std::function<void(int levelId)> editorChangeLevel;

    // --- Level fields --------------------------------------------------------
    static constexpr std::array<IBlockType, MaxBossThrowCount> bossThrowObsLists{
        IBlockType::ChocolateJail, IBlockType::Crunky_HP1, IBlockType::Crunky_HP2,
        IBlockType::Crunky_HP3,    IBlockType::Crow,       IBlockType::MagicalCrow};
    DigGrid<IBlockType> blocksDig;
    int bonusOpenConditionLevel = 0;      // res_level
    int bonusOpenConditionStarCount = 0;  // res_star
    std::array<int, MaxBossThrowCount> bossThrowObsProbs{};
    DigGrid<int> chipsDig;
    std::array<MapDataCollectBlock, MaxCollect> collectBlocks{};
    int currentBoardDataIndex = 0;
    int currentLineDataIndex = 0;  // dig line reached
    int diggingScrollDirection = 1;  // 1..4
    std::array<int, MaxKindOfBringDown> dropBringDownProb{33, 33, 34};
    DigGrid<DropDirection> dropDirectionDig;
    DigGrid<bool> dropLockDig;
    std::vector<int> dropRandomBringDown;
    int gid = 1;
    int heightDig = 0;
    bool isNewLevel = false;  // not stored yet (editor)
    int keepShowBringDownObjectCount = 3;
    int levelMode = 0;
    std::vector<std::shared_ptr<MapBoardData>> listBoardData;
    int moveCount = 30;
    int orgMoveCount = 30;
    DigGrid<int> param1Dig;
    DigGrid<int> param2Dig;
    DigGrid<int> powerUpsDig;
    int receivedServerMapCount = 0;  // map_count of the level record
    int reducingMoveCount = 0;
    DigGrid<int> rockCandyTileDig;
    std::array<int, 3> scorePoint{1000, 3000, 5000};
    GoalTarget target = GoalTarget::Score;
    DigGrid<int> tunnelDig;
    int widthDig = 0;

    // The defaults: one empty board.
    MapData();
    // The level build from the tables, with the running game's values
    // (LevelBuildInput::ForLevel) or the caller's; the defaults when the id
    // is unknown.
    explicit MapData(int levelId);
    MapData(int levelId, const LevelBuildInput& input);
    MapData(const MapData&) = delete;
    MapData& operator=(const MapData&) = delete;

    void Reset();
    // The board at currentBoardDataIndex, else the first (one is made when
    // there is none). Never null.
    std::shared_ptr<MapBoardData> CurrentMapBoardData();
    int SubMapCount() const { return static_cast<int>(listBoardData.size()); }

    // --- Goals and goal-mode parameters --------------------------------------
    void ReadCollectData(std::string_view text);
    void ReadMapMode(std::string_view text);
    std::string GetCollectJsonFormat() const;
    std::string GetParamJsonFormat() const;
    int GetRescueGingerManCount() const;
    int GetBringDownCount() const;
    int GetRescueBlockCount() const { return 0; }

    // --- Digging -------------------------------------------------------------
    void InitForDiggingMode();
    void SetWidthDigAndHeightDig();
    int2 GetDiggingDirectionXYDelta() const;
    bool DigCheckLastLine(int x, int y) const;
    int2 TransformXYConsiderCurrentLineDataIndex(int x, int y) const;
    int2 TransformXYToBoardDataXY(int x, int y) const;

    // --- Editing -------------------------------------------------------------
    void SetCurrentOneMap();
    void RemoveSubMap(int index);
    void AddNewSubMap();
    void MapToolReset();
    static void CopyAndPasteGameData(int targetLevelId, int sourceLevelId);
    static void AddNewServerData(int levelId, const MapData& level);
    static std::string GetDefaultBoardData() { return "R/N1/N12/N12:42/P"; }

    // --- Tables ----------------------------------------------------------------
    static void ReceiveServerGameData(const std::vector<PacketGameLevelData>& records);
    static void ReceiveServerMapData(const std::vector<PacketGameMapData>& records);
    static void UpdateServerGameData(int levelId, const std::vector<PacketGameLevelData>& response);
    static void UpdateServerMapData(int levelId, const std::vector<PacketGameMapData>& response);
    // Empties both tables (a new run; used by tests).
    static void ClearTables();

    static int LevelCount() { return static_cast<int>(dicServerGameData.size()); }
    // The level table holds this id (ids need not run 1..LevelCount()).
    static bool HasLevel(int levelId) { return dicServerGameData.contains(levelId); }
    static int GetEpsidoeNoByLevel(int level) { return (level - 1) / LEVEL_NORMAL_COUNT_PER_EPISODE + 1; }
    static GoalTarget GetGoalTarget(int levelId);
    static bool IsHardLevel(int levelId);
    static bool IsCollectMakeSpecial(int levelId);

    // --- Token helpers -------------------------------------------------------
    static ChipType GetChipTypeFromString(std::string_view token);
    static int GetChipColorFromString(std::string_view token);
    static std::string GetChipJsonFormat(ChipType kind, int color);
    // The token the reader takes back as closest to (kind, color): colours
    // beyond one digit are clamped and kinds without a token written as a
    // plain piece, each logged under `where`.
    static std::string GetChipJsonFormatChecked(ChipType kind, int color, std::string_view where);
    static ChipType GetChipTypeFromPower(int powerUp);
    static int ChipTypeToPowerup(ChipType kind);
    // Malformed tokens and out-of-range numbers read as None, logged.
    static IBlockType GetBlockTypeFromString(std::string_view token);
    static std::string GetBlockJsonFormat(IBlockType kind);
    static bool IsNumberChocolate(IBlockType kind);
    static bool IsBlockTypeIncludingChip(IBlockType kind);
    static int GetBlockLayerNo(IBlockType kind) { return IsBlockTypeIncludingChip(kind) ? 2 : 1; }

private:
    void BuildFromTables(int levelId, const PacketGameLevelData& record, const LevelBuildInput& input);
    void ReadBoards(int levelId);
    void ApplyMapModePart(std::string_view part);
    void CopyBoardIntoDigGrids(const MapBoardData& board, int dx, int dy);
};

}  // namespace game
