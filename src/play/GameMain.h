#pragma once
// The level controller: one component in the game scene, reached through
// GameMain::main. It holds the state of the level being played (play
// flags, busy counters, event and movement stamps, score, moves, combo and
// goal counters) and the predicates through which the board, the pieces,
// the obstacles and the boosters coordinate: work raises a busy counter when
// it starts and lowers it when it ends, and everyone polls the predicates
// before acting.
//
// The level loop, the turn pipeline's board steps and match execution come
// with level play; the turn operations here are the parts the board calls.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/BoardPosition.h"
#include "foundation/RescueGingerManSize.h"
#include "data/BoosterType.h"
#include "engine/Camera.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Pools.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "level/CollectBlockType.h"
#include "play/BusyCounter.h"
#include "play/GameFailResultReason.h"
#include "play/GameMainMove.h"
#include "play/GameMainSolution.h"
#include "play/VSTurn.h"
#include "screens/PopupType.h"
#include "foundation/SpawnStringEffectType.h"
#include "level/GoalTarget.h"
#include "level/Powerup.h"

namespace engine {
class Random;
}

namespace game {

class BoardManager;
class Chip;
class MapBoardData;
class MapData;
class MapDataMovingSlot;
class Slot;
class SlotForChip;

class GameMain : public engine::Component {
public:
    using Solution = GameMainSolution;
    using Move = GameMainMove;
    static constexpr int kCollectKinds = static_cast<int>(CollectBlockType::Max);

    // --- Class-wide ----------------------------------------------------------
    static inline engine::Ref<GameMain> main;
    static constexpr float BounceTweenTime = 0.3f;
    static constexpr float BlockDropDelayTime = 0.15f;
    static inline int DefaultSortingLayerID = 0;
    static inline int GameEffectSortingLayerID = 0;
    static inline bool rewardMove3ByADStart = false;
    static constexpr float throwFlyingTime = 0.5f;
    static constexpr float CrowMovingTime = 0.583f;
    static constexpr float waitingTimeMovingBoardByOne = 0.4f;

    // --- Scene references ----------------------------------------------------
    engine::Ref<engine::Camera> UIGameCamera;
    engine::Ref<engine::Camera> GameEffectCamera;
    engine::Ref<engine::Image> UIGameBG;
    std::string SpriteFilledMilk = "FilledMilk";
    std::string TutorialOutlineEffectTemplate = "TutorialOutlineEffect";
    std::string TutorialGuideCursorTemplate = "TutorialGuideCursor";
    // The level music: the clip the music connection "BGM" plays, a scene value.
    static constexpr const char* kMusicConnection = "BGM";
    std::string gameMusicClip = "BGM";

    // --- Instance fields, in declaration order ---------------------------------
    bool doingStartCameraTween = false;
    BusyCounter animate{"animate"};
    BusyCounter matching{"matching"};
    BusyCounter rolling{"rolling"};
    BusyCounter gravity{"gravity"};
    int lastMovementId = 0;
    int swapEvent = 0;
    int eventCount = 0;
    bool IsMovingNextMap = false;
    bool isPlaying = false;
    bool isBonusTime = false;
    bool isGameResult = false;
    bool isLockDrop = false;
    bool reachedTheTarget = false;
    bool isTurnResultEnd = true;
    bool isJustGenerateChip = false;
    BusyCounter fillingMilkEffectCount{"fillingMilkEffectCount"};
    BusyCounter throwingMoveEffectCount{"throwingMoveEffectCount"};
    bool isFirstBoardSetting = false;
    int targetBringDownCount = 0;
    int createdBringDownCount = 0;
    int targetBringDownRemainCount = 0;
    bool isCollectMode = false;
    bool waitContinue = false;
    std::array<int, kCollectKinds> countOfEachTargetCount{};
    std::array<int, kCollectKinds> countOfEachTargetCountPreValue{};
    int remainMoveCount = 0;
    GameFailResultReason failReason = GameFailResultReason::None;
    int ObsPauseTurnCount = 0;
    int shuffleOccurredCount = 0;
    int targetOreoMilkHeight = 0;
    int curOreoMilkHeight = -1;
    bool canMakeOreoCracker = false;
    bool IsGettingItem = false;
    bool outOfGame = false;
    int score = 0;
    int StarPoint = 0;
    bool PauseControl = false;
    VSTurn currentTurn = VSTurn::Player;
    int moveCount = 0;
    BusyCounter throwingCollectItemCount{"throwingCollectItemCount"};
    int throwingIntervalCount = 0;
    float throwingIntervalTime = 0.2f;
    int magicalCrowHitCount = 0;
    float MoveRailAnimationDuration = 0.4f;
    float waitingTimeOfMoveBoard = 0.2f;
    std::unordered_map<BoardPosition, BoardPosition> moveGeneratorPosition;
    float RoationBoardAnimationDuration = 0.5f;
    bool canBombCandyFactory = false;
    bool completeBombCandyFactory = true;
    bool canMakeChocolateJail = true;
    int chameleonColorChanged = 0;
    int shuffleOrder = 0;
    std::array<bool, 81> isChecked{};
    bool isConnectedMarzipath = false;
    bool isConnectedOnlyMarzipath = false;
    engine::SoundHandle endSound;
    BusyCounter SpewingCandyFactoryCount{"SpewingCandyFactoryCount"};
    std::optional<Move> bestMove;
    float showTextEffectBaseDelayTime = 0.9f;
    int ComboCount = 0;
    int numberUsingAd = 0;
    // Level play's own bookkeeping.
    bool levelCleared = false;  // the win was saved and its result popup opened
    int festivalOrder = 0;      // next special of the bonus festival
    int usedMoveCount = 0;      // moves spent this level, continues included
    // Matches executed again on the very next frame, the same shape through
    // the same cell: the first changed nothing. Always 0 in sound play;
    // the shipped-level checks read it.
    int repeatedMatchCount = 0;
    // What the board and the boosters also need of the controller.
    bool firstChipGeneration = true;  // cleared at the end of every plain swap
    float movingSlotTime = 1.0f;      // slide time of the dig scroll
    engine::Ease movingSlotEase = engine::Ease::OutBounce;
    std::array<int, kBoosterKindCount> boosterUseCount{};  // by BoosterType, this level

