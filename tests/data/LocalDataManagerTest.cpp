/*
 * Checks where table text comes from and how local copies are written. A read prefers the
 * encrypted copy in the data folder and falls back to the shipped table when that copy is absent
 * or unusable; a save encrypts the text, writes a temporary file and renames it over the old copy.
 * Names that point outside the folder or into a subfolder are refused. The table version list
 * travels the same way, so a saved list takes the place of the shipped one.
 */
#include "data/LocalDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/DataEncryption.h"
#include "data/ServerDataTable.h"
#include "engine/Crypto.h"
#include "engine/Log.h"
#include "data/DataFixture.h"

namespace datatest {
namespace {

namespace fs = std::filesystem;
using game::DataEncryption;
using game::LocalDataManager;
using game::ServerDataTable;

class LocalDataManagerTest : public DataFixture {
protected:
    fs::path LocalCopy(const char* name) const { return dataDir / name; }
    // Binary mode keeps the bytes as stored, so two reads can be compared exactly. A file that
    // cannot be opened reads as empty.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

constexpr const char* kOptions = R"([{"option_id": "MAX_LEVEL", "option_value": "60"}])";

TEST_F(LocalDataManagerTest, WithoutALocalCopyTheShippedTableIsRead) {
    const std::string text = LocalDataManager::GetFileContents("Option.txt");
    EXPECT_NE(text.find("\"MAX_LEVEL\""), std::string::npos);
    // A name found neither in the data folder nor among the shipped tables gives empty text.
    EXPECT_TRUE(LocalDataManager::GetFileContents("NoSuchTable.txt").empty());
}

TEST_F(LocalDataManagerTest, AnEncryptedLocalCopyTakesPrecedence) {
    LocalDataManager::SaveFile(false, "Option.txt", kOptions);
    ASSERT_TRUE(fs::exists(LocalCopy("Option.txt")));
    EXPECT_EQ(LocalDataManager::GetFileContents("Option.txt"), kOptions);

    ServerDataTable* t = ServerDataTable::Instance();
    t->LoadTableFromLocalFile();
    EXPECT_EQ(ServerDataTable::MAX_LEVEL, 60);
    // The local copy replaces the shipped option table and is not merged with it, so its single
    // row is all there is.
    EXPECT_EQ(t->m_dicTableOption.size(), 1u);
    EXPECT_EQ(t->m_dicTableCoin.Count(), 5);  // the other tables still come from the shipped files
}

TEST_F(LocalDataManagerTest, ACopyMadeWithTheConfiguredKeyIsRead) {
    ::setenv(DataEncryption::kKeyEnvironmentVariable, "0123456789abcdef0123456789ABCDEF", 1);
    // Written by hand, not through SaveFile, to pin the stored form itself: base64 of the
    // encrypted text, under the key from the environment.
    WriteFile(LocalCopy("Option.txt"), *engine::crypto::EncryptToBase64(kOptions, "0123456789abcdef0123456789ABCDEF"));
    EXPECT_EQ(LocalDataManager::GetFileContents("Option.txt"), kOptions);
}

TEST_F(LocalDataManagerTest, ADamagedLocalCopyFallsBackToTheShippedTableWithOneLine) {
    const std::string shipped = LocalDataManager::GetFileContents("SpecCoin.txt");
    // The samples are meant to fail at successive stages: decoding the base64, decrypting, and
    // reading the plain text as a table.
    const std::string damaged[] = {
        "this is not base64 at all!",
        *engine::crypto::EncryptToBase64(kOptions, "0123456789abcdef0123456789ABCDEF"),  // another key
        DataEncryption::EncryptString("not json"),                                        // not a table
    };
    for (const std::string& content : damaged) {
        WriteFile(LocalCopy("SpecCoin.txt"), content);
        engine::LogCapture log;
        EXPECT_EQ(LocalDataManager::GetFileContents("SpecCoin.txt"), shipped) << content;
        // Errors and warnings are added up, so either level will do, but reporting the same damage
        // twice fails.
        EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 1) << content;
        EXPECT_TRUE(fs::exists(LocalCopy("SpecCoin.txt")));  // kept for a later server copy to replace
    }
}

TEST_F(LocalDataManagerTest, NamesThatLeaveTheDataFolderAreRefused) {
    // This file exists and decrypts well, so an empty answer for "sub/Option.txt" comes from the
    // name and not from a missing file.
    WriteFile(dataDir / "sub" / "Option.txt", DataEncryption::EncryptString(kOptions));
    for (const char* name : {"../Option.txt", "sub/Option.txt", "/etc/passwd", "..", ""}) {
        engine::LogCapture log;
        EXPECT_TRUE(LocalDataManager::GetFileContents(name).empty()) << name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << name;
    }
    // Saving keeps to the same rule, or a table name could place a file beside the data folder.
    LocalDataManager::SaveFile(false, "../escaped.txt", kOptions);
    EXPECT_FALSE(fs::exists(dataDir.parent_path() / "escaped.txt"));
}

TEST_F(LocalDataManagerTest, ASaveReplacesTheCopyWholeOrNotAtAll) {
    LocalDataManager::SaveFile(false, "Option.txt", kOptions);
    LocalDataManager::SaveFile(false, "Option.txt", R"([{"option_id": "MAX_LEVEL", "option_value": "70"}])");
    EXPECT_NE(LocalDataManager::GetFileContents("Option.txt").find("70"), std::string::npos);
    EXPECT_FALSE(fs::exists(LocalCopy("Option.txt.tmp"))) << "the temporary file is renamed away";

    // A temporary file that cannot be written leaves the old copy as it was.
    fs::create_directory(LocalCopy("Option.txt.tmp"));
    // The directory made above holds the temporary file's name, so opening that file for writing
    // fails and the rename must not follow. The raw bytes are kept to prove the old copy was not
    // touched.
    const std::string before = ReadFile(LocalCopy("Option.txt"));
    engine::LogCapture log;
    LocalDataManager::SaveFile(false, "Option.txt", kOptions);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(ReadFile(LocalCopy("Option.txt")), before);
}

TEST_F(LocalDataManagerTest, SaveFileNeedsBothTexts) {
    LocalDataManager::SaveFile(false, "Option.txt", "");
    LocalDataManager::SaveFile(false, "", kOptions);
    // Neither call may leave a file: an empty copy would have no table in it, and an empty name
    // gives nowhere to write.
    EXPECT_TRUE(fs::is_empty(dataDir));
}

TEST_F(LocalDataManagerTest, TableVersionsRoundTripThroughTheLocalCopy) {
    const auto shipped = LocalDataManager::GetTableVersion();
    ASSERT_TRUE(shipped.has_value());
    EXPECT_EQ(shipped->size(), 5u);
    for (const auto& row : *shipped) EXPECT_TRUE(LocalDataManager::ExistLocalTableFile(row.table_name));

    // An empty list is not stored, so it cannot hide the shipped versions.
    LocalDataManager::SaveTableVersion({});
    EXPECT_FALSE(fs::exists(LocalCopy("TableVersion.txt")));
    LocalDataManager::SaveTableVersion({{1, "coin", 7}});
    const auto saved = LocalDataManager::GetTableVersion();
    ASSERT_TRUE(saved.has_value());
    // One row where the shipped list has five: a saved list is taken whole, not merged.
    ASSERT_EQ(saved->size(), 1u);
    EXPECT_EQ((*saved)[0].table_version, 7);
}

TEST_F(LocalDataManagerTest, FileNameHelpers) {
    EXPECT_EQ(LocalDataManager::RemoveFileNameExtension("Option.txt"), "Option");
    // Four characters without a dot come out empty, so the helper suits names that end in a dot
    // and three letters.
    EXPECT_EQ(LocalDataManager::RemoveFileNameExtension("abcd"), "");
    EXPECT_EQ(LocalDataManager::RemoveFileNameExtension("a.txt"), "a");
    EXPECT_EQ(LocalDataManager::GetLangFileName("EN"), "LangEN.txt");
    EXPECT_FALSE(LocalDataManager::ExistLocalTableFile("lang"));
}

}  // namespace
}  // namespace datatest
