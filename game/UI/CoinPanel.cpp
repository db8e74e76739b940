/*
 * Builds the log line for a coin change; the current count arrives as text and is printed as
 * given.
 */
#include "game/UI/CoinPanel.h"

#include <fmt/format.h>

namespace game {

std::string CoinPanel::ChangeLine(const std::string& shown, int change, int after,
                                  const std::string& eventName) const {
    return fmt::format(
        "[CoinPanel] Current Coin Count: {0}, Change Amount: {1}, After Change: {2}, Event: {3}", shown,
        change, after, eventName);
}

}  // namespace game
