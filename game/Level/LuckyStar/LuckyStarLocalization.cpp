/*
 * Finds the lucky star's texts and formats its durations for the current language. Lookup tries
 * the table the locale manager has loaded, then the language's own file, then the default
 * language's file, and finally returns the key itself. LocalValue reads each file once and keeps
 * just the entries under this feature's prefix in a process-wide cache. Duration and UsesCjk
 * depend on the same Locale(), so text, decimal mark and script agree.
 */
#include "game/Level/LuckyStar/LuckyStarLocalization.h"

#include "game/Locale/LocaleManager.h"

#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <map>

namespace game {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters: tolower is undefined for negative char values, which bytes above 127 can
    // be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The loaded table of that code (without regard to case), if any.
const LocaleData* LoadedTable(std::string_view code) {
    const std::string wanted = Lower(code);
    for (const LocaleData& data : LocaleManager::LocalesData())
        if (Lower(data.LocaleCode) == wanted) return &data;
    return nullptr;
}

// One map per language file asked for, kept for the life of the process.
std::map<std::string, std::map<std::string, std::string>>& Cache() {
    static std::map<std::string, std::map<std::string, std::string>> cache;
    return cache;
}

}  // namespace

std::string LuckyStarLocalization::Locale() {
    // Before a language is chosen the current code is empty, and the default one stands in.
    const std::string& current = LocaleManager::CurrentLocale();
    return current.empty() ? std::string(LocaleManager::DefaultLocale) : current;
}

std::optional<std::string> LuckyStarLocalization::LocalValue(const std::string& locale,
                                                             const std::string& key) {
    auto& cache = Cache();
    auto found = cache.find(locale);
    // A table is stored even when the file is missing or unreadable, so a failed load is neither
    // repeated nor logged again on later lookups.
    if (found == cache.end()) {
        std::map<std::string, std::string> table;
        // Only codes of the game's own language table are asked for; the path is built from them.
        if (const auto text = engine::Resources::LoadText(
                std::string(LocaleManager::LocaleDataResourcesPath) + "/" + locale)) {
            // Parsing without exceptions yields a discarded value on bad input, which fails the
            // object test and ends in the warning.
            const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
            if (json.is_object()) {
                // Empty strings are left out, so an untranslated entry falls through to the next
                // source in Lookup.
                for (const auto& [k, v] : json.items())
                    if (k.rfind(Prefix, 0) == 0 && v.is_string() && !v.get<std::string>().empty())
                        table.emplace(k, v.get<std::string>());
            } else {
                engine::Debug::LogWarning("[LuckyStarLocalization] unreadable language file " + locale);
            }
        }
        // The cache key is the code exactly as given, while LoadedTable ignores case; two
        // spellings would load separately.
        found = cache.emplace(locale, std::move(table)).first;
    }
    const auto it = found->second.find(key);
    if (it == found->second.end()) return std::nullopt;
    return it->second;
}

std::string LuckyStarLocalization::Lookup(std::string_view suffix) {
    const std::string key = std::string(Prefix) + std::string(suffix);
    const std::string locale = Locale();
    if (const LocaleData* data = LoadedTable(locale)) {
        const auto it = data->LocalizedStrings.find(key);
        // An empty value, or one that just repeats the key, counts as missing.
        if (it != data->LocalizedStrings.end() && !it->second.empty() && it->second != key) return it->second;
    }
    if (auto text = LocalValue(locale, key)) return *text;
    if (auto text = LocalValue(LocaleManager::DefaultLocale, key)) return *text;
    // The full key comes back, prefix included, so a missing text shows up on screen instead of a
    // blank.
    return key;
}

char LuckyStarLocalization::DecimalMark(std::string_view locale) {
    // Languages that write a decimal comma; every other known code and any unknown one use the point.
    static constexpr std::string_view kComma[] = {"de", "fr", "es", "it", "pt", "ru", "nl", "tr", "pl", "id",
                                                  "vi", "sv", "da", "fi", "nb", "no", "cs", "uk", "ro", "hu",
                                                  "el", "bg", "hr", "sk", "sl", "sr", "lt", "lv", "et", "ca"};
    const std::string code = Lower(locale);
    // Only the language part counts: "pt-BR" becomes "pt" and gives a comma, "en_US" becomes "en"
    // and gives a point. Without a separator the whole code is used.
    const std::string language = code.substr(0, code.find_first_of("-_"));
    for (std::string_view comma : kComma)
        if (language == comma) return ',';
    return '.';
}

std::string LuckyStarLocalization::Duration(float seconds) {
    if (!std::isfinite(seconds)) return "0";
    // Two decimals guarantee a point, where the zero trimming stops: 2.50 becomes "2.5", and 10.00
    // becomes "10." and then "10", not "1".
    std::string text = fmt::format("{:.2f}", seconds);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative such as -0.001 rounds to "-0.00" and is trimmed to "-0".
    if (text == "-0") text = "0";
    // The mark is replaced last because the trimming above looks for a point; 1.25 reads "1,25" in
    // German.
    if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = DecimalMark(Locale());
    return text;
}

bool LuckyStarLocalization::UsesCjk() {
    // Only the start of the code is compared, so regional forms such as "zh-Hans" or "ja_JP" match
    // too.
    const std::string locale = Locale();
    return StartsWithNoCase(locale, "zh") || StartsWithNoCase(locale, "ja") || StartsWithNoCase(locale, "ko");
}

}  // namespace game
