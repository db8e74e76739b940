// Random (version 4) GUIDs, written like the game's ids: "D" = lower-case with hyphens
// ("0f8fad5b-d9cb-469f-a165-70867728950e"), "N" = the 32 digits alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
  public:
    Guid() = default;  // all zero
    explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // From the system's cryptographic random source.
    [[nodiscard]] static Guid NewGuid();
    // Accepts the "D" and "N" forms, either case; anything else gives nothing.
    [[nodiscard]] static std::optional<Guid> Parse(std::string_view text);

    // format "D" (default) or "N"; any other format is treated as "D".
    [[nodiscard]] std::string ToString(std::string_view format = "D") const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    bool operator==(const Guid&) const = default;

  private:
    std::array<std::uint8_t, 16> bytes_{};  // in the order the text shows them
};

}  // namespace engine
