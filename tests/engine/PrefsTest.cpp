/*
 * Checks a store of typed key and value settings that lives in memory and is saved to prefs.json
 * in the data folder. Tests set values, call Save, then Reset to drop the memory, and read again
 * to see what the file kept. The first read after a Reset loads the file by itself, so several
 * tests plant a file, call Reset and let a getter trigger the load. The rest covers damaged,
 * unreadable and unwritable files, where the store has to go on with defaults and keep what is on
 * disk. Store, data folder and log echo are static state, so the fixture sets them up and puts
 * them back for each test.
 */
#include "engine/Prefs.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Gives each test a private data folder, so files planted or left by one test cannot be loaded by
// another.
class PrefsTest : public testing::Test {
protected:
    // The test name and process id keep the folders apart when tests run in parallel. The folder
    // is emptied first in case an earlier process with the same id left files behind. Reset makes
    // the next read load from the new folder.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("match3-Prefs-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Paths::SetDataDir(dir_);
        Prefs::Reset();
        Log::SetEcho(false);
    }
    // The folder is removed last, after the store has let go of it. The error_code form is used so
    // that a failed removal does not throw out of TearDown.
    void TearDown() override {
        Prefs::Reset();
        Paths::SetDataDir({});
        Log::SetEcho(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // What a fresh start of the game would see.
    static void Reload() {
        Prefs::Reset();
        Prefs::Load();
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call. Binary mode keeps the bytes exact for later comparison.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // A missing file reads as empty text, so whether a file exists is asked separately with
    // fs::exists.
    std::string Read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

// Goes through the extremes of each type. JSON has no numbers for infinity and NaN, so the store
// has to write them in some other form and still return them as floats.
TEST_F(PrefsTest, EachTypeRoundTripsAcrossAReload) {
    const float floats[] = {0.1f, -3.75f, FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                            -0.f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < std::size(floats); ++i) Prefs::SetFloat("f" + std::to_string(i), floats[i]);
    // Kept out of the array because NaN is not equal to itself, so the loop's EXPECT_EQ would fail
    // even on a correct round trip.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetInt("max", INT_MAX);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("zero", 0);
    // The NUL is added as a string of length one, because a literal converted to std::string would
    // end at its first NUL. Text after it shows that nothing is cut off.
    const std::string tricky = "quote\" backslash\\ newline\n tab\t nul" + std::string(1, '\0') + " ünï 🎮";
    Prefs::SetString("text", tricky);
    Prefs::SetString("empty", "");
    Prefs::SetInt(tricky, 7);  // Keys are arbitrary text too.
    Prefs::SetString("", "empty key");
    ASSERT_TRUE(Prefs::Save());

    Reload();
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        SCOPED_TRACE(i);
        // The default 123 is not among the saved values, so a lost entry cannot pass for a saved
        // one.
        const float back = Prefs::GetFloat("f" + std::to_string(i), 123.f);
        EXPECT_EQ(back, floats[i]);
        // -0.f compares equal to 0.f, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i]));
    }
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("zero", 5), 0);
    EXPECT_EQ(Prefs::GetString("text"), tricky);
    EXPECT_EQ(Prefs::GetString("empty", "d"), "");
    EXPECT_EQ(Prefs::GetInt(tricky), 7);
    EXPECT_EQ(Prefs::GetString(""), "empty key");
}

// A getter does not convert. An int of 3 read as a float gives the default and not 3.0, and the
// text "4" is not parsed as a number. A wrong type thus looks the same to the caller as a missing
// key.
TEST_F(PrefsTest, ValuesKeepTheirTypeAndOtherTypesReadAsDefault) {
    Prefs::SetInt("i", 3);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "4");
    for (int pass = 0; pass < 2; ++pass) {  // In memory, then from the file.
        SCOPED_TRACE(pass);
        EXPECT_EQ(Prefs::GetFloat("i", -1.f), -1.f);
        EXPECT_EQ(Prefs::GetString("i", "d"), "d");
        EXPECT_EQ(Prefs::GetInt("f", -1), -1);
        EXPECT_EQ(Prefs::GetString("f", "d"), "d");
        EXPECT_EQ(Prefs::GetInt("s", -1), -1);
        EXPECT_EQ(Prefs::GetFloat("s", -1.f), -1.f);
        EXPECT_EQ(Prefs::GetInt("missing", -1), -1);
        // Ends the first pass by moving the values to disk, so the second pass repeats the same
        // checks on loaded ones. The second Save has nothing new to write and still returns true.
        ASSERT_TRUE(Prefs::Save());
        Reload();
    }
    // Setting another type replaces the value.
    Prefs::SetString("i", "now text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

// Keys are case-sensitive, and deleting an absent key does no harm. A deletion changes memory
// first and needs a Save to reach the file, as a changed value does.
TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAllPersist) {
    Prefs::SetInt("a", 1);
    Prefs::SetFloat("b", 1.f);
    Prefs::SetString("c", "x");
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("A"));
    ASSERT_TRUE(Prefs::Save());

    Prefs::DeleteKey("a");
    Prefs::DeleteKey("never there");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 9), 9);
    ASSERT_TRUE(Prefs::Save());
    Reload();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    EXPECT_TRUE(Prefs::HasKey("c"));

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    ASSERT_TRUE(Prefs::Save());
    Reload();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
}

