#include "play/HeadlessRun.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/BoardTemplates.h"
#include "board/ContentAssistant.h"
#include "board/ControlAssistant.h"
#include "board/Slot.h"
#include "data/ServerDataTable.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/World.h"
#include "engine/Templates.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffect.h"
#include "foundation/Utils.h"
#include "level/MapData.h"
#include "data/PlayerDataManager.h"
#include "pieces/BombMixEffect.h"
#include "pieces/Booster.h"
#include "pieces/BoosterMagicHammer.h"
#include "pieces/CandyChip.h"
#include "pieces/Chip.h"
#include "pieces/ObstacleTemplates.h"
#include "pieces/PieceTemplates.h"
#include "pieces/Pocket.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "screens/PopupGameMessage.h"
#include "screens/PopupManager.h"
#include "screens/SceneControlManager.h"
#include "screens/SceneBuild.h"
#include "screens/SceneGame.h"
#include "screens/SceneLobby.h"
#include "screens/UIManager.h"
#include "engine/Random.h"

namespace game {
namespace {

std::optional<Side> SideFromText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "up" || text == "u" || text == "top") return Side::Top;
    if (text == "down" || text == "d" || text == "bottom") return Side::Bottom;
    if (text == "left" || text == "l") return Side::Left;
    if (text == "right" || text == "r") return Side::Right;
    return std::nullopt;
}

// A booster chosen, resolving or shuffling holds the next input line back.
bool AnyBoosterBusy() {
    const CPanelGameUI* panel = CPanelGameUI::Instance();
    if (!panel) return false;
    if (panel->isPlayingBoosterItem) return true;
    for (const auto& ref : panel->boosters)
        if (const Booster* b = ref.Get(); b && b->IsBusy()) return true;
    return false;
}

// The board input's own acceptance test, with the window stack.
bool CanSwapNow(GameMain& gm) {
    if (AnyBoosterBusy()) return false;
    if (!gm.isPlaying || gm.PauseControl || !gm.CanIWait() || gm.isFirstBoardSetting) return false;
    if (gm.isConnectedMarzipath || gm.isGameResult || !gm.isTurnResultEnd || gm.MoveCount() == 0) return false;
    if (gm.IsGameSuccess(true) || gm.canBombCandyFactory || !Slot::isFirstJellyComplete) return false;
    AnimationAssistant* animator = AnimationAssistant::main.Get();
    return animator && !animator->Swaping() && !PopupManager::Instance()->IsOpen();
}

const char* SideWord(Side side) {
    switch (side) {
        case Side::Top: return "up";
        case Side::Bottom: return "down";
        case Side::Left: return "left";
        case Side::Right: return "right";
        default: return "?";
    }
}

std::string SwapText(const HeadlessRun::Swap& swap) {
    return std::to_string(swap.x) + " " + std::to_string(swap.y) + " " + SideWord(swap.side);
}

std::string CellText(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// Starts the swap; empty when it started, else why it cannot be made.
std::string StartSwap(const HeadlessRun::Swap& swap) {
    BoardManager* board = BoardManager::main.Get();
    AnimationAssistant* animator = AnimationAssistant::main.Get();
    if (!board || !animator || !board->boardData) return "there is no board";
    const int nx = swap.x + Utils::SideOffsetX(swap.side), ny = swap.y + Utils::SideOffsetY(swap.side);
    if (!board->IsInvalidCoordi(swap.x, swap.y) || !board->IsInvalidCoordi(nx, ny))
        return CellText(swap.x, swap.y) + " " + SideWord(swap.side) + " leaves the board (x 0 to " +
               std::to_string(board->boardData->width - 1) + ", y 0 to " +
               std::to_string(board->boardData->height - 1) + ")";
    Slot* from = board->GetSlot(swap.x, swap.y);
    Slot* to = board->GetSlot(nx, ny);
    if (!from) return "the board has no cell at " + CellText(swap.x, swap.y);
    if (!to) return "the board has no cell at " + CellText(nx, ny);
    Chip* a = from->GetChip();
    if (auto* candy = dynamic_cast<CandyChip*>(a)) {
        // A candy is dragged as the player's finger drags it: it rolls, or
        // combines with a piece it pairs with.
        const GameMain* gm = GameMain::main.Get();
        if (!gm || !gm->CanIMatch()) return "the board is not ready for a move";
        if (!ControlAssistant::DragCandy(candy, swap.side))
            return "the candy at " + CellText(swap.x, swap.y) + " cannot roll " + SideWord(swap.side);
        return {};
    }
    Chip* b = to->GetChip();
    if (!a || !b) return "there is no piece at " + CellText(a ? nx : swap.x, a ? ny : swap.y);
    animator->SwapTwoItem(a, b, swap.side);
    // The swap's routine runs at once up to its first wait: a swap the board
    // takes is under way now.
    if (!animator->Swaping()) return "those pieces cannot be swapped (a blocked or fixed cell)";
    return {};
}

std::optional<BoosterType> BoosterFromText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "hammer") return BoosterType::Hammer;
    if (text == "candypack") return BoosterType::CandyPack;
    if (text == "hbomb") return BoosterType::HBomb;
    if (text == "vbomb") return BoosterType::VBomb;
    if (text == "shuffle") return BoosterType::Shuffle;
    return std::nullopt;
}

