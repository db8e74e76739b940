// The media service's envelope against vectors made independently (openssl enc with the key as IV),
// and the faults a peer's message can carry.
#include "engine/crypto/MediaEnvelope.h"

#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::CryptoException;

// The first `bytes` of a sealed message, sealed again as Base64: whole blocks whose end is no padding.
std::string FirstBlocks(const std::string& sealed, std::size_t bytes) {
    engine::Bytes cipher = engine::Base64::Decode(sealed);
    cipher.resize(bytes);
    return engine::Base64::Encode(cipher);
}

using engine::MediaEnvelope;

TEST(MediaEnvelopeTest, IvIsTheKeysFirstSixteenBytesZeroPadded) {
    struct Case {
        std::string key;
        std::string iv;
    };
    const Case cases[] = {
        {"0123456789abcdef", "0123456789abcdef"},
        {"0123456789abcdefXXXXXXXX", "0123456789abcdef"},
        {"0123456789abcdefYYYYYYYYYYYYYYYY", "0123456789abcdef"},
        {"short", std::string("short") + std::string(11, '\0')},
    };
    for (const Case& c : cases) {
        MediaEnvelope::Iv iv = MediaEnvelope::IvFor(c.key);
        EXPECT_EQ(std::string(iv.begin(), iv.end()), c.iv) << c.key;
    }
}

TEST(MediaEnvelopeTest, SealsToKnownCipherTextsForEachKeyLengthAndOpensThem) {
    struct Case {
        std::string key, plain, sealed;
    };
    const Case cases[] = {
        {"0123456789abcdef", R"({"code":1})", "wKvq6QTCdQ5Vv/+ftFVrFA=="},
        {"0123456789abcdef01234567", "abc", "KLuUv2sl4IG6LH3nRgwahg=="},
        {"0123456789abcdef0123456789abcdef", "abc", "8i/78fXGKXul18RKAZ88kw=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MediaEnvelope::Seal(c.key, c.plain), c.sealed) << c.key.size();
        EXPECT_EQ(MediaEnvelope::Open(c.key, c.sealed), c.plain) << c.key.size();
    }
    const std::string text = "éàü 媒体 — a longer text that spans several AES blocks of sixteen bytes";
    EXPECT_EQ(MediaEnvelope::Open("0123456789abcdef", MediaEnvelope::Seal("0123456789abcdef", text)), text);
}

TEST(MediaEnvelopeTest, RefusesWrongKeysBadBase64AndBadPadding) {
    const std::string key = "0123456789abcdef";
    const std::string sealed = MediaEnvelope::Seal(key, "the quick brown fox");
    struct Case {
        const char* name;
        std::string key, sealed;
    };
    const Case cases[] = {
        {"15-byte key", "0123456789abcde", sealed},
        {"17-byte key", "0123456789abcdefg", sealed},
        {"empty key", "", sealed},
        {"bad Base64", key, "not*base64!"},
        {"wrong key", "fedcba9876543210", sealed},
        // A whole block that is not a padded end: the last block of another message's middle.
        {"bad padding", key, FirstBlocks(MediaEnvelope::Seal(key, std::string(32, 'a')), 32)},
        {"not a whole block", key, "AAAA"},
    };
    for (const Case& c : cases)
        EXPECT_THROW((void)MediaEnvelope::Open(c.key, c.sealed), CryptoException) << c.name;
    EXPECT_THROW((void)MediaEnvelope::Seal("0123456789abcde", "x"), CryptoException);
    EXPECT_THROW((void)MediaEnvelope::Seal("0123456789abcdefg", "x"), CryptoException);
}

}  // namespace
