// One tag entry of a chapter's source, "LP" + count + "@@@" + tag name ("LP3@@@a&b"): asks the media
// service for `Count` media carrying the tag name (one name, or several joined by '&').
#pragma once

#include <string>
#include <string_view>

namespace game {

struct TagEntry {
    int Count = 0;
    std::string Name;

    // The count is the text before the first "@@@" with every "LP" removed; the name runs to a
    // further "@@@" if there is one. Throws std::invalid_argument, naming the entry, without "@@@"
    // or with a count that is not a 32-bit decimal number.
    [[nodiscard]] static TagEntry Parse(std::string_view entry);
};

}  // namespace game
