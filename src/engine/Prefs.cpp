#include "engine/Prefs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <variant>
#include <vector>


#include <nlohmann/json.hpp>

#include "engine/Json.h"
#include "engine/DurableFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct Store {
    bool loaded = false;
    bool dirty = false;
    Values values;
    // Set when the file exists but could not be read: it may hold the
    // player's progress, so this session never writes over it.
    std::string keepFile;
    // A save problem is reported once; later failures stay quiet until a
    // save succeeds again.
    bool saveProblemReported = false;
    // Open Prefs::Batch scopes, and whether a save was asked for inside them.
    int batchDepth = 0;
    bool batchedSave = false;
};

Store& S() {
    static Store s;
    return s;
}

void ReportSaveProblem(const std::string& line) {
    if (S().saveProblemReported) return;
    S().saveProblemReported = true;
    Log::Error(line);
}

Store& Loaded() {
    if (!S().loaded) Prefs::Load();
    return S();
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path r = p;
    r += std::string(suffix);
    return r;
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so NaN equals itself and -0 differs from 0.
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

void Put(std::string_view key, Value value) {
    Store& s = Loaded();
    const auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    s.dirty = true;
}

template <class T>
const T* Get(std::string_view key) {
    const Store& s = Loaded();
    const auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

nlohmann::json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

std::optional<float> FloatFromJson(const nlohmann::json& v) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int> IntFromJson(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// Reads the file's values, or says what is wrong with it. A malformed entry
// is left out and its key added to badKeys; the others are still read.
bool Decode(const std::string& text, Values& out, std::vector<std::string>& badKeys, std::string& problem) {
    const auto doc = json::Parse(text);
    if (!doc) {
        problem = "is not valid JSON";
        return false;
    }
    const nlohmann::json* version = json::Find(*doc, "version");
    const nlohmann::json* values = json::Find(*doc, "values");
    if (!version || IntFromJson(*version) != 1) {
        problem = "has no version 1 marker";
        return false;
    }
    if (!values || !values->is_object()) {
        problem = "has no \"values\" object";
        return false;
    }
    for (const auto& [key, entry] : values->items()) {
        const nlohmann::json* t = json::Find(entry, "t");
        const nlohmann::json* v = json::Find(entry, "v");
        std::optional<Value> value;
        if (t && v && t->is_string()) {
            const auto& type = t->get_ref<const std::string&>();
            if (type == "i") {
                if (auto i = IntFromJson(*v)) value = *i;
            } else if (type == "f") {
                if (auto f = FloatFromJson(*v)) value = *f;
            } else if (type == "s" && v->is_string()) {
                value = v->get<std::string>();
            }
        }
        if (value) out.emplace(key, std::move(*value));
        else badKeys.push_back(key);
    }
    return true;
}

std::string Encode(const Values& values) {
    nlohmann::json doc;
    doc["version"] = 1;
    nlohmann::json& out = doc["values"] = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        nlohmann::json entry;
        if (const int* i = std::get_if<int>(&value)) {
            entry = {{"t", "i"}, {"v", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            entry = {{"t", "f"}, {"v", FloatToJson(*f)}};
        } else {
            entry = {{"t", "s"}, {"v", std::get<std::string>(value)}};
        }
        out[key] = std::move(entry);
    }
    // Text that is not UTF-8 cannot go into JSON; store U+FFFD for bad bytes
    // rather than failing the whole save.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The first free prefs.json.corrupt-<n>, never an older copy.
std::optional<fs::path> FreeCorruptName(const fs::path& file) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const fs::path target = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (!fs::exists(fs::symlink_status(target, ec))) return target;
    }
    return std::nullopt;
}

void MoveAside(const fs::path& file, const std::string& problem) {
    std::error_code ec;
    if (const auto target = FreeCorruptName(file)) {
        fs::rename(file, *target, ec);
        if (!ec) {
            Log::Error("prefs: " + file.string() + " " + problem + "; moved it to " +
                       target->filename().string() + " and starting with defaults");
            return;
        }
    }
    Log::Error("prefs: " + file.string() + " " + problem +
               "; could not move it aside (" + (ec ? ec.message() : "no free name") +
               "), starting with defaults");
}

// The file stays in use, so the copy keeps the bad values' text for whoever
// wants to look; the next save writes the file without them.
void ReportBadEntries(const fs::path& file, const std::vector<std::string>& badKeys, size_t kept) {
    std::string keys;
    for (const std::string& key : badKeys) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    std::string copy = "could not keep a copy";
    std::error_code ec;
    if (const auto target = FreeCorruptName(file)) {
        fs::copy_file(file, *target, ec);
        copy = ec ? "could not keep a copy (" + ec.message() + ")" : "the file as it was is in " + target->filename().string();
    }
    Log::Error("prefs: " + file.string() + " has a malformed value for " + keys + "; " +
               (badKeys.size() == 1 ? "it reads" : "they read") + " as the default, the other " +
               std::to_string(kept) + " values are kept (" + copy + ")");
}

}  // namespace

fs::path Prefs::FilePath() { return Paths::DataDir() / "prefs.json"; }

void Prefs::Reset() {
    const int depth = S().batchDepth;  // open batches outlive the values
    S() = Store{};
    S().batchDepth = depth;
}

void Prefs::Load() {
    Store& s = S();
    const int depth = s.batchDepth;  // open batches outlive the values
    s = Store{};
    s.batchDepth = depth;
    s.loaded = true;

    const fs::path file = FilePath();
    std::error_code ec;
    // Left by a crash between writing and renaming; prefs.json is still the
    // last complete save.
    const fs::path tmp = DurableFile::TempPath(file);
    if (fs::remove(tmp, ec)) Log::Warning("prefs: removed an unfinished save " + tmp.string());

    if (!fs::exists(fs::symlink_status(file, ec))) return;

    // A file that cannot be read (permissions, a folder in its place) is not
    // known to be corrupt: it is left where it is and never written over.
    std::string unreadable;
    std::stringstream text;
    if (!fs::is_regular_file(file, ec)) {
        unreadable = ec ? ec.message() : "not a regular file";
    } else {
        errno = 0;
        std::ifstream in(file, std::ios::binary);
        if (in.is_open()) text << in.rdbuf();
        if (!in.is_open() || in.bad()) unreadable = errno ? std::strerror(errno) : "read error";
    }
    if (!unreadable.empty()) {
        s.keepFile = unreadable;
        s.saveProblemReported = true;
        Log::Error("prefs: cannot read " + file.string() + " (" + unreadable +
                   "); playing with defaults, and progress is not saved this time so that the file stays as it is");
        return;
    }
    Values values;
    std::vector<std::string> badKeys;
    std::string problem;
    if (!Decode(text.str(), values, badKeys, problem)) {
        MoveAside(file, problem);
        return;
    }
    if (!badKeys.empty()) ReportBadEntries(file, badKeys, values.size());
    s.values = std::move(values);
}

bool Prefs::CheckSaving() {
    const Store& s = Loaded();
    if (!s.keepFile.empty()) return false;  // reported by the load
    std::string problem;
    if (!Paths::EnsureDataDir(&problem)) {
        ReportSaveProblem("prefs: progress cannot be saved: " + problem);
        return false;
    }
    // A file beside prefs.json, made where a save makes its temporary file.
    // An empty file is not synced: creating and closing it is what tells
    // whether the folder takes files, and a sync would only wait for the disk.
    const fs::path probe = WithSuffix(FilePath(), ".probe");
    std::error_code ec;
    bool ok = false;
    if (FILE* f = std::fopen(probe.c_str(), "wb")) {
        ok = std::fclose(f) == 0;
        if (!ok) problem = std::strerror(errno);
    } else {
        problem = std::strerror(errno);
    }
    fs::remove(probe, ec);
    if (!ok) {
        ReportSaveProblem("prefs: progress cannot be saved: cannot write in the data folder " +
                          Paths::DataDir().string() + ": " + problem);
        return false;
    }
    return true;
}

Prefs::Batch::Batch() { ++S().batchDepth; }

Prefs::Batch::~Batch() {
    Store& s = S();
    if (--s.batchDepth > 0 || !s.batchedSave) return;
    s.batchedSave = false;
    Save();
}

bool Prefs::Save() {
    Store& s = S();
    if (s.batchDepth > 0) {
        s.batchedSave = true;
        return true;
    }
    if (!s.loaded || !s.dirty) return true;
    if (!s.keepFile.empty()) return false;
    std::string problem;
    if (!Paths::EnsureDataDir(&problem)) {
        ReportSaveProblem("prefs: progress cannot be saved: " + problem);
        return false;
    }

    const fs::path file = FilePath();
    std::string text;
    try {
        text = Encode(s.values);
    } catch (const std::exception& e) {
        ReportSaveProblem(std::string("prefs: cannot encode the values: ") + e.what());
        return false;
    }
    if (!DurableFile::Replace(file, text, problem)) {
        ReportSaveProblem("prefs: progress cannot be saved: " + problem);
        return false;
    }
    s.dirty = false;
    s.saveProblemReported = false;
    return true;
}

int Prefs::GetInt(std::string_view key, int def) {
    const int* v = Get<int>(key);
    return v ? *v : def;
}

float Prefs::GetFloat(std::string_view key, float def) {
    const float* v = Get<float>(key);
    return v ? *v : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    const std::string* v = Get<std::string>(key);
    return v ? *v : std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) {
    const Store& s = Loaded();
    return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    Store& s = Loaded();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

}  // namespace engine
