// The envelope of every media-service message: AES-CBC with PKCS7 under the UTF-8 bytes of the access
// key, the IV taken from the key itself, the cipher text as standard Base64. The peer speaks this form,
// so its one fixed IV per key stays; nothing else derives an IV.
#pragma once

#include "engine/crypto/CryptoException.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class MediaEnvelope {
  public:
    using Iv = std::array<std::uint8_t, 16>;

    // Byte i of the key, or 0 past its end.
    [[nodiscard]] static Iv IvFor(std::string_view key);
    // Throws CryptoException for a key that is not 16, 24 or 32 bytes.
    [[nodiscard]] static std::string Seal(std::string_view key, std::string_view plain);
    // Throws CryptoException for bad Base64, a wrong key length, a wrong key or bad padding.
    [[nodiscard]] static std::string Open(std::string_view key, std::string_view sealed);
};

}  // namespace engine