// Chooses the booster and aims it at the line's cell; empty when it is
// under way, else why it cannot be used.
std::string StartBooster(const HeadlessRun::Swap& use) {
    CPanelGameUI* panel = CPanelGameUI::Instance();
    Booster* booster = panel ? panel->FindBooster(*use.booster) : nullptr;
    BoardManager* board = BoardManager::main.Get();
    if (!booster || !board) return "the level has no booster bar";
    const bool aimed = *use.booster != BoosterType::Shuffle;
    if (aimed) {
        Slot* cell = board->GetSlot(use.x, use.y);
        if (!cell) return "the board has no cell at " + CellText(use.x, use.y);
        if (*use.booster == BoosterType::Hammer && !BoosterMagicHammer::CheckCanCrush(cell))
            return "the hammer cannot crush " + CellText(use.x, use.y);
    }
    if (booster->Count() <= 0 && *use.booster != BoosterType::Shuffle)
        return std::string("no ") + Booster::KindName(*use.booster) + " left (see --boosters)";
    booster->UseBooster(false);
    if (!booster->IsBusy()) return std::string("the ") + Booster::KindName(*use.booster) + " cannot be used now";
    if (aimed) booster->AimAt(use.x, use.y);
    return {};
}

std::string InputText(const HeadlessRun::Swap& swap) {
    if (!swap.booster) return "the swap " + SwapText(swap);
    std::string kind = Booster::KindName(*swap.booster);
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string text = "the booster " + kind;
    if (*swap.booster != BoosterType::Shuffle) text += " " + std::to_string(swap.x) + " " + std::to_string(swap.y);
    return text;
}

// The bot's and the input's answer to the top window; true when the level
// is over (its result window is up).
bool AnswerWindow(PopupManager& popups) {
    Popup* top = popups.Top();
    switch (popups.TopKind()) {
        case PopupType::PopupGameStart: return true;
        case PopupType::PopupGameMessageStart:
            // Play starts at once, as though the message had gone by.
            if (auto* message = dynamic_cast<PopupGameMessage*>(top)) message->FinishNow();
            return false;
        default:
            // Tutorial, game over, quit, shops: declined.
            if (!popups.PressButton("ButtonClose")) popups.OnBackKey();
            return false;
    }
}

int StarsFor(int score, const MapData& level) {
    return static_cast<int>(std::count_if(level.scorePoint.begin(), level.scorePoint.end(),
                                          [score](int threshold) { return threshold > 0 && score >= threshold; }));
}

}  // namespace

