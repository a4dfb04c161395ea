#pragma once
// The player's key-value preferences, kept in Paths::DataDir()/prefs.json.
//
// File layout:
//   {"version": 1,
//    "values": {"<key>": {"t": "i", "v": 5},
//               "<key>": {"t": "f", "v": 0.25},
//               "<key>": {"t": "s", "v": "text"}}}
// "i" is a 32-bit integer, "f" a float (stored as a JSON number; NaN and the
// infinities, which JSON lacks, as the strings "nan", "inf", "-inf"), "s" a
// string. A file of any other shape or version counts as corrupt.
//
// Each value keeps its type: reading it as another type gives the default,
// and setting it as another type replaces it. The store loads itself on
// first use; Save() writes only when something changed, through a temporary
// file renamed over the old one, so a crash leaves either the old or the new
// file whole. A file of the wrong shape is moved aside to
// prefs.json.corrupt-<n> and the store starts empty; a single malformed entry
// only drops that value (the file as it was is copied to the next free
// prefs.json.corrupt-<n>). A file that exists but cannot be read is left
// alone: the store starts empty and never writes over it.
//
// A failed save is logged once; later failures stay quiet until a save
// succeeds, so a data folder that cannot be written does not fill the log.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes pending changes; true when the file now holds every value
    // (also when there was nothing to write). Logs when it fails.
    static bool Save();
    // Whether a save could be written now (the data folder exists or can be
    // made, and takes a file; the file was readable). When not, logs why,
    // once, and later failed saves stay quiet.
    static bool CheckSaving();

    // Drops the in-memory values and reads the file again; unsaved changes
    // are lost.
    static void Load();
    // Forgets everything in memory without touching any file; the next call
    // loads from the then-current data folder.
    static void Reset();

    static std::filesystem::path FilePath();

    // While one lives, Save() only notes that a save is wanted (and returns
    // true); when the outermost ends, the noted save is made once, with one
    // durable write. A burst of changes that each save (a level's end) then
    // costs one write and one flush instead of one per change.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
};

}  // namespace engine
