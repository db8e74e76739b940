/*
 * Checks the standard Base64 alphabet in both directions, then the reasons given for malformed
 * text. Decode throws a CryptoException that names the fault and its position, while TryDecode
 * answers the same input with nullopt, so every bad case goes through both.
 */
#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

namespace {

using engine::Base64;

TEST(Base64Test, MatchesTheRfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::DecodeToString(encoded), plain);
    }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
    engine::Bytes all;
    // All 256 values reach the two symbols '+' and '/', and because 256 = 85 * 3 + 1 the text also
    // ends in a one-byte group with padding.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    std::string text = Base64::Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
    // CR and LF between groups are skipped; they count neither as bad characters nor towards the
    // length.
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy"), (engine::Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
}

TEST(Base64Test, RejectsMalformedInputWithTheReason) {
    // Each reason is only a part of the message, looked up with find. The NUL case is built with
    // an explicit length of 4, since a plain literal would stop at the NUL and test the length
    // rule instead.
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9", "length 3 is not a multiple of 4"},
        {"Zm9vY", "length 5"},
        {"Zm9v!mFy", "character 0x21 at position 4"},
        {"Zm-v", "character 0x2d at position 2"},  // URL-safe alphabet is not standard Base64
        {"Zg==Zg==", "data after padding at position 4"},
        {"Z===", "more than two padding"},
        {"====", "more than two padding"},
        {std::string("Zm9\0", 4), "character 0x00 at position 3"},
    };
    for (const auto& [input, reason] : cases) {
        SCOPED_TRACE(input);
        try {
            (void)Base64::Decode(input);
            ADD_FAILURE() << "accepted";
        } catch (const engine::CryptoException& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(Base64::TryDecode(input), std::nullopt);
    }
}

}  // namespace
