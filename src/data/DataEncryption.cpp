/*
 * Turns text or raw bytes into their encrypted form and back, with the engine's crypto functions
 * doing the cipher work. Every call asks TableKey for the key anew, so data can be read back only
 * while the same key is in force as when it was written. Failures are logged here and reach the
 * caller as an empty result.
 */
#include "data/DataEncryption.h"

#include <cstdlib>

#include "engine/Crypto.h"
#include "engine/Log.h"

namespace game {
namespace {

// The game's own key. Changing it makes every local copy on players' devices
// unreadable (they then fall back to the shipped tables).
constexpr std::string_view kBuiltInKey = "nT4qLw9ZbX2mVc7RkP5sYh8GdJ3fAe6U";
// A built-in key of another length stops the build, which matters because TableKey returns this
// one without a length check.
static_assert(kBuiltInKey.size() == DataEncryption::kKeyLength);

#ifdef MATCH3_TABLE_KEY
constexpr std::string_view kConfiguredKey = MATCH3_TABLE_KEY;
#else
// Without a configured key the view is empty, and Usable passes over it without a log line.
constexpr std::string_view kConfiguredKey;
#endif

// An absent key is normal and stays silent; a key of the wrong length is a setup mistake, so its
// source and length are logged, but not its text.
bool Usable(std::string_view key, const char* source) {
    if (key.empty()) return false;
    if (key.size() == DataEncryption::kKeyLength) return true;
    engine::Log::Error(std::string("FennickGame DataEncryption.TableKey: the key from ") + source + " has " +
                       std::to_string(key.size()) + " characters instead of 32 and is not used");
    return false;
}

}  // namespace

std::string DataEncryption::TableKey() {
    const char* env = std::getenv(kKeyEnvironmentVariable);
    if (env && Usable(env, "the environment")) return env;
    if (Usable(kConfiguredKey, "the build configuration")) return std::string(kConfiguredKey);
    return std::string(kBuiltInKey);
}

std::string DataEncryption::EncryptString(std::string_view text) {
    auto encrypted = engine::crypto::EncryptToBase64(text, TableKey());
    if (!encrypted) {
        engine::Log::Error("FennickGame DataEncryption.EncryptBytes ex: encryption failed");
        return {};
    }
    return *encrypted;
}

// Empty input is a success with empty text, so callers must tell it from std::nullopt.
std::optional<std::string> DataEncryption::DecryptString(std::string_view base64) {
    if (base64.empty()) return std::string();
    // The decoded bytes are dropped: this test only lets the log tell malformed base64 from data
    // that does not fit the key.
    if (!engine::crypto::Base64Decode(base64)) {
        engine::Log::Error("FennickGame DataEncryption.DecryptString ex: the text is not base64");
        return std::nullopt;
    }
    auto plain = engine::crypto::DecryptFromBase64(base64, TableKey());
    if (!plain) {
        engine::Log::Error("FennickGame DataEncryption.DecryptString ex: the data does not decrypt with the table key");
        return std::nullopt;
    }
    return plain;
}

std::optional<std::vector<uint8_t>> DataEncryption::EncryptBytes(const std::vector<uint8_t>& bytes) {
    auto out = engine::crypto::AesEcbEncrypt(bytes, TableKey());
    if (!out) engine::Log::Error("FennickGame DataEncryption.EncryptBytes ex: encryption failed");
    return out;
}

std::optional<std::vector<uint8_t>> DataEncryption::DecryptBytes(const std::vector<uint8_t>& bytes) {
    auto out = engine::crypto::AesEcbDecrypt(bytes, TableKey());
    if (!out) engine::Log::Error("FennickGame DataEncryption.DecryptBytes ex: the data does not decrypt with the table key");
    return out;
}

}  // namespace game
