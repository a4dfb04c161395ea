#pragma once
// Names the table files and reads them: the encrypted copy in the persistent
// data folder when there is a readable one, else the plain JSON shipped
// under "table_decrypt/".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/PacketDataTableVersion.h"

namespace game {

class LocalDataManager {
public:
    static constexpr const char* FILE_NAME_TABLE_VERSION = "TableVersion.txt";
    static constexpr const char* FILE_NAME_TABLE_SPEC_COIN = "SpecCoin.txt";
    static constexpr const char* FILE_NAME_TABLE_SPEC_ITEM = "SpecItem.txt";
    static constexpr const char* FILE_NAME_TABLE_OPTION = "Option.txt";
    static constexpr const char* FILE_NAME_TABLE_LEVEL_DATA = "LevelData.txt";
    static constexpr const char* FILE_NAME_TABLE_MAP_DATA = "MapData.txt";
    static constexpr const char* C_FOLDER_DATA_ENCRYPT = "table";
    static constexpr const char* C_FOLDER_DATA_DECRYPT = "table_decrypt";

    // The table's JSON text, or empty text when there is none. A local copy
    // that cannot be read is deleted; one that does not decrypt to JSON is
    // passed over (and kept) in favour of the shipped table.
    static std::string GetFileContents(std::string_view fileName);
    // Replaces the local copy with the encrypted text when both texts are
    // non-empty. There is no editor resources folder here, so the flag only
    // keeps the callers' form.
    static void SaveFile(bool resourcesFolder, std::string_view fileName, std::string_view json);

    static std::string GetLangFileName(std::string_view languageCode);
    // The name without its last four characters; empty for names shorter than five.
    static std::string RemoveFileNameExtension(std::string_view name);

    // The rows of the version file; none when it is empty or unreadable.
    static std::optional<std::vector<PacketDataTableVersion>> GetTableVersion();
    // Writes the version file, only when there is at least one row.
    static void SaveTableVersion(const std::vector<PacketDataTableVersion>& versions);
    // True for the table words "coin", "item", "option", "game" and "map".
    static bool ExistLocalTableFile(std::string_view tableWord);

    // A bare file name of the data folder: no folders, no way out of it.
    static bool IsPlainFileName(std::string_view fileName);

private:
    static std::string ReadLocalCopy(std::string_view fileName);
    static std::string ReadShippedTable(std::string_view fileName);
};

}  // namespace game