// A candy that a drag would roll straight into a pocket, while pocket
// candies are still wanted: the roll stops at the first cell it cannot
// cross, and turns into a large candy at another candy.
static std::optional<HeadlessRun::Swap> PocketRoll(const GameMain& gm, BoardManager& board) {
    if (gm.countOfEachTargetCount[static_cast<size_t>(CollectBlockType::PocketCandy)] <= 0) return std::nullopt;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            Slot* cell = board.GetSlot(x, y);
            auto* candy = cell ? dynamic_cast<CandyChip*>(cell->GetChip()) : nullptr;
            // A candy has no colour, so it is never matchable: ask only that it stands still.
            if (!candy || cell->GetBlock() || candy->destroing || !candy->canMove) continue;
            for (Side side : Utils::straightSides) {
                const Slot* target = cell->Item(side);
                if (!target || !target->canBeControl) continue;
                const Chip* next = target->GetChip();
                if (next && !target->GetBlock() && BombMixEffect::ContainsPair(ChipType::CandyChip, next->chipType))
                    continue;  // that drag combines instead of rolling
                const int dx = Utils::SideOffsetX(side), dy = Utils::SideOffsetY(side);
                for (int k = 1; k <= MapData::MaxWidth; ++k) {
                    Slot* c = board.GetSlot(x + k * dx, y + k * dy);
                    if (!c || !c->canBeCrush) break;
                    if (dynamic_cast<Pocket*>(c->GetBlock())) return HeadlessRun::Swap{x, y, side};
                    if (!c->GetBlock() && dynamic_cast<CandyChip*>(c->GetChip())) break;
                }
            }
        }
    return std::nullopt;
}

std::optional<HeadlessRun::Swap> HeadlessRun::BotSwap(GameMain& gm) {
    if (BoardManager* board = BoardManager::main.Get())
        if (auto roll = PocketRoll(gm, *board)) return roll;
    const std::vector<GameMain::Move> moves = gm.FindMoves(false);
    if (moves.empty()) return std::nullopt;
    const GameMain::Move* best = nullptr;
    int bestWeight = 0;
    for (const GameMain::Move& m : moves) {
        const int weight = GameMain::MoveWeight(m);
        if (!best || weight > bestWeight) {
            best = &m;
            bestWeight = weight;
        }
    }
    BoardManager* board = BoardManager::main.Get();
    if (!board) return std::nullopt;
    for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right})
        if (board->GetNearSlot(best->fromX, best->fromY, side) == board->GetSlot(best->toX, best->toY))
            return Swap{best->fromX, best->fromY, side};
    return std::nullopt;
}

std::optional<HeadlessRun::Swap> HeadlessRun::ParseSwap(const std::string& line) {
    std::istringstream in(line);
    Swap swap;
    std::string direction, rest;
    if (!(in >> swap.x >> swap.y >> direction) || (in >> rest)) return std::nullopt;
    const std::optional<Side> side = SideFromText(direction);
    if (!side) return std::nullopt;
    swap.side = *side;
    return swap;
}

std::optional<HeadlessRun::Swap> HeadlessRun::ParseBooster(const std::string& line) {
    std::istringstream in(line);
    std::string word, kind, rest;
    if (!(in >> word >> kind) || word != "booster") return std::nullopt;
    const std::optional<BoosterType> type = BoosterFromText(kind);
    if (!type) return std::nullopt;
    Swap use;
    use.booster = type;
    if (*type != BoosterType::Shuffle && !(in >> use.x >> use.y)) return std::nullopt;
    if (in >> rest) return std::nullopt;
    return use;
}

std::string HeadlessRun::FormatResult(const Result& r) {
    const char* outcome = r.outcome == Outcome::Win ? "win" : r.outcome == Outcome::Lose ? "lose" : "quit";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", r.seconds);
    return "level " + std::to_string(r.level) + " " + outcome + " score " + std::to_string(r.score) + " stars " +
           std::to_string(r.stars) + " moves " + std::to_string(r.movesUsed) + " frames " +
           std::to_string(r.frames) + " seconds " + seconds;
}

void HeadlessRun::RegisterEffectStandIns() {
    constexpr int kLastEffectKind = 256;
    for (int kind = 0; kind <= kLastEffectKind; ++kind) {
        const std::string* name = SpawnStringEffect::dicSpawnStringType().Find(static_cast<SpawnStringEffectType>(kind));
        if (name && !name->empty() && !engine::Templates::Has(*name))
            engine::Templates::Register(*name, [](engine::GameObject&) {});
    }
}

void HeadlessRun::RegisterGameTemplatesAndPools(engine::World& world) {
    RegisterBoardTemplates();
    RegisterObstacleTemplates();
    RegisterPieceTemplates();
    GameMain::RegisterTextEffectTemplates();
    RegisterEffectStandIns();
    for (std::string_view pool : {GamePools::kBlocks, GamePools::kGameEffect, GamePools::kGamePlaying})
        if (!world.pools().Find(std::string(pool))) world.pools().Create(std::string(pool));
}

