/*
 * Turns the text of one tag entry into a `TagEntry`, or throws when the count part does not parse
 * in full.
 */
#include "game/ChapterPackages/TagEntry.h"

#include <charconv>
#include <stdexcept>

namespace game {

TagEntry TagEntry::Parse(std::string_view entry) {
    constexpr std::string_view kSeparator = "@@@";
    const std::size_t at = entry.find(kSeparator);
    if (at == std::string_view::npos)
        throw std::invalid_argument("[TagEntry] no \"@@@\" in the tag entry \"" + std::string(entry) + "\"");
    std::string count;
    std::string_view head = entry.substr(0, at);
    // A single pass: an "LP" that forms once another is cut out stays, so "LLPP3" leaves "LP3" and
    // is refused.
    for (std::size_t i = 0; i < head.size();) {
        if (head.substr(i, 2) == "LP") {
            i += 2;
        } else {
            count += head[i++];
        }
    }
    TagEntry parsed;
    auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), parsed.Count);
    // `end` must reach the last character, otherwise "12x" would pass as 12.
    if (count.empty() || ec != std::errc() || end != count.data() + count.size())
        throw std::invalid_argument("[TagEntry] the count of the tag entry \"" + std::string(entry) +
                                    "\" is not a number");
    std::string_view rest = entry.substr(at + kSeparator.size());
    parsed.Name = std::string(rest.substr(0, rest.find(kSeparator)));
    return parsed;
}

}  // namespace game
