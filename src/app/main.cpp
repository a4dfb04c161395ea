// match3: boots the world and runs the game.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/Options.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "data/ServerDataTable.h"
#include "engine/GameObject.h"
#include "level/MapData.h"
#include "play/GameSession.h"
#include "play/HeadlessRun.h"
#include "window/DesktopWindow.h"

namespace {

// A person plays in the window: the session starts the level asked for (or
// the player's own) and carries the game from level to level until the
// window is closed. False when no window can be opened here.
bool PlayInWindow(engine::World& world, const app::Options& o) {
    window::DesktopWindow win;
    if (!win.Open("Match 3", 0, 0)) return false;
    win.OpenLinksInBrowser();
    world.Step();  // the progress manager's start step loads the tables
    if (game::MapData::LevelCount() == 0)
        if (game::ServerDataTable* tables = game::ServerDataTable::Instance()) tables->LoadTableFromLocalFile();
    engine::GameObject* host = world.CreateObject("Session");
    world.DontDestroyOnLoad(host);
    host->AddComponent<game::GameSession>()->Begin(o.level);
    if (o.frames >= 0) {
        for (int i = 0; i < o.frames && win.StepOnce(world, 1.0 / 50); ++i) {
        }
        world.Quit();
    } else {
        win.RunLoop(world);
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
    if (!o.dataDir.empty()) engine::Paths::SetDataDir(o.dataDir);
    if (!o.assetsDir.empty()) engine::Paths::SetAssetsDir(o.assetsDir);
    engine::Paths::EnsureDataDir();
    engine::Random::Global().Seed(o.seed);

    engine::World world;
    engine::Prefs::Load();
    app::BootGame(world);

    if (!o.headless) {
        if (PlayInWindow(world, o)) return 0;
        engine::Log::Info("match3: no display, running headless");
    }
    if (o.level > 0) {
        game::HeadlessRun::Options h;
        h.level = o.level;
        h.autoplay = o.autoplay;
        int rc = game::HeadlessRun::Run(world, h, std::cin, std::cout);
        world.Quit();
        return rc;
    }
    int frames = o.frames;
    for (int i = 0; (frames < 0 || i < frames) && !world.quitRequested(); ++i) {
        world.Step();
        if (frames < 0 && i >= 50 * 60) break;  // an unbounded headless run stops after a minute of game time
    }
    world.Quit();
    engine::Log::Info("match3: ran " + std::to_string(world.time().frameCount) + " frames");
    return 0;
}