engine::GameObject* HeadlessRun::BuildGameScene(engine::World& world) {
    RegisterGameTemplatesAndPools(world);
    engine::GameObject* scene = world.CreateObject("Game");
    scene->SetActive(false);
    scene->AddComponent<GameMain>();
    scene->AddComponent<BoardManager>();
    scene->AddComponent<AnimationAssistant>();
    ContentAssistant* content = scene->AddComponent<ContentAssistant>();
    for (const auto& name : BoardContentItemNames()) content->cItems.push_back({name, "board"});
    for (const auto& name : ObstacleContentItemNames()) content->cItems.push_back({name, "obstacle"});
    content->cItems.push_back({"Lightning", "effect"});
    CPanelGameUI* panel = scene->AddComponent<CPanelGameUI>();
    scene->SetActive(true);
    panel->BuildBoosterBar(panel->transform());
    SceneControlManager* scenes = SceneControlManager::Instance();
    if (!scenes->IsLoadingScene) scenes->CurrentSceneType = SceneType::Game;
    return scene;
}

bool HeadlessRun::AnswerWindows() {
    // An answer may open the next window (the tutorial after the start
    // message): it is answered in the same frame, as the one before it.
    constexpr int kMostAnswers = 8;
    PopupManager& popups = *PopupManager::Instance();
    for (int i = 0; i < kMostAnswers && popups.IsOpen(); ++i) {
        const Popup* before = popups.Top();
        if (AnswerWindow(popups)) return true;
        if (popups.IsOpen() && popups.Top() == before) break;  // it stays: the next frame tries again
    }
    return false;
}

HeadlessRun::Result HeadlessRun::PlayLevel(engine::World& world, std::shared_ptr<MapData> level,
                                           const SwapSource& input, int64_t maxFrames) {
    GameMain* gm = GameMain::main.Get();
    if (!gm || !level) {
        engine::Log::Error("FennickGame HeadlessRun PlayLevel: no game scene or no level");
        Result result;
        result.level = level ? level->gid : 0;
        return result;
    }
    gm->StartProto(level);
    return PlayStartedLevel(world, input, maxFrames);
}

HeadlessRun::Result HeadlessRun::PlayStartedLevel(engine::World& world, const SwapSource& input,
                                                  int64_t maxFrames) {
    Result result;
    const std::shared_ptr<MapData> level = MapData::main;
    result.level = level ? level->gid : 0;
    // Held through a handle: a scene change may take the level's scene away.
    const engine::Ref<GameMain> gmRef = GameMain::main;
    if (!gmRef || !level) {
        engine::Log::Error("FennickGame HeadlessRun PlayLevel: no game scene or no level");
        return result;
    }
    const int64_t startFrame = world.time().frameCount;
    const double startTime = world.time().unscaledTime;
    PopupManager& popups = *PopupManager::Instance();
    bool inputEnded = false;
    // The player's last swap, until the board is ready for the next one: a
    // swap that used no move made no match and was undone.
    std::optional<Swap> lastSwap;
    int movesBefore = 0;
    for (int64_t frame = 0; frame < maxFrames && !inputEnded && gmRef; ++frame) {
        GameMain* gm = gmRef.Get();
        if (gm->outOfGame && !popups.IsOpen()) break;
        if (popups.IsOpen() && AnswerWindows()) break;
        if (CanSwapNow(*gm)) {
            if (lastSwap && gm->usedMoveCount == movesBefore)
                engine::Log::Warning("FennickGame HeadlessRun PlayLevel: the swap " + SwapText(*lastSwap) +
                                     " made no match, the pieces went back");
            lastSwap.reset();
            std::optional<Swap> swap = input ? input() : BotSwap(*gm);
            if (input && !swap) inputEnded = true;
            if (swap && swap->side == Side::Null && !swap->booster) swap.reset();  // the source waits
            // Counted before the move starts: a candy's roll spends its move at once.
            const int movesNow = gm->usedMoveCount;
            const std::string refused = !swap ? std::string() : swap->booster ? StartBooster(*swap) : StartSwap(*swap);
            // The bot only picks swaps the move finder found.
            if (input && !refused.empty())
                engine::Log::Error("FennickGame HeadlessRun PlayLevel: skipped " + InputText(*swap) + ": " + refused);
            else if (input && swap && !swap->booster) {
                lastSwap = swap;
                movesBefore = movesNow;
            }
        }
        world.Step();
    }
    // Cascades started in the festival's last wait settle before the count.
    // They stay inside the frame budget, so a stuck board still stops there.
    // The result window's pop-in asks for its own frame rate meanwhile; the
    // board settles at the rate play left it, so the count is the board's.
    constexpr int kSettleFrames = 1000;
    const double settleStep = 1.0 / std::max(1, world.time().targetFrameRate);
    for (int i = 0; i < kSettleFrames && gmRef && !gmRef->CanIWait() && world.time().frameCount - startFrame < maxFrames;
         ++i)
        world.StepSeconds(settleStep);
    result.frames = world.time().frameCount - startFrame;
    result.seconds = world.time().unscaledTime - startTime;
    if (const GameMain* gm = gmRef.Get()) {
        result.score = gm->Score();
        result.movesUsed = gm->usedMoveCount;
        if (gm->levelCleared) result.outcome = Outcome::Win;
        else if (gm->outOfGame) result.outcome = Outcome::Lose;
    }
    result.stars = StarsFor(result.score, *level);
    if (result.outcome == Outcome::Win) result.stars = std::max(1, result.stars);
    return result;
}

