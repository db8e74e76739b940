/*
 * Builds the log line for a diamond change, printing the current count as the text it is given.
 */
#include "game/UI/DiamondPanel.h"

#include <fmt/format.h>

namespace game {

std::string DiamondPanel::ChangeLine(const std::string& shown, int change, int after,
                                     const std::string& eventName) const {
    return fmt::format(
        "[DiamondPanel] Current Diamond Count: {0}, Change Amount: {1}, After Change: {2}, Event: {3}", shown,
        change, after, eventName);
}

}  // namespace game