    // --- Properties ------------------------------------------------------------
    int Score() const { return score; }
    void SetScore(int value);
    int MoveCount() const { return moveCount; }
    void SetMoveCount(int value);
    void IncreaseMoveCount(int count) { SetMoveCount(moveCount + count); }
    VSTurn CurrentTurn() const { return currentTurn; }

    // --- Predicates (no side effects but IsGameSuccess's record) --------------
    bool CanIAnimate() const;
    bool CanIMatch() const;
    bool CanINextTurn() const;
    bool CanIShuffle() const;
    // Every cell and piece asks this every frame. While an animation runs,
    // falls already under way may finish, but no new fall starts once every
    // piece rests.
    bool CanIGravity() const { return !isLockDrop && (animate == 0 || gravity >= 1); }
    bool CanIWait() const;
    bool CanISpewCandyFactory() const { return SpewingCandyFactoryCount == 0; }
    // False without collect goals; else whether no counter (the early copies
    // with the flag) is above 0. The answer is kept in reachedTheTarget.
    bool IsGameSuccess(bool early);

    // --- Stamps ----------------------------------------------------------------
    void EventCounter() { ++eventCount; }
    int GetMovementID() { return ++lastMovementId; }

    // --- Level and board resets (the board build calls them) -------------------
    static void Reset();
    static void ResetBoard();

    // --- Turns -----------------------------------------------------------------
    void TurnStart();
    void TurnEnd(bool passToBossTurn);
    void TurnEndAfterUsingBooster();
    void SetBestMovesNull() { bestMove.reset(); }

    // --- Moving sections and rotating areas (steps of the obstacle phase) ------
    // One cell move of a moving section.
    struct FromToCoordinate {
        int FromX = 0;
        int FromY = 0;
        int ToX = 0;
        int ToY = 0;
        bool operator==(const FromToCoordinate&) const = default;
    };
    // The cell moves of one section's move, front edge first.
    static std::vector<FromToCoordinate> GetMovingPathEachSlot(const MapDataMovingSlot& movingSlot);
    // moveBoardForce: the level-start phase, in which every section and area moves.
    engine::Routine DoMoveBoard(bool moveBoardForce);
    engine::Routine DoRotationBoard(bool moveBoardForce);