namespace {

constexpr int kStartUpFrames = 50 * 60;

// The world booted as far as the level tables (its first scene is built
// when it has none).
void BootToTables(engine::World& world) {
    const SceneControlManager* before = SceneControlManager::HasInstance() ? SceneControlManager::Instance() : nullptr;
    if (!before || (!before->CurrentScene && before->CurrentSceneType == SceneType::None && !before->IsLoadingScene))
        BuildFirstScene(world);  // a world booted without its first scene
    world.Step();  // the start steps: the progress manager loads the tables, the first scene heads for the lobby
    if (MapData::LevelCount() == 0)
        if (ServerDataTable* tables = ServerDataTable::Instance()) tables->LoadTableFromLocalFile();
}

bool InLobby() {
    const SceneControlManager* scenes = SceneControlManager::Instance();
    const UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    return scenes->CurrentSceneType == SceneType::Lobby && !scenes->IsLoadingScene && (!ui || ui->StartRoutineDone());
}

// The booster counts set as asked, then frames until the lobby is there
// with its start-up work (the promotion roll among it) done.
void ReachLobby(engine::World& world, const HeadlessRun::Options& options) {
    if (options.boosters >= 0) {
        PlayerDataManager* player = PlayerDataManager::Instance();
        for (int kind = 0; kind < kBoosterKindCount; ++kind)
            player->UpdateBoosterData(static_cast<BoosterType>(kind), options.boosters);
    }
    if (!world.StepUntil(InLobby, kStartUpFrames))
        engine::Log::Warning("FennickGame HeadlessRun Run: the start-up did not reach the lobby");
}

}  // namespace

bool HeadlessRun::StartLevel(engine::World& world, const Options& options) {
    // The start-up draws from the same random source (the reminders' texts):
    // the level's draws start from the seed, or from the state here.
    const engine::Random levelRandom = engine::Random::Global();
    BootToTables(world);
    SceneControlManager* scenes = SceneControlManager::Instance();
    if (!MapData::HasLevel(options.level)) {
        engine::Log::Error("FennickGame HeadlessRun Run: no level " + std::to_string(options.level) +
                           " in the shipped tables (" + std::to_string(MapData::LevelCount()) + " levels)");
        return false;
    }
    ReachLobby(world, options);
    if (options.seed) engine::Random::Global().Seed(*options.seed);
    else engine::Random::Global() = levelRandom;
    // The game scene's show step starts the level at the end of a frame.
    auto started = [scenes] {
        const auto* scene = dynamic_cast<const SceneGame*>(scenes->CurrentScene.Get());
        return scene && scene->levelStarted;
    };
    if (SceneGame::RequestLevel(options.level)) world.StepUntil(started, kStartUpFrames);
    if (!started()) {
        engine::Log::Error("FennickGame HeadlessRun Run: the game scene did not start level " +
                           std::to_string(options.level));
        return false;
    }
    return true;
}

