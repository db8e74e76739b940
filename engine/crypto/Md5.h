// MD5 digests, as bytes or as 32 lower-case hexadecimal digits (cache ids, tag signatures).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
  public:
    using Digest = std::array<std::uint8_t, 16>;

    [[nodiscard]] static Digest Hash(std::span<const std::uint8_t> data);
    [[nodiscard]] static Digest Hash(std::string_view text);
    [[nodiscard]] static std::string HexDigest(std::span<const std::uint8_t> data);
    [[nodiscard]] static std::string HexDigest(std::string_view text);
};

}  // namespace engine
