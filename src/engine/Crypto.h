#pragma once
// Base64 and AES-ECB for the encrypted table copies and save blobs the game
// exchanges with its server. Failures come back as std::nullopt, never as an
// exception; nothing here logs, so key material never reaches a log line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

// Standard alphabet, '=' padding.
std::string Base64Encode(const std::vector<uint8_t>& data);
std::string Base64Encode(std::string_view data);
// Whitespace anywhere is skipped. Any other character outside the alphabet, a
// length that is not a multiple of 4, or '=' anywhere but the last one or two
// places gives std::nullopt. Unused bits in the last group are not checked.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// AES-ECB; the key length picks AES-128, -192 or -256 (16, 24, 32 bytes), any
// other length gives std::nullopt. With `pad` (the default) PKCS#7 padding is
// added on encryption and checked on decryption; without it the input must
// be a whole number of 16-byte blocks.
std::optional<std::vector<uint8_t>> AesEcbEncrypt(const std::vector<uint8_t>& plain,
                                                  std::string_view key, bool pad = true);
std::optional<std::vector<uint8_t>> AesEcbDecrypt(const std::vector<uint8_t>& cipher,
                                                  std::string_view key, bool pad = true);

// Text -> AES (padded) -> base64, and back.
std::optional<std::string> EncryptToBase64(std::string_view plainText, std::string_view key);
std::optional<std::string> DecryptFromBase64(std::string_view base64, std::string_view key);

}  // namespace engine::crypto
