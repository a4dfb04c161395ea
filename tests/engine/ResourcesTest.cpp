/*
 * Checks how resource names turn into files below an assets folder, and how the assets and data
 * folders themselves are chosen. The fixture writes a small known tree into a temporary folder and
 * points Paths at its assets subfolder, so lookups through Resources run against real files while
 * LogCapture counts what they report. The later tests drive Paths alone, with environment
 * variables changed for one scope at a time. The folder overrides in Paths outlive a single test,
 * so each test that sets one clears it again with an empty path.
 */
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards; named after the test and the
// process so parallel runs never share one.
class TempDir {
public:
    // current_test_info() is null outside a running test, so a TempDir must be created inside a
    // test body or as a fixture member.
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("match3-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(::getpid()));
        // Process ids get reused, so a folder left by a run that died may already have this name;
        // its stale files could satisfy a lookup that should fail.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports a failed delete in ec instead of throwing, since an
        // exception leaving a destructor would end the process.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode keeps bytes such as \r\n as given. The stream is a temporary that closes at the end
// of its statement, so the file is complete on return.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Sets or unsets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied into a string first, because
    // setenv may invalidate the pointer getenv returned. Only the name's pointer is kept, so it
    // must outlive this object, as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Guards on the same variable must end in reverse order of creation, as nested scopes do, so
    // that each puts back the value the one before it had set.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was not set at all, which is different from being set to an empty
    // string.
    std::optional<std::string> old_;
};

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The assets folder sits one level down so that secret.txt can lie beside it: reachable
        // with one "..", yet still removed with the temporary folder.
        root_ = tmp_.path() / "assets";
        WriteFile(root_ / "Table" / "StrIndex.txt", "str index");
        WriteFile(root_ / "table_decrypt" / "Option.json", "{\"a\":1}");
        WriteFile(root_ / "plain", "no extension");
        WriteFile(root_ / "both", "exact");
        WriteFile(root_ / "both.txt", "with txt");
        WriteFile(root_ / "order.bytes", "bytes");
        WriteFile(root_ / "order.xml", "xml");
        WriteFile(root_ / "order.json", "json");
        // The length is given because the text holds a zero byte; built from the bare pointer, the
        // string would stop after its first byte.
        WriteFile(root_ / "later.bytes", std::string("\x01\x00\x02\r\n", 5));
        fs::create_directories(root_ / "Levels");  // A folder is never the match...
        WriteFile(root_ / "Levels.txt", "level list");  // ...the file beside it is.
        WriteFile(tmp_.path() / "secret.txt", "outside");
        Paths::SetAssetsDir(root_);
    }
    void TearDown() override {
        Paths::SetAssetsDir({});
        Log::SetEcho(true);
    }

    TempDir tmp_;
    fs::path root_;
};

// "order" exists as .bytes, .xml and .json and must give the .json text, while "later" has only
// .bytes and still resolves. "both" shows that an exact name beats the same name with .txt.
// Backslashes count as separators, and ".." is accepted while the path stays inside.
TEST_F(ResourcesTest, TriesExactNameThenExtensionsInOrder) {
    const std::map<std::string, std::string> cases = {
        {"Table/StrIndex", "str index"},
        {"Table/StrIndex.txt", "str index"},
        {"table_decrypt/Option", "{\"a\":1}"},
        {"plain", "no extension"},
        {"both", "exact"},
        {"order", "json"},
        {"later", std::string("\x01\x00\x02\r\n", 5)},
        {"Levels", "level list"},
        {"Table\\StrIndex", "str index"},
        {"./Table/../Table/StrIndex", "str index"},
    };
    for (const auto& [path, text] : cases) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Resources::Exists(path));
        EXPECT_EQ(Resources::LoadText(path), text);
    }
    EXPECT_EQ(Resources::Resolve("order"), root_ / "order.json");
}

TEST_F(ResourcesTest, MissingResourceIsNulloptWithAWarning) {
    LogCapture log;
    EXPECT_FALSE(Resources::Exists("Table/Nope"));
    EXPECT_FALSE(Resources::LoadText("Table/Nope"));
    EXPECT_FALSE(Resources::LoadText("Table"));  // A folder.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The two failed LoadText calls account for both warnings, so Exists must stay silent about a
    // missing name.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Table/Nope"));
}

TEST_F(ResourcesTest, PathsLeavingTheAssetsFolderAreRefused) {
    const std::string absoluteInside = (root_ / "plain").string();
    // Both strings with a zero byte pass a length of 10 to keep it; for the last one that also
    // takes in the literal's own terminator. Cut at the zero, they would read "plain" and
    // "Table/..".
    const std::string escapes[] = {
        "../secret",
        "../secret.txt",
        "..",
        "a/../../secret",
        "Table/../../secret",
        "..\\secret",
        "/etc/passwd",
        absoluteInside,  // Absolute even though it points inside.
        "",
        std::string("plain\0.txt", 10),
        std::string("Table/..\0", 10),
    };
    for (const std::string& path : escapes) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path));
        // Counted before Exists runs, so the one error belongs to LoadText. A refused path is an
        // error, where a missing file is only a warning.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(Resources::Exists(path));
    }
}

