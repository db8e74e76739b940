// The lucky star's player-facing texts: keys "LuckyStar." + a suffix, looked up in the loaded language
// table, then in the language's own file under "Locales" (read once per language and kept), then in
// English, then the key itself; formatted with their arguments. Numbers of durations follow the
// language's decimal mark (the invariant point for a code it does not know).
#pragma once

#include <fmt/format.h>

#include <optional>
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
    // The current language code, "en" when none is set.
    [[nodiscard]] static std::string Locale();
    // A key's text in a language's own file (only "LuckyStar." keys with a text are kept), or nothing.
    [[nodiscard]] static std::optional<std::string> LocalValue(const std::string& locale,
                                                               const std::string& key);
    // The decimal mark of a language ('.' for codes it does not know).
    [[nodiscard]] static char DecimalMark(std::string_view locale);
    // Seconds with at most two decimals ("60", "2.5", "1.25").
    [[nodiscard]] static std::string Duration(float seconds);
    // The current language needs the Chinese-capable font (zh, ja, ko).
    [[nodiscard]] static bool UsesCjk();
};

}  // namespace game