// The reload goes back to the last saved state as a whole: the changed key returns to 1 and the
// new key is gone.
TEST_F(PrefsTest, UnsavedChangesAreLostOnReload) {
    Prefs::SetInt("kept", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("kept", 2);
    Prefs::SetInt("lost", 3);
    Reload();
    EXPECT_EQ(Prefs::GetInt("kept"), 1);
    EXPECT_FALSE(Prefs::HasKey("lost"));
}

TEST_F(PrefsTest, FileHasTheDocumentedLayout) {
    Prefs::SetInt("i", 5);
    Prefs::SetFloat("f", 0.25f);
    Prefs::SetString("s", "t");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::FilePath(), dir_ / "prefs.json");
    const auto doc = json::Parse(Read("prefs.json"));
    ASSERT_TRUE(doc);
    // Compares parsed documents, so spacing and key order in the file do not matter. 0.25 is exact
    // in binary, so the float can be compared exactly too.
    EXPECT_EQ(*doc, nlohmann::json::parse(R"({"version": 1, "values": {
        "i": {"t": "i", "v": 5}, "f": {"t": "f", "v": 0.25}, "s": {"t": "s", "v": "t"}}})"));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
}

// Save reports success when there is nothing to write, so true means that no change is waiting and
// not that a file was written.
TEST_F(PrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    // With the file gone, a clean Save that wrote anyway would bring it back.
    fs::remove(dir_ / "prefs.json");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json"));
    // Set compares with the value in memory, which is still 1. The store therefore stays clean
    // even though the file is gone.
    Prefs::SetInt("a", 1);  // The same value is no change.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json"));

    Prefs::SetInt("a", 2);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(fs::exists(dir_ / "prefs.json"));
}

// First a folder two levels deep has to be created, then one that cannot be.
TEST_F(PrefsTest, SaveCreatesTheDataFolderAndReportsFailure) {
    Paths::SetDataDir(dir_ / "new" / "nested");
    Prefs::Reset();
    Prefs::SetInt("a", 1);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(fs::exists(dir_ / "new" / "nested" / "prefs.json"));

    Write("blocker", "a file where the folder should be");
    // A regular file in the middle of the path makes creating the folder fail whatever the user's
    // rights are, so this also holds for root.
    Paths::SetDataDir(dir_ / "blocker" / "sub");
    Prefs::Reset();
    Prefs::SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(Prefs::Save());  // Still dirty, so it tries again.
}

