/*
 * Checks Base64 coding, AES in ECB mode and the helpers that chain the two. Published vectors pin
 * the exact output first; round trips then cover every length around a block, and the remaining
 * cases feed in damaged or ill-sized input. Failure is reported as an empty optional, so the tests
 * keep it apart from a successful result that happens to be empty. The NIST key, plaintext and
 * ciphertext at the top are shared by several tests.
 */
#include "engine/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <openssl/err.h>

namespace engine::crypto {
namespace {

// Reads two hex digits per byte, so "6bc1" gives 0x6b and 0xc1. The input must hold nothing but
// digit pairs, without spaces or a prefix.
std::vector<uint8_t> FromHex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// The cipher functions take the key as a string of raw bytes, not as hex text.
std::string KeyFromHex(std::string_view hex) {
    const auto bytes = FromHex(hex);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// NIST SP 800-38A, F.1.5 / F.1.6 (ECB-AES256).
const std::string kNistKey256 =
    KeyFromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::vector<uint8_t> kNistPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710");
const std::vector<uint8_t> kNistCipher256 = FromHex(
    "f3eed1bdb5d2a03c064b5a7e3db181f8"
    "591ccb10d410ed26dc5ba74a31362870"
    "b6ed21b99ca6f4f9f153e7b1beafed1d"
    "23304b7a39f9f3ff067d8d8f9e24ecc7");

TEST(CryptoTest, Base64Rfc4648Vectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // Lengths 0 to 6 pass twice through the three possible endings: two pad characters, one, and
    // none.
    const Case cases[] = {{"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},      {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Base64Encode(Bytes(c.plain)), c.encoded);
        EXPECT_EQ(Base64Encode(std::string_view(c.plain)), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), Bytes(c.plain));
    }
}

TEST(CryptoTest, Base64CoversEveryByteAndSkipsWhitespace) {
    std::vector<uint8_t> all(256);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    const std::string encoded = Base64Encode(all);
    EXPECT_EQ(Base64Decode(encoded), all);

    // Wrapped the way PEM-style tools and hand edits wrap it.
    std::string wrapped;
    // Neither 19 nor 7 is a multiple of 4, so the breaks fall at changing places inside the
    // four-character groups as well as between them.
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        wrapped += encoded[i];
        if (i % 19 == 18) wrapped += "\r\n";
        if (i % 7 == 3) wrapped += ' ';
    }
    EXPECT_EQ(Base64Decode("\t" + wrapped + "\n"), all);
    EXPECT_EQ(Base64Decode(" Zm9v\nYmFy "), Bytes("foobar"));
    // Whitespace alone is a valid encoding of nothing: the result holds an empty vector and is not
    // nullopt.
    EXPECT_EQ(Base64Decode("  \n"), std::vector<uint8_t>{});
}

TEST(CryptoTest, Base64RejectsBadInput) {
    const char* bad[] = {
        "Zg",         // Length not a multiple of 4.
        "Zm9vY",      // Likewise.
        "Zg=",        // Padding short.
        "Zg===",      // Padding long.
        "Z===",       // Three pad characters in one group.
        "====",       // Nothing but padding.
        "Zg==Zm8=",   // Padding in the middle.
        "Zm=v",       // '=' before data in the last group.
        "Zm9v!A==",   // Character outside the alphabet.
        "Zm9v-_==",   // URL-safe alphabet is not accepted.
        "Zm9v\xc3\xa9==",  // Non-ASCII bytes.
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64Decode(text));
    }
    // The explicit lengths carry the zero bytes into the decoder, where a C string would end at
    // the first one. The second text has 8 characters, a valid length, so only its zero bytes can
    // get it refused.
    EXPECT_FALSE(Base64Decode(std::string_view("Zm9\0v", 5)));
    EXPECT_FALSE(Base64Decode(std::string_view("Zm9v\0\0\0\0", 8)));
}

TEST(CryptoTest, AesEcbNistKnownAnswers) {
    // Padding is off so that 64 bytes in give exactly the 64 published bytes out.
    const auto cipher = AesEcbEncrypt(kNistPlain, kNistKey256, /*pad=*/false);
    EXPECT_EQ(cipher, kNistCipher256);
    EXPECT_EQ(AesEcbDecrypt(kNistCipher256, kNistKey256, /*pad=*/false), kNistPlain);

    // With padding the same blocks come first, then one block of padding.
    const auto padded = AesEcbEncrypt(kNistPlain, kNistKey256);
    ASSERT_TRUE(padded);
    // The 64 bytes already fill four blocks, so padding adds a whole fifth one: 64 + 16 = 80.
    ASSERT_EQ(padded->size(), 80u);
    EXPECT_EQ(std::vector<uint8_t>(padded->begin(), padded->begin() + 64), kNistCipher256);
    EXPECT_EQ(AesEcbDecrypt(*padded, kNistKey256), kNistPlain);
}

TEST(CryptoTest, KeyLengthPicksTheAesVariant) {
    struct Case {
        const char* keyHex;
        const char* firstBlockHex;  // NIST SP 800-38A F.1.1 / F.1.3 / F.1.5, block 1.
    };
    // The keys are 16, 24 and 32 bytes long, for AES-128, AES-192 and AES-256. The same plaintext
    // block serves all three.
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3ad77bb40d7a3660a89ecaf32466ef97"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "bd334f1d6e45f25ff712a214571fa5cc"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f3eed1bdb5d2a03c064b5a7e3db181f8"},
    };
    const std::vector<uint8_t> block(kNistPlain.begin(), kNistPlain.begin() + 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyHex);
        EXPECT_EQ(AesEcbEncrypt(block, KeyFromHex(c.keyHex), false), FromHex(c.firstBlockHex));
    }
    // These lengths lie beside and between the valid ones. A key of the wrong size is refused,
    // neither cut nor filled up.
    for (std::size_t length : {0u, 1u, 15u, 17u, 20u, 31u, 33u, 64u}) {
        SCOPED_TRACE(length);
        const std::string key(length, 'k');
        EXPECT_FALSE(AesEcbEncrypt(block, key));
        EXPECT_FALSE(AesEcbDecrypt(kNistCipher256, key));
        EXPECT_FALSE(EncryptToBase64("x", key));
    }
}

