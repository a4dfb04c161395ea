#pragma once
// A world whose game data starts empty: a quiet log, the run's context and
// the level tables forgotten, and the shipped resources those of the game
// unless a test makes a folder of its own.
#include <filesystem>
#include <fstream>
#include <string>

#include "data/Context.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "level/MapData.h"
#include "support/WorldFixture.h"

namespace testsupport {

class GameDataFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Log::SetEcho(false);
        game::Context::ResetRun();
        game::MapData::ClearTables();
    }
    void TearDown() override {
        engine::Paths::SetAssetsDir({});
        engine::Log::SetEcho(true);
        WorldFixture::TearDown();
    }

    // A folder of shipped resources of the test's own.
    std::filesystem::path UseOwnAssets() {
        const auto dir = dataDir / "assets";
        std::filesystem::create_directories(dir / "table_decrypt");
        engine::Paths::SetAssetsDir(dir);
        return dir;
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

}  // namespace testsupport