int HeadlessRun::Run(engine::World& world, const Options& options, std::istream& in, std::ostream& out) {
    if (!StartLevel(world, options)) return 2;
    SwapSource input;
    if (!options.autoplay)
        input = [&in]() -> std::optional<Swap> {
            for (std::string line; std::getline(in, line);) {
                if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
                if (auto swap = ParseSwap(line)) return swap;
                if (auto use = ParseBooster(line)) return use;
                engine::Log::Error("FennickGame HeadlessRun Run: ignored input line '" + line +
                                   "' (a line is \"x y direction\", e.g. \"4 4 right\", or \"booster kind [x y]\", "
                                   "e.g. \"booster hammer 4 4\")");
            }
            return std::nullopt;
        };
    const Result result = PlayStartedLevel(world, input, options.maxFrames);
    out << FormatResult(result) << '\n';
    return 0;
}

namespace {

// The button of that name in the window when a press would take it now:
// shown and interactable (the result window shows its buttons a while after
// it opens).
const engine::Button* ReadyButton(const engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children()) {
        const engine::GameObject& obj = child->gameObject();
        if (!obj.activeInHierarchy()) continue;
        if (obj.name() == name)
            if (const auto* button = obj.GetComponent<engine::Button>(); button && button->IsInteractable())
                return button;
        if (const engine::Button* found = ReadyButton(obj, name)) return found;
    }
    return nullptr;
}

}  // namespace

int HeadlessRun::RunGames(engine::World& world, const Options& options, std::ostream& out) {
    const engine::Random levelRandom = engine::Random::Global();
    BootToTables(world);
    if (MapData::LevelCount() == 0) {
        engine::Log::Error("FennickGame HeadlessRun RunGames: the shipped tables hold no levels");
        return 2;
    }
    ReachLobby(world, options);
    if (!options.seed) engine::Random::Global() = levelRandom;
    SceneControlManager* scenes = SceneControlManager::Instance();
    PopupManager& popups = *PopupManager::Instance();
    // Each level's draws start from the seed as the press that starts it goes in.
    auto seedLevel = [&options] {
        if (options.seed) engine::Random::Global().Seed(*options.seed);
    };
    // The game scene of the level played last: the next level starts in a new one.
    engine::Ref<SceneClass> played;
    auto newLevelStarted = [scenes, &played] {
        const auto* scene = dynamic_cast<const SceneGame*>(scenes->CurrentScene.Get());
        return scene && scene->levelStarted && scene != played.Get();
    };
    // Between two levels: the windows on the way are answered as a player
    // answers them, one step a frame.
    auto moveOn = [&] {
        if (scenes->IsLoadingScene) return;
        Popup* top = popups.Top();
        if (!top) {
            // The lobby: the current level's start window, answered at once.
            if (!InLobby() || !SceneLobby::OpenStartLevel(SceneLobby::PlayersLevel())) return;
            top = popups.Top();
            if (!top) return;
        }
        switch (popups.TopKind()) {
            case PopupType::PopupStartLevel:
                seedLevel();
                popups.PressButton("ButtonPlay");
                return;
            case PopupType::PopupGameStart:
                if (ReadyButton(top->gameObject(), "ButtonNext")) {
                    seedLevel();
                    popups.PressButton("ButtonNext");
                }
                return;
            default:
                AnswerWindows();  // a greeting, the rating question: declined
                return;
        }
    };
    constexpr int kBetweenLevelsFrames = 2 * kStartUpFrames;
    for (int game = 0; game < options.games; ++game) {
        for (int frame = 0; frame < kBetweenLevelsFrames && !newLevelStarted(); ++frame) {
            moveOn();
            // A press that started the level lets it start in this same frame.
            if (newLevelStarted()) break;
            world.Step();
        }
        if (!newLevelStarted()) {
            engine::Log::Error("FennickGame HeadlessRun RunGames: no level started after " + std::to_string(game) +
                               " of " + std::to_string(options.games) + " levels");
            return 2;
        }
        played = scenes->CurrentScene;
        const Result result = PlayStartedLevel(world, {}, options.maxFrames);
        out << FormatResult(result) << std::endl;
        if (result.outcome == Outcome::Quit) {
            engine::Log::Error("FennickGame HeadlessRun RunGames: level " + std::to_string(result.level) +
                               " did not end within its frames; the run stops");
            return 2;
        }
    }
    return 0;
}

}  // namespace game