    // --- Board questions -------------------------------------------------------
    // Every match on the board: columns outer, rows inner.
    std::vector<Solution> FindSolutions() const;
    // The same answer for the match finder of every frame: the cells that may
    // hold a line are looked for again only after a counted board change
    // (BoardChanges); in between only those cells are analysed.
    std::vector<Solution> FindSolutionsSinceChange();
    // Tests: every on-change search is compared with the full scan and a
    // difference is logged and counted.
    static inline bool checkMatchFinder = false;
    static inline int matchFinderMismatches = 0;
    // Tests: a resting milk spread asks whether a pass would have filled a
    // cell, and counts it when so.
    static inline bool checkMilkSpread = false;
    static inline int milkSpreadMismatches = 0;
    // The same for the road's trace: a resting trace asks whether a pass
    // would have started a fill, freed a block or connected, and the kept
    // cell table is compared with a fresh one; each difference is counted.
    static inline int roadTraceMismatches = 0;
    bool CheckDiggingCondition();
    static float CalculateThrowingTime(engine::Vector3 start, engine::Vector3 target);

    // --- Goals -----------------------------------------------------------------
    void PrevThrowCollectItem(CollectBlockType type);
    void ThrowCollectItem(engine::GameObject* obj, CollectBlockType type, float startDelay, engine::Pool* pool);
    void DecreaseCollect(CollectBlockType type, bool early);
    void DecreaseCollectCandy(engine::Vector3 position, int colorId);
    // Something that may cover a rescue figure left cell (x, y): frees the
    // figure there once none of its cells is covered.
    void CheckRescueGingerMan(int x, int y);
    // A freed figure: counted early at once, jumps, then flies to its icon.
    engine::Routine AnimateRescueGingerManObject(engine::Ref<engine::GameObject> figure, RescueGingerManSize size);
    void ActiveNumberChocolate(int order);

    // --- Matches (one per frame), moves and shuffles ----------------------------
    // Starts the match finder on the second scheduler of routines.
    void StartMatchFinder();
    // Executes one match: crushes its cells and makes its special, if any.
    void MatchSolution(Solution solution);
    // Counts one executed match of the turn and plays its combo sound.
    void IncCombo();
    // Every swap that does something now: horizontal pairs, then vertical.
    // At rest a swap is weighed without exchanging the pieces, and only
    // where the colours could line up; while pieces fall each pair is
    // exchanged, analysed and exchanged back.
    std::vector<Move> FindMoves(bool cpuAI);
    // Tests: every weighed answer is compared with exchanging the pieces of
    // every pair; a difference is logged and counted.
    static inline bool checkMoveFinder = false;
    static inline int moveFinderMismatches = 0;
    // The hint's weight of a move: its matches' weight, or for a pair of
    // specials the product of the two pieces' weights, 25 counted as 100;
    // 0 for a pair whose cells lack a piece.
    static int MoveWeight(const Move& move);
    // Exchanges the pieces of the move's two cells; a second call restores them.
    void AnalizSwap(const Move& move);
    // Some neighbouring pair of specials (or a candy and a piece) may be combined.
    bool IsCanMixMoves() const;
    bool IsExistCandyChipOrRainbowChip() const;
    // Rearranges the plain pieces when no move exists (always with f).
    engine::Routine Shuffle(bool f);
    // The shuffle booster's rearrangement: always at least one pass.
    engine::Routine ShuffleBooster();

    // --- Hints -------------------------------------------------------------------
    static constexpr float kHintQuietSeconds = 0.5f;  // unscaled, before the hint's count starts
    static constexpr float kHintDelay = 3.5f;         // game time of quiet before a hint
    static constexpr std::array<int, 4> findBoxCombinationOffsetX{-1, 1, 1, -1};
    static constexpr std::array<int, 4> findBoxCombinationOffsetY{1, -1, 1, -1};
    // Shows one possible move once the board has been left quiet a while,
    // at most once per board event.
    engine::Routine ShowingHintRoutine();
    void ShowHint();
    // The piece in cell (x, y), if any, wobbles until the next board event.
    void ShowHintLookAtMeEffect(int x, int y);
    // The tutorial's swap among the moves (the last that matches), if any.
    static std::optional<Move> TutorialHintMove(const std::vector<Move>& moves, const MapBoardData& record);
    // The hint's choice: a five-line, else a special shape, else the
    // heaviest move above 3, else one drawn from the list; none for no moves.
    static std::optional<Move> ChooseHintMove(const std::vector<Move>& moves, engine::Random& random);

    // --- Level start and level loop ------------------------------------------
    void StartProto(int level);
    void StartProto(std::shared_ptr<MapData> mapData);
    void StartSession(GoalTarget sessionType, int limitationType);
    void OnMessageStartCompleted();
    void ProcessAfterOnMessageStartCompleted();
    static void CompleteGameStart() {}
    void PlayGameBGM();
    // The floating texts' templates, each a sprite of the text's own name;
    // a template already registered (the art's) is kept.
    static void RegisterTextEffectTemplates();
    // The back key in level play: opens the quit popup unless a popup is
    // open, the festival runs or play is over. True when it opened it.
    bool OnBackKey();
    // Fills both goal counters from the level's collect goals.
    void SetupCollectGoals();
    bool IsCompletedThrowCollectItem() const { return throwingCollectItemCount == 0; }

