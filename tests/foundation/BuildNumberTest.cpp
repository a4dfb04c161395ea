// Build identifiers read from text resources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "foundation/BuildNumber.h"

using game::BuildNumber;

namespace {

// Runs each test against its own empty assets folder, into which the test writes just the text
// files it needs. BuildNumber holds what it has read in static state, so the cache is cleared on
// both sides of a test. The assets path and the clock are process-wide too, and TearDown puts both
// back before the folder is deleted.
class BuildNumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id separates test processes running at the same time, and the static counter
        // separates tests within one process.
        assets = std::filesystem::temp_directory_path() /
                 ("match3-build-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(assets);
        engine::Paths::SetAssetsDir(assets);
        BuildNumber::ResetCache();
    }
    void TearDown() override {
        BuildNumber::ResetCache();
        engine::Paths::SetAssetsDir({});
        engine::Clock::SetCurrent(nullptr);
        std::filesystem::remove_all(assets);
    }
    // Binary mode keeps "\r\n" and "\n" exactly as given. The temporary stream closes at the end
    // of the statement, so the text is on disk before a getter reads it.
    void Write(const char* name, const std::string& text) { std::ofstream(assets / name, std::ios::binary) << text; }
    std::filesystem::path assets;
    engine::LogCapture log;  // missing resources log warnings; keep them quiet
};

TEST_F(BuildNumberTest, ReadsAndStripsLineBreaks) {
    Write("revision.txt",
          "Path: .\r\nLast Changed Author: x\r\nLast Changed Rev: 4321\r\nLast Changed Date: 2017-03-02 11:22:33 +0900 "
          "(Thu, 02 Mar 2017)\r\n");
    Write("buildversion.txt", "1.2.3 (45)\r\n");
    Write("gitlasthash.txt", "\nabc123\r\n");
    EXPECT_EQ(BuildNumber::GetSVNRevision(), "4321");
    EXPECT_EQ(BuildNumber::GetJenkinsBuildVersion(), "1.2.3 (45)");
    EXPECT_EQ(BuildNumber::GetGitLashHash(), "abc123");
    // The +0900 offset does not shift the result: 11:22:33 stays as written and does not become
    // 02:22:33 UTC.
    EXPECT_EQ(BuildNumber::GetSVNRevisionDate(), "03/02/2017 11:22:33");
}

// A missing file and a file holding just a line break both read as empty, and neither result
// sticks. Once "7" has been read, the later "8" goes unseen until a reset.
TEST_F(BuildNumberTest, KeepsAValueOnceReadButRetriesWhileEmpty) {
    EXPECT_EQ(BuildNumber::GetJenkinsBuildVersion(), "");
    Write("buildversion.txt", "\r\n");
    EXPECT_EQ(BuildNumber::GetJenkinsBuildVersion(), "");
    Write("buildversion.txt", "7");
    EXPECT_EQ(BuildNumber::GetJenkinsBuildVersion(), "7");
    Write("buildversion.txt", "8");
    EXPECT_EQ(BuildNumber::GetJenkinsBuildVersion(), "7");
}

TEST_F(BuildNumberTest, RevisionWithoutItsLinesOrADateThatDoesNotRead) {
    Write("revision.txt", "Revision: 9\nLast Changed Date: someday +0000\n");
    EXPECT_EQ(BuildNumber::GetSVNRevision(), "");
    engine::Clock::SetCurrent(std::make_shared<engine::FixedClock>(engine::DateTime{2026, 5, 6, 7, 8, 9}));
    // A date line that is present but does not parse falls back to the current clock, whereas a
    // file with no date line gives empty text, as the end of this test shows.
    EXPECT_EQ(BuildNumber::GetSVNRevisionDate(), "05/06/2026 07:08:09");

    BuildNumber::ResetCache();
    Write("revision.txt", "Last Changed Rev: 77");  // the last line may lack its line feed
    EXPECT_EQ(BuildNumber::GetSVNRevision(), "77");
    EXPECT_EQ(BuildNumber::GetSVNRevisionDate(), "");
}

// Does not use the fixture, so no temporary assets folder is set here.
TEST(BuildNumberShipped, TheShippedResourcesGiveValues) {
    BuildNumber::ResetCache();
    // A clock far from the shipped date shows whether the date came from the file.
    engine::Clock::SetCurrent(std::make_shared<engine::FixedClock>(engine::DateTime{1999, 1, 1}));
    EXPECT_NE(BuildNumber::GetSVNRevision(), "");
    EXPECT_NE(BuildNumber::GetJenkinsBuildVersion(), "");
    EXPECT_NE(BuildNumber::GetGitLashHash(), "");
    EXPECT_NE(BuildNumber::GetSVNRevisionDate(), "");
    // Together with the check above this rules out both failures: a missing date line would give
    // empty text, and an unreadable one the fixed clock's midnight.
    EXPECT_NE(BuildNumber::GetSVNRevisionDate(), "01/01/1999 00:00:00");
    engine::Clock::SetCurrent(nullptr);
    BuildNumber::ResetCache();
}

}  // namespace
