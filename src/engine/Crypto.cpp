/*
 * Turns bytes into base64 and back, and runs AES-ECB through OpenSSL's EVP interface. Both cipher
 * directions share Run, which checks key and input sizes before it calls OpenSSL. EncryptToBase64
 * encrypts and then encodes, DecryptFromBase64 decodes and then decrypts, and a nullopt from the
 * first step ends the chain. The code keeps no mutable state of its own between calls.
 */
#include "engine/Crypto.h"

#include <array>
#include <climits>
#include <memory>

#include <openssl/err.h>
#include <openssl/evp.h>

namespace engine::crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kBlock = 16;

// The inverse of kAlphabet, built at compile time: 'A' gives 0, '/' gives 63, and -1 marks a byte
// outside the alphabet. Indexes go through unsigned char because a plain char may be negative.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Encode(const uint8_t* data, std::size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // Three bytes make one 24-bit number, read out as four 6-bit indexes: "Man" gives 19, 22,
        // 5, 46, which is "TWFu".
        const uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One byte left over gives two symbols and "==", two give three symbols and "=". "M" becomes
    // "TQ==".
    if (const std::size_t rest = size - i; rest > 0) {
        uint32_t n = uint32_t{data[i]} << 16;
        if (rest == 2) n |= uint32_t{data[i + 1]} << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

const EVP_CIPHER* CipherFor(std::string_view key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        default: return nullptr;
    }
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<std::vector<uint8_t>> Run(bool encrypt, const std::vector<uint8_t>& in,
                                        std::string_view key, bool pad) {
    const EVP_CIPHER* cipher = CipherFor(key);
    // OpenSSL takes the length as an int; the spare block keeps the padded size within that range
    // too.
    if (!cipher || in.size() > static_cast<std::size_t>(INT_MAX) - kBlock) return std::nullopt;
    // Only padded encryption can take a partial block.
    if ((!encrypt || !pad) && in.size() % kBlock != 0) return std::nullopt;
    // A padded ciphertext always holds at least the padding block.
    if (!encrypt && pad && in.empty()) return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 16 bytes, so a 16-byte input grows to 32. One extra block is therefore
    // enough.
    std::vector<uint8_t> out(in.size() + kBlock);
    int written = 0;
    int final = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    // The order matters: init selects the cipher, padding is set before any data goes in, and the
    // final call writes right after the bytes already produced. When decrypting with padding, the
    // last block is held back until that final call, which checks it.
    const bool ok =
        ctx && EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, nullptr, encrypt ? 1 : 0) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0) == 1 &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) == 1 &&
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &final) == 1;
    if (!ok) {
        // A failed padding check leaves an entry that would confuse the next
        // OpenSSL caller reading the error queue.
        ERR_clear_error();
        return std::nullopt;
    }
    // Drops the unused room: 20 plain bytes encrypt to 32, and those decrypt back to 20.
    out.resize(static_cast<std::size_t>(written + final));
    return out;
}

}  // namespace

std::string Base64Encode(const std::vector<uint8_t>& data) { return Encode(data.data(), data.size()); }

std::string Base64Encode(std::string_view data) {
    return Encode(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) clean += c;
    // Counted after whitespace is removed, so line breaks do not matter. Text that passes is empty
    // or at least four characters long, which keeps the look at the second last character in
    // range.
    if (clean.size() % 4 != 0) return std::nullopt;

    // Up to two trailing '='; any other '=' fails the alphabet check below.
    std::size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') {
        ++padding;
        if (clean[clean.size() - 2] == '=') ++padding;
    }

    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    const std::size_t body = clean.size() - padding;
    uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < body; ++i) {
        const int8_t v = kDecode[static_cast<unsigned char>(clean[i])];
        if (v < 0) return std::nullopt;  // Also catches '=' in the middle.
        // New bits enter at the low end, and once eight or more are waiting the oldest eight go
        // out. Sent bits are not cleared: the cast to a byte drops them. "TQ==" has two symbols,
        // 12 bits, so one byte goes out and 4 bits are left unused.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    return out;
}

std::optional<std::vector<uint8_t>> AesEcbEncrypt(const std::vector<uint8_t>& plain,
                                                  std::string_view key, bool pad) {
    return Run(true, plain, key, pad);
}

std::optional<std::vector<uint8_t>> AesEcbDecrypt(const std::vector<uint8_t>& cipher,
                                                  std::string_view key, bool pad) {
    return Run(false, cipher, key, pad);
}

std::optional<std::string> EncryptToBase64(std::string_view plainText, std::string_view key) {
    const std::vector<uint8_t> plain(plainText.begin(), plainText.end());
    // Padding is on by default, so even empty text gives one 16-byte block, or 24 base64
    // characters.
    auto cipher = AesEcbEncrypt(plain, key);
    if (!cipher) return std::nullopt;
    return Base64Encode(*cipher);
}

std::optional<std::string> DecryptFromBase64(std::string_view base64, std::string_view key) {
    const auto cipher = Base64Decode(base64);
    if (!cipher) return std::nullopt;
    auto plain = AesEcbDecrypt(*cipher, key);
    if (!plain) return std::nullopt;
    // Built from iterators, so zero bytes in the text are kept.
    return std::string(plain->begin(), plain->end());
}

}  // namespace engine::crypto
