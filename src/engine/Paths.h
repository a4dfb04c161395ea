#pragma once
// Where the game keeps the player's files and finds its shipped resources.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Paths {
public:
    // The player's data folder, first match of:
    //   SetDataDir (the app's --data-dir flag)
    //   $MATCH3_DATA_DIR
    //   $XDG_DATA_HOME/match3 (only when absolute, as the XDG rules ask)
    //   $HOME/.local/share/match3
    //   ./match3-data when none of the above is set
    // Empty values count as unset. The folder is not created here.
    static std::filesystem::path DataDir();
    // An empty path clears the override.
    static void SetDataDir(const std::filesystem::path& dir);
    // Creates DataDir() if needed; false when that fails. With a problem
    // given it says why there; without, the reason is logged, once for each
    // folder and reason.
    static bool EnsureDataDir(std::string* problem = nullptr);

    // Root of the shipped resources, first match of:
    //   SetAssetsDir
    //   $MATCH3_ASSETS_DIR
    //   an `assets` folder near the executable (see FindAssetsNear)
    //   the source tree's assets folder the build was made from
    //   ./assets
    static std::filesystem::path AssetsDir();
    static void SetAssetsDir(const std::filesystem::path& dir);

    // The first existing folder of <exeDir>/assets, <exeDir>/../assets and
    // <exeDir>/../share/match3/assets, covering the build tree and installs.
    static std::optional<std::filesystem::path> FindAssetsNear(const std::filesystem::path& exeDir);
};

}  // namespace engine
