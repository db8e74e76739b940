/*
 * Turns a text suffix into the text shown in a lesson. Get builds the full key and tries the
 * loaded texts of the current language, then the tables that OwnTable reads from the resources and
 * keeps in one shared map. Empty texts count as missing at each stage, so the search moves on.
 */
#include "game/Onboarding/OnboardingLocalization.h"

#include "game/Locale/LocaleManager.h"

#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <map>

namespace game {

namespace {

using Table = std::map<std::string, std::string>;

std::map<std::string, Table>& Cache() {
    // Map nodes do not move, so references from OwnTable survive the adding of other locales.
    static std::map<std::string, Table> tables;
    return tables;
}

// The unsigned cast matters: std::tolower is undefined for negative character values.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The tutorial's own table of a locale, read once per process; a missing or broken one is empty.
const Table& OwnTable(const std::string& code) {
    auto& cache = Cache();
    if (auto it = cache.find(code); it != cache.end()) return it->second;
    Table table;
    const std::string path = std::string(LocaleManager::LocaleDataResourcesPath) + "/" + code;
    if (std::optional<std::string> text = engine::Resources::LoadText(path)) {
        // Exceptions are off: broken JSON yields a discarded value, which fails the object test.
        const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object()) {
            for (auto it = json.begin(); it != json.end(); ++it)
                if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
        } else {
            engine::Debug::LogWarning("[OnboardingLocalization] " + path + " is no text table");
        }
    }
    // Empty tables are kept too, so a missing file is not read again.
    return cache.emplace(code, std::move(table)).first->second;
}

std::optional<std::string> Lookup(const Table& table, const std::string& key) {
    auto it = table.find(key);
    if (it == table.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

}  // namespace

std::string OnboardingLocalization::Key(const std::string& suffix) {
    return suffix.starts_with(Prefix) ? suffix : Prefix + suffix;
}

std::string OnboardingLocalization::Get(const std::string& suffix) {
    const std::string key = Key(suffix);
    const std::string& current = LocaleManager::CurrentLocale();
    const std::string code = current.empty() ? LocaleManager::DefaultLocale : current;
    // 1. The localisation service's loaded texts, when they are the current language's.
    for (const LocaleData& data : LocaleManager::LocalesData()) {
        if (Lower(data.LocaleCode) != Lower(code)) continue;
        auto it = data.LocalizedStrings.find(key);
        // A text equal to its own key counts as untranslated.
        if (it != data.LocalizedStrings.end() && !it->second.empty() && it->second != key) return it->second;
        break;
    }
    // 2. and 3. The tutorial's own tables: the current language's, then English.
    if (auto text = Lookup(OwnTable(code), key)) return *text;
    if (auto text = Lookup(OwnTable(LocaleManager::DefaultLocale), key)) return *text;
    return key;
}

// Ends the life of every reference OwnTable has returned; Get hands out copies.
void OnboardingLocalization::ResetForTests() {
    Cache().clear();
}

}  // namespace game
