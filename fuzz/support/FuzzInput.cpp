/*
 * Hands out a fuzz input from front to back by moving one offset that never passes the end; the
 * views returned point into the input itself.
 */
#include "fuzz/support/FuzzInput.h"

#include <algorithm>

namespace fuzzing {

std::uint8_t FuzzInput::Byte() {
    return at_ < bytes_.size() ? bytes_[at_++] : 0;
}

std::size_t FuzzInput::Pick(std::size_t count) {
    if (count == 0) return 0;
    return Byte() % count;
}

std::string_view FuzzInput::Field(char separator) {
    const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(at_);
    const auto end = std::find(begin, bytes_.end(), static_cast<std::uint8_t>(separator));
    std::string_view field(reinterpret_cast<const char*>(bytes_.data()) + at_,
                           static_cast<std::size_t>(end - begin));
    // The separator is skipped only when one was found: "ab\ncd" gives "ab" and moves at_ to 3.
    at_ += field.size() + (end == bytes_.end() ? 0 : 1);
    return field;
}

std::string_view FuzzInput::Rest() {
    std::string_view rest(reinterpret_cast<const char*>(bytes_.data()) + at_, bytes_.size() - at_);
    at_ = bytes_.size();
    return rest;
}

}  // namespace fuzzing
