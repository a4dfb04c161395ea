// match3: boots the world and runs the game.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <system_error>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/Options.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "data/LocalDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/GameObject.h"
#include "level/MapData.h"
#include "play/GameSession.h"
#include "play/HeadlessRun.h"
#include "screens/SceneBuild.h"
#include "screens/SceneControlManager.h"
#include "app/WindowLoader.h"

namespace {

// A person plays in the window: the start-up reaches the lobby, whose play
// button starts the player's level; with --level N that level starts as
// soon as the lobby is there. The scene flow carries the game from level to
// level until the window is closed. False when no window can be opened here.
bool PlayInWindow(engine::World& world, const app::Options& o) {
    std::unique_ptr<window::GameWindow> win = app::OpenGameWindow("Match 3");
    if (!win) return false;
    if (game::MapData::LevelCount() == 0)
        if (game::ServerDataTable* tables = game::ServerDataTable::Instance()) tables->LoadTableFromLocalFile();
    engine::GameObject* host = world.CreateObject("Session");
    world.DontDestroyOnLoad(host);
    auto* session = host->AddComponent<game::GameSession>();
    bool levelAsked = o.level <= 0;
    const auto lobbyReady = [] {
        const game::SceneControlManager* scenes = game::SceneControlManager::Instance();
        return scenes->CurrentSceneType == game::SceneType::Lobby && !scenes->IsLoadingScene;
    };
    const auto step = [&] {
        if (!win->StepOnce(world, 1.0 / 50)) return false;
        if (!levelAsked && lobbyReady()) levelAsked = session->Begin(o.level);
        return true;
    };
    if (o.frames >= 0) {
        for (int i = 0; i < o.frames && step(); ++i) {
        }
        world.Quit();
    } else {
        while (!levelAsked && step()) {
        }
        if (!world.quitRequested()) win->RunLoop(world);
    }
    return true;
}

// A seed for a launch without --seed: short enough to type back in.
uint64_t DrawSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(ticks) % 999999 + 1;
}

// The shipped level table must be there; without it the game would invent a
// level with no goals.
bool AssetsHaveLevels() {
    const std::filesystem::path dir = engine::Paths::AssetsDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        engine::Log::Error("match3: the assets folder " + dir.string() +
                           " does not exist; --assets-dir names the game's assets folder");
        return false;
    }
    const std::string table = std::string(game::LocalDataManager::C_FOLDER_DATA_DECRYPT) + "/" +
                              game::LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA;
    if (!std::filesystem::is_regular_file(dir / table, ec)) {
        engine::Log::Error("match3: the assets folder " + dir.string() + " holds no game data (no " + table +
                           "); --assets-dir names the game's assets folder");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "match3: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& o = *parsed.options;
    if (o.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    engine::Log::SetEchoInfo(o.verbose);
    if (!o.dataDir.empty()) engine::Paths::SetDataDir(o.dataDir);
    if (!o.assetsDir.empty()) engine::Paths::SetAssetsDir(o.assetsDir);
    if (!AssetsHaveLevels()) return 2;
    const uint64_t seed = o.seedGiven ? o.seed : DrawSeed();
    engine::Random::Global().Seed(seed);

    engine::World world;
    engine::Prefs::Load();
    engine::Prefs::CheckSaving();  // says once, now, when progress cannot be kept
    app::BootGame(world);
    game::BuildFirstScene(world);
    world.Step();  // the start steps: the progress manager loads the tables, the first scene heads for the lobby
    const int levels = game::MapData::LevelCount();
    if (levels == 0) {
        engine::Log::Error("match3: the level table in the assets folder " + engine::Paths::AssetsDir().string() +
                           " holds no levels");
        return 2;
    }
    if (o.level > levels) {
        engine::Log::Error("match3: there is no level " + std::to_string(o.level) + ": " + std::to_string(levels) +
                           " levels ship (--level 1 to " + std::to_string(levels) + ")");
        return 2;
    }
    if (!o.seedGiven)
        engine::Log::Notice("match3: seed " + std::to_string(seed) + " (replay with --seed " + std::to_string(seed) +
                            ")");

    if (o.games > 0) {
        game::HeadlessRun::Options h;
        h.games = o.games;
        h.autoplay = true;
        h.boosters = o.boosters;
        h.seed = seed;
        if (o.frames >= 0) h.maxFrames = o.frames;
        const int rc = game::HeadlessRun::RunGames(world, h, std::cout);
        world.Quit();
        return rc;
    }
    if (!o.headless) {
        if (PlayInWindow(world, o)) return 0;
        engine::Log::Notice("match3: no window here, playing headless");
    }
    if (o.level > 0) {
        game::HeadlessRun::Options h;
        h.level = o.level;
        h.autoplay = o.autoplay;
        h.boosters = o.boosters;
        h.seed = seed;
        if (o.frames >= 0) h.maxFrames = o.frames;
        int rc = game::HeadlessRun::Run(world, h, std::cin, std::cout);
        world.Quit();
        return rc;
    }
    // The start step above counts as the first frame.
    const int64_t frames = o.frames;
    while ((frames < 0 || world.time().frameCount < frames) && !world.quitRequested()) {
        world.Step();
        if (frames < 0 && world.time().frameCount >= 50 * 60) break;  // an unbounded headless run stops after a minute of game time
    }
    world.Quit();
    engine::Log::Info("match3: ran " + std::to_string(world.time().frameCount) + " frames");
    return 0;
}
