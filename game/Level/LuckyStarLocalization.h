// The lucky star's player-facing texts: keys "LuckyStar." + a suffix, looked up in the current
// language with English and the key itself as fallbacks, and formatted with their arguments.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace game {

class LuckyStarLocalization {
  public:
    static constexpr const char* Prefix = "LuckyStar.";

    // The text of "LuckyStar." + suffix; "{0}", "{1}" take the arguments in order. A text whose
    // placeholders do not fit the arguments is shown unformatted rather than dropped.
    template <class... Args>
    [[nodiscard]] static std::string Get(std::string_view suffix, const Args&... args) {
        std::string text = Lookup(suffix);
        if constexpr (sizeof...(Args) == 0) {
            return text;
        } else {
            try {
                return fmt::vformat(text, fmt::make_format_args(args...));
            } catch (const fmt::format_error&) {
                return text;
            }
        }
    }
    // The unformatted text of the key, through the fallbacks.
    [[nodiscard]] static std::string Lookup(std::string_view suffix);
    // Seconds with at most two decimals ("60", "2.5", "1.25").
    [[nodiscard]] static std::string Duration(float seconds);
    // The current language needs the Chinese-capable font (zh, ja, ko).
    [[nodiscard]] static bool UsesCjk();
};

}  // namespace game