// None of these names contains "..", so checking the text of the path is not enough: the refusal
// has to come from where the links lead. "link" gets there through the added .txt, "up/secret"
// through a linked folder.
TEST_F(ResourcesTest, SymlinksPointingOutsideAreRefused) {
    fs::create_symlink(tmp_.path() / "secret.txt", root_ / "link.txt");
    fs::create_directory_symlink(tmp_.path(), root_ / "up");
    fs::create_symlink(root_ / "plain", root_ / "inside.txt");
    for (const char* path : {"link", "link.txt", "up/secret", "up/secret.txt"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    // A link that stays inside is an ordinary file.
    EXPECT_EQ(Resources::LoadText("inside"), "no extension");
}

// If resolved files were compared with the unresolved alias, every file would seem to lie outside
// the root.
TEST_F(ResourcesTest, AssetsRootMayItselfBeASymlink) {
    const fs::path alias = tmp_.path() / "alias";
    fs::create_directory_symlink(root_, alias);
    Paths::SetAssetsDir(alias);
    EXPECT_EQ(Resources::LoadText("Table/StrIndex"), "str index");
    EXPECT_FALSE(Resources::LoadText("../secret"));
}

// Walks the order from weakest to strongest: HOME, XDG_DATA_HOME, MATCH3_DATA_DIR, then
// SetDataDir. Clearing the last one falls back to the environment, not to a remembered result.
TEST(PathsTest, DataDirResolutionOrder) {
    Paths::SetDataDir({});
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv data("MATCH3_DATA_DIR", nullptr);
    EXPECT_EQ(Paths::DataDir(), fs::path("/home/player/.local/share/match3"));
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/dir");  // Ignored, as XDG asks.
        EXPECT_EQ(Paths::DataDir(), fs::path("/home/player/.local/share/match3"));
    }
    ScopedEnv xdgSet("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(Paths::DataDir(), fs::path("/xdg/match3"));
    {
        ScopedEnv empty("MATCH3_DATA_DIR", "");  // Empty counts as unset.
        EXPECT_EQ(Paths::DataDir(), fs::path("/xdg/match3"));
    }
    ScopedEnv dataSet("MATCH3_DATA_DIR", "/env/data");
    EXPECT_EQ(Paths::DataDir(), fs::path("/env/data"));
    Paths::SetDataDir("/flag/data");
    EXPECT_EQ(Paths::DataDir(), fs::path("/flag/data"));
    Paths::SetDataDir({});
    EXPECT_EQ(Paths::DataDir(), fs::path("/env/data"));
}

TEST(PathsTest, EnsureDataDirCreatesNestedFoldersOrLogsWhy) {
    Log::SetEcho(false);
    TempDir tmp;
    Paths::SetDataDir(tmp.path() / "a" / "b");
    EXPECT_TRUE(Paths::EnsureDataDir());
    EXPECT_TRUE(fs::is_directory(tmp.path() / "a" / "b"));
    EXPECT_TRUE(Paths::EnsureDataDir());  // Already there.

    WriteFile(tmp.path() / "file", "x");
    // A folder cannot be created below a regular file, whatever rights the user has, so this
    // failure is dependable.
    Paths::SetDataDir(tmp.path() / "file" / "sub");
    LogCapture log;
    EXPECT_FALSE(Paths::EnsureDataDir());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(Paths::EnsureDataDir());  // Every save asks; the same answer is logged once.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    std::string why;
    // The reason is still handed to the caller when the repeated log line is held back.
    EXPECT_FALSE(Paths::EnsureDataDir(&why));
    EXPECT_NE(why.find((tmp.path() / "file" / "sub").string()), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    Paths::SetDataDir({});
    Log::SetEcho(true);
}

TEST(PathsTest, AssetsDirOverrideEnvAndSearchNearExecutable) {
    TempDir tmp;
    Paths::SetAssetsDir({});
    {
        ScopedEnv env("MATCH3_ASSETS_DIR", "/env/assets");
        EXPECT_EQ(Paths::AssetsDir(), fs::path("/env/assets"));
        Paths::SetAssetsDir("/flag/assets");
        EXPECT_EQ(Paths::AssetsDir(), fs::path("/flag/assets"));
        Paths::SetAssetsDir({});
    }

    // Candidates are created from last choice to first, so each new folder must take over from the
    // one before: share/match3/assets under the prefix, then assets under the prefix, then assets
    // beside the executable.
    const fs::path bin = tmp.path() / "prefix" / "bin";
    fs::create_directories(bin);
    EXPECT_EQ(Paths::FindAssetsNear(bin), std::nullopt);
    fs::create_directories(tmp.path() / "prefix" / "share" / "match3" / "assets");
    EXPECT_EQ(Paths::FindAssetsNear(bin), tmp.path() / "prefix" / "share" / "match3" / "assets");
    fs::create_directories(tmp.path() / "prefix" / "assets");
    EXPECT_EQ(Paths::FindAssetsNear(bin), tmp.path() / "prefix" / "assets");
    // A regular file with the right name must not win, so the answer stays at the prefix's folder.
    WriteFile(bin / "assets", "a file, not a folder");
    EXPECT_EQ(Paths::FindAssetsNear(bin), tmp.path() / "prefix" / "assets");
    fs::remove(bin / "assets");
    fs::create_directories(bin / "assets");
    EXPECT_EQ(Paths::FindAssetsNear(bin), bin / "assets");
}

}  // namespace
}  // namespace engine
