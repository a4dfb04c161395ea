/*
 * Checks that text sealed for the data tables opens again, and which key both directions use. The
 * key is looked up on each call, so a test can switch keys between calls by changing the
 * environment variable, which the fixture clears around each test. Failure cases capture the log
 * to see that an error is written while the key text stays out of it.
 */
#include "data/DataEncryption.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Crypto.h"
#include "engine/Log.h"
#include "data/DataFixture.h"

namespace datatest {
namespace {

using game::DataEncryption;

class DataEncryptionTest : public DataFixture {};

// Exactly 32 characters, since a key of another length would be passed over and the built-in one
// used instead.
constexpr const char* kOtherKey = "0123456789abcdef0123456789ABCDEF";

TEST_F(DataEncryptionTest, RoundTripsUnderTheKeyInForce) {
    const std::string json = R"([{"option_id":"MAX_LEVEL","option_value":"45"}])";
    const std::string sealed = DataEncryption::EncryptString(json);
    ASSERT_FALSE(sealed.empty());
    EXPECT_NE(sealed, json);
    EXPECT_EQ(DataEncryption::DecryptString(sealed), json);
    // AES-256 with PKCS7 over the UTF-8 bytes, as base64.
    EXPECT_EQ(engine::crypto::DecryptFromBase64(sealed, DataEncryption::TableKey()), json);
    EXPECT_EQ(DataEncryption::TableKey().size(), 32u);
}

TEST_F(DataEncryptionTest, TheEnvironmentKeyComesFirst) {
    const std::string builtIn = DataEncryption::TableKey();
    const std::string sealedBuiltIn = DataEncryption::EncryptString("[1]");
    ::setenv(DataEncryption::kKeyEnvironmentVariable, kOtherKey, 1);
    EXPECT_EQ(DataEncryption::TableKey(), kOtherKey);
    const std::string sealedOther = DataEncryption::EncryptString("[1]");
    EXPECT_NE(sealedOther, sealedBuiltIn);
    EXPECT_EQ(engine::crypto::DecryptFromBase64(sealedOther, kOtherKey), "[1]");
    ::unsetenv(DataEncryption::kKeyEnvironmentVariable);
    EXPECT_EQ(DataEncryption::TableKey(), builtIn);
}

TEST_F(DataEncryptionTest, AKeyOfTheWrongLengthIsPassedOverWithoutBeingLogged) {
    const std::string builtIn = DataEncryption::TableKey();
    // Sixteen characters, half of what AES-256 takes, so the lookup logs one error and falls back
    // to the built-in key.
    const char* shortKey = "too-short-secret";
    ::setenv(DataEncryption::kKeyEnvironmentVariable, shortKey, 1);
    engine::LogCapture log;
    EXPECT_EQ(DataEncryption::TableKey(), builtIn);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(log.Contains(shortKey));
}

TEST_F(DataEncryptionTest, FailuresAreLoggedWithoutTheKey) {
    // Empty input gives empty text back, which callers can tell from the nullopt of a failed
    // decryption.
    EXPECT_EQ(DataEncryption::DecryptString(""), "");
    engine::LogCapture log;
    EXPECT_EQ(DataEncryption::DecryptString("not base64!"), std::nullopt);
    // Valid base64 of one block that does not decrypt to valid padding.
    const std::string foreign = *engine::crypto::EncryptToBase64("[1]", kOtherKey);
    const auto wrongKey = DataEncryption::DecryptString(foreign);
    // Under a wrong key the padding can come out valid by chance, so the check is that the
    // original text does not return, not that the result is nullopt.
    EXPECT_NE(wrongKey, std::optional<std::string>("[1]"));
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("FennickGame DataEncryption.DecryptString ex: "));
    EXPECT_FALSE(log.Contains(DataEncryption::TableKey()));
}

}  // namespace
}  // namespace datatest
