/*
 * Checks AES in CBC mode with PKCS7 padding, through both the byte-vector and the string forms of
 * the calls. Published vectors pin the cipher text, round trips over chosen lengths pin the
 * padding, and the last test pins the refusals, including the wording of one message. Each test
 * builds its own keys and IVs, so the tests share only the constant vector table and can run in
 * any order.
 */
#include "engine/crypto/Aes.h"

#include <gtest/gtest.h>

namespace {

using engine::Aes;
using engine::Bytes;

// Takes two digits per byte, so "2b7e" gives 0x2b and 0x7e. The bound is written as i + 1 < size
// because size - 1 would wrap around for an empty string; a single digit left at the end is
// dropped.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// All fields are hex text. The key's length chooses the AES variant, and cipher covers the four
// plain blocks without any padding block.
struct CbcVector {
    const char* name;
    const char* key;
    const char* cipher;
};

// NIST SP 800-38A, F.2.1 / F.2.3 / F.2.5 (CBC-AES128/192/256.Encrypt).
const char* kIv = "000102030405060708090a0b0c0d0e0f";
// 128 hex digits, which is 64 bytes or four AES blocks, shared by all three key sizes.
const char* kPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const CbcVector kVectors[] = {
    {"AES128", "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"AES192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"AES256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

TEST(AesTest, MatchesThePublishedCbcVectorsAndAddsAFullPaddingBlock) {
    for (const auto& v : kVectors) {
        SCOPED_TRACE(v.name);
        Bytes key = FromHex(v.key), iv = FromHex(kIv), plain = FromHex(kPlain), expected = FromHex(v.cipher);
        Bytes cipher = Aes::EncryptCbc(key, iv, plain);
        // Block-aligned input gets one whole block of PKCS7 padding (16 bytes of 0x10).
        ASSERT_EQ(cipher.size(), plain.size() + 16);
        // The published text ends after 64 bytes, so the padding block is left out of this
        // comparison; the decryption below is what proves that block right.
        EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 64), expected);
        EXPECT_EQ(Aes::DecryptCbc(key, iv, cipher), plain);
    }
}

TEST(AesTest, PadsEveryLengthAndRoundTripsTexts) {
    const std::string key = "0123456789abcdef0123456789abcdef", iv = "fedcba9876543210";
    // The lengths sit on and beside the block borders at 0, 16 and 32, where a padding mistake of
    // one byte would show.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 1000u}) {
        SCOPED_TRACE(length);
        std::string plain(length, 'x');
        std::string cipher = Aes::EncryptCbc(key, iv, plain);
        // Integer division makes the padding at least one byte: 15 gives 16, 16 gives 32 and 1000
        // gives 63 * 16 = 1008.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16);
        EXPECT_EQ(Aes::DecryptCbc(key, iv, cipher), plain);
    }
    std::string json = R"({"tg":["标签"],"n":10})";
    EXPECT_EQ(Aes::DecryptCbc("sixteen byte key", iv, Aes::EncryptCbc("sixteen byte key", iv, json)), json);
}

TEST(AesTest, RefusesBadKeysIvsAndCipherTexts) {
    const std::string iv(16, '\0');
    // Mostly sizes one byte off a valid key length, plus empty and 64, which is a multiple of 16
    // but no AES key size.
    for (std::size_t keySize : {0u, 15u, 17u, 23u, 31u, 33u, 64u}) {
        SCOPED_TRACE(keySize);
        EXPECT_THROW((void)Aes::EncryptCbc(std::string(keySize, 'k'), iv, "data"), engine::CryptoException);
    }
    const std::string key(16, 'k');
    EXPECT_THROW((void)Aes::EncryptCbc(key, "short iv", "data"), engine::CryptoException);
    // The text is exactly 16 bytes, so the cipher text has 32 and its second block is pure
    // padding. Cutting it to 20 leaves a partial block.
    std::string cipher = Aes::EncryptCbc(key, iv, "some secret text");
    EXPECT_THROW((void)Aes::DecryptCbc(key, iv, cipher.substr(0, 20)), engine::CryptoException);
    // A wrong key almost always leaves an invalid padding; these two fixed keys do.
    EXPECT_THROW((void)Aes::DecryptCbc(std::string(16, 'K'), iv, cipher), engine::CryptoException);
    std::string damaged = cipher;
    // One flipped bit in the last cipher block scrambles that whole block on decryption, and here
    // it holds nothing but padding, so the padding check sees the damage.
    damaged.back() = static_cast<char>(damaged.back() ^ 0x01);
    EXPECT_THROW((void)Aes::DecryptCbc(key, iv, damaged), engine::CryptoException);
    // Written out by hand because EXPECT_THROW checks the type only, while this case also fixes
    // the message with the actual length in it.
    try {
        (void)Aes::EncryptCbc(std::string(20, 'k'), iv, "x");
    } catch (const engine::CryptoException& e) {
        EXPECT_STREQ(e.what(), "AES key must be 16, 24 or 32 bytes long, not 20");
    }
}

}  // namespace
