// The small texts the pack views share: the "Date n" chapter line, the "{0}/{1}" fill, the fill share
// and the difficulty's name.
#pragma once

#include <fmt/format.h>

#include <string>

namespace game::image_pack_texts {

// "Date" is a fixed word, not a localisation key.
inline std::string DateLine(int chapter) {
    return fmt::format("{0} {1}", "Date", chapter);
}
inline std::string FillText(int unlocked, int total) {
    return fmt::format("{0}/{1}", unlocked, total);
}
inline float FillAmount(int unlocked, int total) {
    return total > 0 ? static_cast<float>(unlocked) / static_cast<float>(total) : 0.0f;
}
// The name of a Difficulty value; a value outside the enumeration shows as its number.
inline std::string DifficultyName(int difficulty) {
    switch (difficulty) {
        case 0:
            return "Easy";
        case 1:
            return "Normal";
        case 2:
            return "Hard";
        case 3:
            return "Default";
        default:
            return std::to_string(difficulty);
    }
}

}  // namespace game::image_pack_texts
