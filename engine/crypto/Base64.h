// Standard Base64 (RFC 4648 alphabet, with padding). Decoding refuses anything that is not well formed.
#pragma once

#include "engine/crypto/CryptoException.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Base64 {
  public:
    [[nodiscard]] static std::string Encode(std::span<const std::uint8_t> data);
    [[nodiscard]] static std::string Encode(std::string_view bytes);
    // Throws CryptoException naming the fault (bad character and its position, length, padding).
    // White space (space, tab, CR, LF) between characters is skipped, as mail-wrapped text has it.
    [[nodiscard]] static Bytes Decode(std::string_view text);
    [[nodiscard]] static std::string DecodeToString(std::string_view text);
    [[nodiscard]] static std::optional<Bytes> TryDecode(std::string_view text);
};

}  // namespace engine
