/*
 * Builds a full key from the prefix and a suffix and searches the locale tables for it: first
 * under the current language, then under the default one. When neither holds a text, the key
 * itself is returned, so a caller gets something to show. The duration and font helpers stand
 * apart from that path and store nothing.
 */
#include "game/Level/LuckyStarLocalization.h"

#include "game/Locale/LocaleManager.h"

#include <cctype>
#include <cmath>

namespace game {

namespace {

// Lowers only `text`, so `prefix` must already be lower case: "ZH-cn" matches "zh", while a prefix
// "ZH" matches nothing.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

const std::string* FindInTable(std::string_view code, const std::string& key) {
    for (const LocaleData& data : LocaleManager::LocalesData()) {
        // Equal lengths turn the prefix test into a whole-code comparison, so "zh" does not pick
        // "zh-tw".
        if (data.LocaleCode.size() != code.size() || !StartsWithNoCase(data.LocaleCode, code)) continue;
        auto it = data.LocalizedStrings.find(key);
        // An empty entry counts as missing, which lets the search go on to the fallback.
        if (it != data.LocalizedStrings.end() && !it->second.empty()) return &it->second;
    }
    return nullptr;
}

}  // namespace

std::string LuckyStarLocalization::Lookup(std::string_view suffix) {
    const std::string key = std::string(Prefix) + std::string(suffix);
    std::string current = LocaleManager::CurrentLocale();
    for (char& c : current) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const std::string* text = FindInTable(current, key)) return *text;
    if (const std::string* text = FindInTable(LocaleManager::DefaultLocale, key)) return *text;
    return key;
}

std::string LuckyStarLocalization::Duration(float seconds) {
    if (!std::isfinite(seconds)) return "0";
    std::string text = fmt::format("{:.2f}", seconds);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    if (text == "-0") text = "0";
    return text;
}

bool LuckyStarLocalization::UsesCjk() {
    const std::string& locale = LocaleManager::CurrentLocale();
    return StartsWithNoCase(locale, "zh") || StartsWithNoCase(locale, "ja") || StartsWithNoCase(locale, "ko");
}

}  // namespace game
