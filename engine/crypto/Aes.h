// AES in CBC mode with PKCS7 padding, for 128-, 192- and 256-bit keys (the media service envelope).
#pragma once

#include "engine/crypto/CryptoException.h"

#include <span>
#include <string>
#include <string_view>

namespace engine {

class Aes {
  public:
    static constexpr std::size_t kBlockSize = 16;

    // key: 16, 24 or 32 bytes; iv: 16 bytes. Throws CryptoException on a wrong size.
    [[nodiscard]] static Bytes EncryptCbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> plain);
    // Throws CryptoException also when the padding is wrong (a wrong key, or damaged cipher text).
    [[nodiscard]] static Bytes DecryptCbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> cipher);

    // The same over texts taken as their bytes (UTF-8 keys and payloads).
    [[nodiscard]] static std::string EncryptCbc(std::string_view key, std::string_view iv,
                                                std::string_view plain);
    [[nodiscard]] static std::string DecryptCbc(std::string_view key, std::string_view iv,
                                                std::string_view cipher);
};

}  // namespace engine
