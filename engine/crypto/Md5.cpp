/*
 * Computes MD5 with OpenSSL's one-shot digest call. The text overloads view their characters as
 * bytes and the hexadecimal forms build on Hash, so a library failure surfaces as the same
 * exception from each of them.
 */
#include "engine/crypto/Md5.h"

#include "engine/crypto/CryptoException.h"

#include <openssl/evp.h>

namespace engine {

Md5::Digest Md5::Hash(std::span<const std::uint8_t> data) {
    Digest digest{};
    unsigned int size = 0;
    // The library reports the length it wrote in size; any length but 16 counts as failure.
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
        size != digest.size()) {
        throw CryptoException("MD5 failed");
    }
    return digest;
}

Md5::Digest Md5::Hash(std::string_view text) {
    return Hash(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string Md5::HexDigest(std::span<const std::uint8_t> data) {
    static constexpr char kHex[] = "0123456789abcdef";
    Digest digest = Hash(data);
    std::string hex;
    hex.reserve(32);
    for (std::uint8_t byte : digest) {
        // High half first, with zeros kept: 0x0a adds "0a".
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0f];
    }
    return hex;
}

std::string Md5::HexDigest(std::string_view text) {
    return HexDigest(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