TEST(CryptoTest, PaddedRoundTripsAtEveryLengthAroundABlock) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    for (std::size_t n = 0; n <= 33; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> plain(n);
        // 37 is odd, so the bytes of one text all differ, and a lost or swapped byte shows up in
        // the comparison.
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 37 + 1);
        const auto cipher = AesEcbEncrypt(plain, key);
        ASSERT_TRUE(cipher);
        // Padding adds 1 to 16 bytes: 15 bytes become 16, but 16 become 32, and empty input still
        // gives one block.
        EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16);
        EXPECT_EQ(AesEcbDecrypt(*cipher, key), plain);
    }
}

TEST(CryptoTest, BadCiphertextOrWrongKeyGivesNullopt) {
    const std::string key = "0123456789abcdef";
    const auto cipher = AesEcbEncrypt(Bytes("level progress: 42"), key);
    ASSERT_TRUE(cipher);

    // Empties the OpenSSL error queue first, so that anything found in it below comes from the
    // failed decryption.
    ERR_clear_error();
    // With the wrong key the last block decrypts to other bytes, and it is their padding that
    // fails the check.
    EXPECT_FALSE(AesEcbDecrypt(*cipher, "fedcba9876543210"));
    // Other OpenSSL users in the process must not find our failure queued.
    EXPECT_EQ(ERR_peek_error(), 0u);
    // Padded output is at least one block long, so an empty ciphertext cannot be genuine.
    EXPECT_FALSE(AesEcbDecrypt({}, key));

    std::vector<uint8_t> truncated(cipher->begin(), cipher->end() - 1);
    EXPECT_FALSE(AesEcbDecrypt(truncated, key));
    std::vector<uint8_t> longer = *cipher;
    longer.push_back(0);
    EXPECT_FALSE(AesEcbDecrypt(longer, key));

    // Padding bytes are checked: encrypt a block that ends in an invalid
    // padding (0x00, then 0x11 > 16, then 02 preceded by a non-02 byte).
    for (const char* lastBlockHex : {"000102030405060708090a0b0c0d0e00", "000102030405060708090a0b0c0d0e11",
                                     "000102030405060708090a0b0c0d0302"}) {
        SCOPED_TRACE(lastBlockHex);
        // Encrypting without padding lets the test choose the final bytes, which the padded
        // decryption below then reads as padding.
        const auto raw = AesEcbEncrypt(FromHex(lastBlockHex), key, /*pad=*/false);
        ASSERT_TRUE(raw);
        EXPECT_FALSE(AesEcbDecrypt(*raw, key));
    }

    // Without padding the input must be whole blocks.
    EXPECT_FALSE(AesEcbEncrypt(Bytes("fifteen bytes!!"), key, false));
    // Zero blocks is still a whole number of blocks, so this succeeds with an empty result.
    EXPECT_EQ(AesEcbEncrypt({}, key, false), std::vector<uint8_t>{});
}

TEST(CryptoTest, Base64ConvenienceRoundTrip) {
    const std::string key = "a 24 byte key, for tests";
    // Guards the length of the literal: with any other size the calls below would fail because of
    // the key length.
    ASSERT_EQ(key.size(), 24u);
    const std::string text = "{\"coins\": 120, \"name\": \"Ünïcödé\"}\n";
    const auto b64 = EncryptToBase64(text, key);
    ASSERT_TRUE(b64);
    EXPECT_EQ(b64->size() % 4, 0u);
    EXPECT_EQ(DecryptFromBase64(*b64, key), text);
    // A trailing newline, as a text file may add, is skipped by the Base64 decoder.
    EXPECT_EQ(DecryptFromBase64(*b64 + "\n", key), text);

    EXPECT_FALSE(DecryptFromBase64(*b64, "another 24 byte key!!..."));
    EXPECT_FALSE(DecryptFromBase64("not base64!", key));
    EXPECT_FALSE(DecryptFromBase64("Zm9vYmFy", key));  // Valid base64, 6 bytes: not whole blocks.
    // Empty text still becomes one padded block and comes back as an empty string, not as nullopt.
    EXPECT_EQ(DecryptFromBase64(*EncryptToBase64("", key), key), "");
}

}  // namespace
}  // namespace engine::crypto