// Here the whole document is unusable: empty, not JSON, cut short, or valid JSON of the wrong
// shape, with a missing or unknown version among the cases. The original bytes have to survive
// under another name.
TEST_F(PrefsTest, CorruptFileIsMovedAsideAndDefaultsApply) {
    const std::string corrupt[] = {
        "",
        "not json at all",
        "{\"version\": 1, \"values\": {\"a\": {\"t\": \"i\", \"v\": 5}",  // Cut short.
        "[]",
        "{\"values\": {}}",
        "{\"version\": 2, \"values\": {}}",
        "{\"version\": 1}",
        "{\"version\": 1, \"values\": []}",
    };
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(text);
        // Each text starts with an empty folder, so the copy gets the number 1 each time.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write("prefs.json", text);
        Prefs::Reset();
        LogCapture log;
        // This read triggers the load. The HasKey after it must not load again, which the single
        // log line confirms.
        EXPECT_EQ(Prefs::GetInt("a", -1), -1);
        EXPECT_FALSE(Prefs::HasKey("a"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json"));
        EXPECT_EQ(Read("prefs.json.corrupt-1"), text);
    }
}

// One bad entry costs only its own value: the player's level, coins and the
// rest survive, and the file as it was is copied aside.
TEST_F(PrefsTest, AMalformedValueReadsAsDefaultAndTheOthersAreKept) {
    // Each entry breaks one rule: not an object, an unknown type, a value that does not match its
    // type, a value out of range, or no value. 3000000000 is above INT_MAX, which is 2147483647,
    // and 1e300 is above the largest float, about 3.4e38.
    const std::string badEntries[] = {
        R"("level": 5)",
        R"("level": {"t": "x", "v": 5})",
        R"("level": {"t": "i", "v": "12"})",  // the level stored as text
        R"("level": {"t": "i", "v": 1.5})",
        R"("level": {"t": "i", "v": 3000000000})",
        R"("level": {"t": "f", "v": 1e300})",
        R"("level": {"t": "s", "v": 5})",
        R"("level": {"t": "i"})",
    };
    for (const std::string& bad : badEntries) {
        SCOPED_TRACE(bad);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The bad entry sits between good ones, so loading has to go on past it to find the name
        // and the volume.
        const std::string text = R"({"version": 1, "values": {"coin": {"t": "i", "v": 250}, )" + bad +
                                 R"(, "name": {"t": "s", "v": "Ann"}, "volume": {"t": "f", "v": 0.5}}})";
        Write("prefs.json", text);
        Prefs::Reset();
        LogCapture log;
        EXPECT_EQ(Prefs::GetInt("level", 1), 1);
        EXPECT_FALSE(Prefs::HasKey("level"));
        EXPECT_EQ(Prefs::GetInt("coin"), 250);
        EXPECT_EQ(Prefs::GetString("name"), "Ann");
        EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains("\"level\""));
        EXPECT_EQ(Read("prefs.json.corrupt-1"), text);

        // The next save writes the good values back, without the bad one.
        Prefs::SetInt("coin", 260);
        ASSERT_TRUE(Prefs::Save());
        Reload();
        EXPECT_EQ(Prefs::GetInt("coin"), 260);
        EXPECT_EQ(Prefs::GetString("name"), "Ann");
        // Still the one line from the first load. The reload found nothing to complain about, so
        // the bad entry is gone from the saved file.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// A file that cannot be read may still hold the player's progress: it is
// neither moved nor written over, and the game plays on with defaults.
TEST_F(PrefsTest, AnUnreadableFileIsLeftAloneAndNeverOverwritten) {
    const std::string saved = R"({"version": 1, "values": {"level": {"t": "i", "v": 12}}})";
    struct Case {
        const char* what;
        bool directory;
    };
    for (const Case c : {Case{"no read permission", false}, Case{"a folder in its place", true}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.directory) {
            // The folder is given content, so it cannot be replaced or removed as an empty one
            // could.
            fs::create_directories(dir_ / "prefs.json" / "inside");
        } else {
            if (::geteuid() == 0) continue;  // permissions do not stop root
            Write("prefs.json", saved);
            fs::permissions(dir_ / "prefs.json", fs::perms::none);
        }
        Prefs::Reset();
        LogCapture log;
        EXPECT_EQ(Prefs::GetInt("level", 1), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("cannot read"));
        // Puts a change in memory, so the saves below have something to write and still have to
        // refuse.
        Prefs::SetInt("level", 1);
        EXPECT_FALSE(Prefs::CheckSaving());
        EXPECT_FALSE(Prefs::Save());
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(log.Lines().size(), 1u);  // said once, at the load
        // No copy and no temp file may appear either, since both would mean that the store had
        // started to move or replace the original.
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.corrupt-1"));
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
        if (c.directory) {
            EXPECT_TRUE(fs::is_directory(dir_ / "prefs.json" / "inside"));
        } else {
            // The test took away its own read permission, so it has to restore it before it can
            // compare the contents.
            fs::permissions(dir_ / "prefs.json", fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(Read("prefs.json"), saved);
        }
    }
}

// A data folder that cannot be made or written is reported once, by the
// start-up check or the first save, and later saves stay quiet until one
// succeeds.
TEST_F(PrefsTest, ASaveProblemIsReportedOnceUntilASaveSucceeds) {
    Write("blocker", "a file where the folder should be");
    // The data folder's own path is taken by a regular file, so no folder can be made there.
    Paths::SetDataDir(dir_ / "blocker");
    Prefs::Reset();
    LogCapture log;
    // Looks for the problem before there is anything to save. It also uses up the one report,
    // which is why the five failing saves add no line.
    EXPECT_FALSE(Prefs::CheckSaving());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("progress cannot be saved"));
    EXPECT_TRUE(log.Contains("blocker"));
    for (int i = 0; i < 5; ++i) {
        Prefs::SetInt("coin", i);
        EXPECT_FALSE(Prefs::Save());
    }
    EXPECT_EQ(log.Lines().size(), 1u);

    // The folder becomes usable: the values are saved, and a new problem is
    // news again.
    fs::remove(dir_ / "blocker");
    EXPECT_TRUE(Prefs::Save());
    // 4 is the last value the loop set. The failed saves kept it in memory as an unsaved change,
    // and this Save wrote it.
    EXPECT_EQ(Prefs::GetInt("coin"), 4);
    fs::remove_all(dir_ / "blocker");
    Write("blocker", "in the way again");
    // A new value is needed here: without a change Save would return true and not touch the disk.
    Prefs::SetInt("coin", 9);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// The copy takes the first free number. With 1 and 2 in use the third file becomes corrupt-3, and
// the older copies keep their text.
TEST_F(PrefsTest, MovingAsideNeverOverwritesAnOlderCopy) {
    Write("prefs.json.corrupt-1", "first");
    Write("prefs.json.corrupt-2", "second");
    Write("prefs.json", "third");
    LogCapture log;
    Prefs::Load();
    EXPECT_TRUE(log.Contains("prefs.json.corrupt-3"));
    EXPECT_EQ(Read("prefs.json.corrupt-1"), "first");
    EXPECT_EQ(Read("prefs.json.corrupt-2"), "second");
    EXPECT_EQ(Read("prefs.json.corrupt-3"), "third");

    // The store works normally afterwards.
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    Reload();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// The temp file is not a source of values. One variant is complete and even holds a newer level,
// 13, while the other is cut short. In both cases the load takes 12 from the main file and removes
// the temp file without an error.
TEST_F(PrefsTest, StaleTempFileLeavesTheOldValuesWhole) {
    Prefs::SetInt("level", 12);
    Prefs::SetString("name", "old");
    ASSERT_TRUE(Prefs::Save());
    const std::string saved = Read("prefs.json");

    // As if the game died after writing part of the next save.
    for (const std::string& tmp : {std::string(R"({"version": 1, "values": {"level": {"t": "i", "v": 13}}})"),
                                   std::string(R"({"version": 1, "val)")}) {
        SCOPED_TRACE(tmp);
        Write("prefs.json.tmp", tmp);
        Prefs::Reset();
        LogCapture log;
        EXPECT_EQ(Prefs::GetInt("level"), 12);
        EXPECT_EQ(Prefs::GetString("name"), "old");
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
        EXPECT_EQ(Read("prefs.json"), saved);
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.corrupt-1"));
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Saves inside a batch wait for the outermost batch to end, then go out as
// one write holding every value; a batch with no save asked writes nothing.
TEST_F(PrefsTest, SavesInsideABatchBecomeOneWriteWhenTheOutermostEnds) {
    const fs::path file = dir_ / "prefs.json";
    {
        Prefs::Batch outer;
        Prefs::SetInt("coins", 5);
        // Returns true although nothing has been written yet. Inside a batch the result says that
        // the save was accepted, not that it has reached the disk.
        EXPECT_TRUE(Prefs::Save());
        {
            Prefs::Batch inner;
            Prefs::SetString("stars", "[3]");
            Prefs::Save();
        }
        EXPECT_FALSE(fs::exists(file)) << "the inner batch's end must not write";
        Prefs::SetInt("level", 2);
        Prefs::Save();
        EXPECT_FALSE(fs::exists(file));
    }
    // The outer batch's end did the write. The reload then finds values set before, inside and
    // after the inner batch.
    ASSERT_TRUE(fs::exists(file));
    Reload();
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
    EXPECT_EQ(Prefs::GetString("stars"), "[3]");
    EXPECT_EQ(Prefs::GetInt("level"), 2);

    fs::remove(file);
    // Leaves an unsaved change waiting, so the idle batch has something it could write. Its end
    // must still leave the disk alone, because a batch delays saves and does not ask for one.
    Prefs::SetInt("unsaved", 1);
    { Prefs::Batch idle; }
    EXPECT_FALSE(fs::exists(file)) << "no save was asked inside the batch";
    // Saving outside any batch writes at once again.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(fs::exists(file));
}

}  // namespace
}  // namespace engine
