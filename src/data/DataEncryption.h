#pragma once
// The encryption of the local table copies: AES-256 in ECB mode with PKCS7
// padding over the text's UTF-8 bytes, written as base64. The 32-character
// key is a setting: the environment variable MATCH3_TABLE_KEY, else the key
// the build was configured with, else the game's own default, so that the
// copies already on players' devices stay readable. The key is never logged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class DataEncryption {
public:
    static constexpr size_t kKeyLength = 32;
    static constexpr const char* kKeyEnvironmentVariable = "MATCH3_TABLE_KEY";

    // The encrypted base64 text; empty text (with a log line) on failure.
    static std::string EncryptString(std::string_view text);
    // The plain text; empty text for empty input; std::nullopt (with a log
    // line) when the input is not base64 or does not decrypt under the key.
    static std::optional<std::string> DecryptString(std::string_view base64);

    static std::optional<std::vector<uint8_t>> EncryptBytes(const std::vector<uint8_t>& bytes);
    static std::optional<std::vector<uint8_t>> DecryptBytes(const std::vector<uint8_t>& bytes);

    // The key in force, from the first source that gives exactly 32
    // characters; a source of another length is passed over with a log line.
    static std::string TableKey();
};

}  // namespace game
