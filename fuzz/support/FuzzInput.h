// Takes a fuzz input apart: a few leading bytes choose what a target does (which parser, which
// options), the rest is what the parser reads. Every call answers something, also past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzzing {

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

    [[nodiscard]] bool Empty() const { return at_ >= bytes_.size(); }
    [[nodiscard]] std::size_t Left() const { return bytes_.size() - at_; }

    // The next byte; 0 past the end.
    std::uint8_t Byte();
    bool Bool() { return (Byte() & 1) != 0; }
    // A value in [0, count) from one byte (count at most 256); 0 for count 0.
    std::size_t Pick(std::size_t count);
    // Up to the next `separator` (taken off) or the end: a short field before the main text.
    std::string_view Field(char separator = '\n');
    // Everything left.
    std::string_view Rest();

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace fuzzing