    // --- Road ------------------------------------------------------------------
    // Every frame of a road level: traces the milk from the entry gate, frees
    // what it reaches, spreads it, and moves play on once the exit is reached.
    engine::Routine MarzipathRoutine();
    engine::Routine waitConnectedMarzipath();
    bool CheckMarzipath(int x, int y);
    bool RemainCheckMarzipath();
    // One spreading step; true when no cell is left to fill.
    bool CheckRemainSlotHaveToFillMilk();
    // The spreading step alone, and the question alone (it changes nothing).
    // Rests while nothing it reads has moved since a pass that filled no cell.
    void SpreadMilk();
    bool NoSlotLeftToFillMilk() const;
    // The road's last connection of the level has been made; milk still spreads.
    bool isMarzipathTraceEnded = false;
    PopupType GetGameOverPoupupType() const;
    void DecreaseCollectMakeSpecialBlock(CollectBlockType type, engine::Vector3 position, int colorId);

    // --- Turn extras -----------------------------------------------------------
    void DoGameContinue();
    // Bought or granted moves fly to the panel and count when they land.
    void ThrowPurchasedMoves(int count);
    engine::Routine ShowTextEffect(SpawnStringEffectType effectTextType);

    // --- Level end -------------------------------------------------------------
    void ResultGameWin();
    void ResultGameLose(GameFailResultReason reason);
    void DoStartSweetFestival();
    void PopupOpenWin();
    void DoGameResultProcess(bool isSuccess, GameFailResultReason reason);
    void OpenClearPopup();
    void OnEventWinPopupNext();
    void OnEventWinPopupClose();
    void PopupFiveMoveMore(GameFailResultReason reason);
    void PopupOpenLose();
    void AppEventGameFail();
    void ProcessGameLose();
    void OpenFailPopup();
    void OnPressButtonExit();
    void OnEventExitYes();
    void OnEventGameRetry();
    void ProcessGameQuit(bool IsExitRetry);
    void ForceQuitProgress(bool IsExitRetry);
    void GotoGameToLobby(bool isWin);
    void BackToMapTool();
    // The previous scene was the level editor: a test play.
    static bool IsTestPlay();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    static constexpr float kStartZoomDelay = 0.1f;
    static constexpr float kStartZoomSeconds = 0.8f;
    static constexpr engine::Vector3 kStartZoomBoardFrom{0.7f, 0.7f, 1};
    static constexpr engine::Vector3 kStartZoomBackgroundFrom{1.3f, 1.3f, 1};
    static bool InRange(CollectBlockType type);
    void ResetLevelStart();
    void StartCameraTween();
    engine::Routine EndCameraTween();
    // Analytics of a level that ends without a win (a loss or a quit).
    void ComposeLevelFailEvents(int unmatchedReason);
    engine::Routine SoundConnectDelay(float delay);
    engine::Routine firstDyanmicBoard(float delayTime);
    engine::Routine IEShowBoostItem(float timeWait);
    engine::Routine playWithBuffItems(int buffID, int rewardCount);
    engine::Routine GamePlaySession();
    engine::Routine ProcessSweetFestival();
    // One round of the festival; *more tells whether another round follows.
    engine::Routine SweetFestivalStep(bool firstStep, std::shared_ptr<bool> more);
    engine::Routine ResetThrowingTerm();
    // Board steps of the obstacle phase; the obstacle features fill them.
    engine::Routine DoMoveRailBoard();
    // One rotating area (by its index in the board record's list); it starts
    // after the areas listed before it that share a cell with it have ended.
    engine::Routine DoRotationBoardEachBoard(size_t index, bool firstMove, std::shared_ptr<std::vector<bool>> done);
    engine::Routine WaitForBoardBeforeSectionStep(bool levelStart);
    engine::Routine DoMoveCrow();
    engine::Routine DoShotPastryBag();
    engine::Routine DoBreedingSlime();
    void PlacePreLevelSpecials(Powerup first, Powerup second, std::vector<Chip*>& candidates);
    // Pieces in a cell that may be crushed and not being destroyed.
    std::vector<Chip*> UsablePieces() const;
    // The match finder and the automatic shuffle of the turn engine.
    void StartLevelRoutines();
    engine::Routine AutoShuffle();
    // The match finder: one match per frame while play or the festival runs.
    // StartLevelRoutines starts it (StartMatchFinder); AutoShuffle is Shuffle(false).
    static engine::Routine FindingSolutionsRoutine(engine::Ref<GameMain> self);
    // FindMoves' two ways, on a board that is there.
    std::vector<Move> FindMovesWeighed(bool cpuAI);
    std::vector<Move> FindMovesByExchange(bool cpuAI);
    struct MatchCell {
        int x;
        int y;
        bool operator==(const MatchCell&) const = default;
    };
    // The cells whose piece lies on a line of three of one colour, in scan order.
    static std::vector<MatchCell> MatchCandidates();
    static void AnalyseCells(const std::vector<MatchCell>& cells, std::vector<Solution>& found);
    // What the kept candidate list was made from.
    struct MatchWatch {
        uint64_t changes = 0;
        const void* board = nullptr;
        const void* record = nullptr;
        int width = 0;
        int height = 0;
        bool valid = false;
        bool operator==(const MatchWatch&) const = default;
    };
    MatchWatch matchWatch;
    // What the last milk spread that filled no cell read.
    struct MilkWatch {
        uint64_t milk = 0;
        uint64_t links = 0;
        const void* board = nullptr;
        const void* record = nullptr;
        bool operator==(const MilkWatch&) const = default;
    };
    MilkWatch milkWatch;
    bool milkSpreadResting = false;
    // The road's cells resolved once for a shape of the board: each cell,
    // its neighbours by side and, for each trace step, the cell it leads to
    // (-1 for none). Kept until `links` moves or the board or record changes.
    struct RoadCells {
        uint64_t links = 0;
        const void* board = nullptr;
        const void* record = nullptr;
        bool valid = false;
        std::array<Slot*, 81> slot{};
        std::array<std::array<Slot*, 9>, 81> near{};
        std::array<std::array<int8_t, 8>, 81> step{};
        bool operator==(const RoadCells&) const = default;
    };
    RoadCells roadCells;
    const RoadCells& RoadCellsOf(const BoardManager& board);
    static void ResolveRoadCells(const BoardManager& board, RoadCells& cells);
    // What the last trace that started nothing and did not connect read.
    struct TraceWatch {
        uint64_t milk = 0;
        uint64_t links = 0;
        const void* board = nullptr;
        const void* record = nullptr;
        int enterX = 0, enterY = 0, exitX = 0, exitY = 0;
        int remainFriends = 0;
        bool playing = false;
        bool operator==(const TraceWatch&) const = default;
    };
    TraceWatch traceWatch;
    bool traceResting = false;
    // The running trace pass met a cell that is or may soon be doing something.
    bool traceBusy = false;
    // One frame's trace from the entry gate and from every full cell it missed.
    bool TraceRoad(BoardManager& board, const MapBoardData& record);
    bool TraceCell(const RoadCells& cells, int index);
    // Whether a trace pass now would start a fill, free a block or connect.
    bool TraceWouldAct() const;
    bool TraceWouldActFrom(int x, int y, std::array<bool, 81>& seen) const;
    // The cell the next spread pass fills first, or null.
    static Slot* FirstCellMilkSpreadsTo(const BoardManager& board);
    std::vector<MatchCell> matchCells;
    // The candidate scan's last read of the board and the one before: a
    // counted change after which the board reads the same keeps the list.
    struct MatchScan;
    std::shared_ptr<MatchScan> matchScan;
    std::shared_ptr<MatchScan> matchScanBefore;
    void UpdateMatchCandidates(bool sameBoard);
    // One reshuffle pass over the holders, preceded by a board event.
    void ReshufflePass(const std::vector<engine::Ref<SlotForChip>>& holders);
    // The passes of both shuffles until the board is playable; false when
    // the pass limit ended the level.
    bool ReshuffleUntilPlayable(const std::vector<engine::Ref<SlotForChip>>& holders, bool force);
    engine::Routine waitPlayResult();
    engine::Routine waitPlayResultAfterUsingBooster(bool firstMove);
    engine::Routine waitDynamicBoard(bool firstMove, float delayTime);
    engine::Routine waitDynamicBoardCommon(bool moveBoardForce);
    // Waits (a wait of 0 or less ends on the next frame), removes the thrown
    // object and counts it when it counts.
    engine::Routine ThrowCollectItemRoutine(engine::Ref<engine::GameObject> obj, CollectBlockType type,
                                            float wait, std::string poolName, bool counts);
    static constexpr float kThrowFadeSeconds = 0.1f;
};

}  // namespace game
