/*
 * Turns a table's file name into its JSON text and writes new text back. Reading tries the
 * encrypted copy in the data folder first and falls back to the shipped resource when that attempt
 * ends in empty text, so empty text is the failure signal between the steps. Saving encrypts the
 * text and replaces the copy, which the next read then prefers. The version list goes through the
 * same two paths. Nothing is cached here: each read goes to the file or resource again.
 */
#include "data/LocalDataManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/DataEncryption.h"
#include "engine/DurableFile.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Resources.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Log;

constexpr const char* kGetLog = "FennickGame LocalDataManager.GetFileContents ";
constexpr const char* kSaveLog = "FennickGame LocalDataManager.SaveFile ex: ";

// Binary mode keeps the encrypted bytes as they are on disk. The error text names only the file,
// not the folder it lies in.
std::optional<std::string> ReadWholeFile(const fs::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.filename().string();
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path.filename().string();
        return std::nullopt;
    }
    return content.str();
}

}  // namespace

bool LocalDataManager::IsPlainFileName(std::string_view fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") return false;
    // The explicit length 4 puts the zero character into the searched set; without it the literal
    // would end there and only slash, backslash and colon would be refused.
    return fileName.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::string LocalDataManager::GetFileContents(std::string_view fileName) {
    const std::string name(fileName);
    if (!IsPlainFileName(fileName)) {
        Log::Error(std::string(kGetLog) + "ex: not a table file name: " + name);
        return {};
    }
    std::string text = ReadLocalCopy(fileName);
    if (text.empty()) {
        Log::Info("Using Local File");
        Log::Info(std::string(kGetLog) + "start fileName:" + name);
        text = ReadShippedTable(fileName);
    }
    Log::Info(std::string(kGetLog) + "end fileName:" + name);
    return text;
}

std::string LocalDataManager::ReadLocalCopy(std::string_view fileName) {
    const fs::path path = engine::Paths::DataDir() / std::string(fileName);
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    Log::Info("Using File Path");
    std::string error;
    const auto content = fs::is_regular_file(path, ec) ? ReadWholeFile(path, error) : std::nullopt;
    if (!content) {
        // Only a regular file is removed; a folder of that name stays. A failed removal is
        // ignored, as the empty result already sends GetFileContents to the shipped table.
        if (fs::is_regular_file(path, ec)) fs::remove(path, ec);
        Log::Error(std::string(kGetLog) + "MemoryStream ex: " + (error.empty() ? "not a file" : error));
        return {};
    }
    auto plain = DataEncryption::DecryptString(*content);  // logs its own failure
    if (!plain || plain->empty()) return {};
    // Every table is JSON: a copy that decrypts to anything else is damaged
    // (or made with another key) and must not hide the shipped table.
    if (!engine::json::Parse(*plain)) {
        Log::Error(std::string(kGetLog) + "ex: the local copy of " + std::string(fileName) + " is not a table");
        return {};
    }
    return *plain;
}

std::string LocalDataManager::ReadShippedTable(std::string_view fileName) {
    // Resources are looked up without an extension: "SpecCoin.txt" becomes
    // "table_decrypt/SpecCoin".
    const std::string base = RemoveFileNameExtension(fileName);
    const std::string resource = std::string(C_FOLDER_DATA_DECRYPT) + "/" + base;
    if (base.empty() || !engine::Resources::Exists(resource)) {
        Log::Warning(std::string(kGetLog) + "ex: no shipped table " + std::string(fileName));
        return {};
    }
    auto text = engine::Resources::LoadText(resource);
    if (!text) {
        Log::Error(std::string(kGetLog) + "ex: cannot read the shipped table " + std::string(fileName));
        return {};
    }
    return *text;
}

void LocalDataManager::SaveFile(bool /*resourcesFolder*/, std::string_view fileName, std::string_view json) {
    if (fileName.empty() || json.empty()) return;
    if (!IsPlainFileName(fileName)) {
        Log::Error(std::string(kSaveLog) + "not a table file name: " + std::string(fileName));
        return;
    }
    const std::string encrypted = DataEncryption::EncryptString(json);
    // Stopping here leaves the earlier copy in place instead of replacing it with an empty file.
    if (encrypted.empty()) return;
    if (!engine::Paths::EnsureDataDir()) {
        Log::Error(std::string(kSaveLog) + "the data folder cannot be made");
        return;
    }
    std::string error;
    if (!engine::DurableFile::Replace(engine::Paths::DataDir() / std::string(fileName), encrypted, error))
        Log::Error(std::string(kSaveLog) + error);
}

std::string LocalDataManager::GetLangFileName(std::string_view languageCode) {
    return "Lang" + std::string(languageCode) + ".txt";
}

std::string LocalDataManager::RemoveFileNameExtension(std::string_view name) {
    // Cuts by length and does not look for a dot: "Option.txt" becomes "Option", but "Option.json"
    // would become "Option." with the dot left on.
    if (name.size() < 5) return {};
    return std::string(name.substr(0, name.size() - 4));
}

// A readable object without usable rows gives an empty list, which a caller can tell from nullopt,
// the answer when there is no readable version file.
std::optional<std::vector<PacketDataTableVersion>> LocalDataManager::GetTableVersion() {
    const std::string text = GetFileContents(FILE_NAME_TABLE_VERSION);
    if (text.empty()) return std::nullopt;
    const auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        Log::Error("FennickGame LocalDataManager.GetTableVersion ex: the version file is not a JSON object");
        return std::nullopt;
    }
    std::vector<PacketDataTableVersion> rows;
    for (const auto& row : engine::json::GetArray(*parsed, "m_DATA_VERSION"))
        if (row.is_object()) rows.push_back(PacketDataTableVersion::FromJson(row));
    return rows;
}

// The rows sit under the key GetTableVersion looks for, so the two must change together.
void LocalDataManager::SaveTableVersion(const std::vector<PacketDataTableVersion>& versions) {
    if (versions.empty()) return;
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& v : versions) rows.push_back(v.ToJson());
    // The response's own raw text is not kept in the file.
    const nlohmann::json record = {
        {"crypt_fail", 0}, {"network_result", 0}, {"order", 0}, {"originalJson", ""}, {"m_DATA_VERSION", rows}};
    SaveFile(false, FILE_NAME_TABLE_VERSION, record.dump());
}

// Compares words only and does not look at the disk. The match is exact, so "Coin" gives false.
bool LocalDataManager::ExistLocalTableFile(std::string_view tableWord) {
    return tableWord == "coin" || tableWord == "item" || tableWord == "option" || tableWord == "game" ||
           tableWord == "map";
}

}  // namespace game
