/*
 * Holds the language tables and the current choice in one process-wide state, and answers text
 * lookups from the chosen table. Initialize has to fill the tables before Setup picks one; Setup
 * tries the saved code, then the device language, then the default. The current table is
 * remembered as an index into the vector, so code that changes the vector must find it again.
 * Setup and ChangeLocale update the state first and raise OnLocaleChanged last, so listeners
 * already read the new language.
 */
#include "game/Locale/LocaleManager.h"

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace game {

engine::Event<> LocaleManager::OnLocaleChanged;

namespace {

struct State {
    std::vector<LocaleData> locales;
    int current = -1;  // index into locales; -1 before Setup
    std::string currentLocale = LocaleManager::DefaultLocale;
};

// Created on first use, so it does not depend on the order in which static objects are
// initialised.
State& S() {
    static State state;
    return state;
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

int FindLocale(const std::string& code) {
    const std::string wanted = Lower(code);
    auto& locales = S().locales;
    for (std::size_t i = 0; i < locales.size(); ++i) {
        if (Lower(locales[i].LocaleCode) == wanted) return static_cast<int>(i);
    }
    return -1;
}

struct SystemLanguage {
    const char* prefix;  // device code or its language part
    const char* name;
    const char* code;
};

// The device languages the game knows; any other maps to the default.
constexpr SystemLanguage kSystemLanguages[] = {
    {"en", "English", "en"},
    {"fr", "French", "fr"},
    {"es", "Spanish", "es"},
    {"de", "German", "de"},
    {"ja", "Japanese", "ja"},
    {"zh-hans", "ChineseSimplified", "zh-Hans"},
    {"zh-hant", "ChineseTraditional", "zh-Hant"},
    {"ru", "Russian", "ru"},
    {"ko", "Korean", "ko"},
    {"it", "Italian", "it"},
    {"pt", "Portuguese", "pt"},
    {"nl", "Dutch", "nl"},
    {"sv", "Swedish", "sv"},
    {"tr", "Turkish", "tr"},
    {"ar", "Arabic", "ar"},
};

// Goes from the exact code to the Chinese regions to the bare language part. "pt_BR" becomes
// "pt-br", matches no row whole, and is then found as "pt". Null means that no row fits.
const SystemLanguage* LookupSystemLanguage(const std::string& device) {
    std::string d = Lower(device);
    std::replace(d.begin(), d.end(), '_', '-');
    for (const auto& l : kSystemLanguages) {
        if (d == l.prefix) return &l;
    }
    // Must come before the language part is cut off, because the table has no plain "zh" row. The
    // indexes 5 and 6 are the positions of the zh-hans and zh-hant rows, so a row inserted above
    // them would shift the result.
    if (d == "zh" || d.rfind("zh-cn", 0) == 0 || d.rfind("zh-sg", 0) == 0) return &kSystemLanguages[5];
    if (d.rfind("zh-tw", 0) == 0 || d.rfind("zh-hk", 0) == 0 || d.rfind("zh-mo", 0) == 0)
        return &kSystemLanguages[6];
    // Without a hyphen find returns npos, and substr keeps the whole code.
    std::string language = d.substr(0, d.find('-'));
    for (const auto& l : kSystemLanguages) {
        if (language == l.prefix) return &l;
    }
    return nullptr;
}

}  // namespace

// Throws on the first bad entry, so a file is taken whole or not at all; Initialize catches this
// and moves on to the next file.
LocaleData LocaleManager::ParseLocaleFile(const std::string& code, const std::string& text) {
    auto json = nlohmann::json::parse(text);  // throws on text that is not JSON
    if (!json.is_object()) throw std::runtime_error("a language file must hold one JSON object");
    LocaleData data;
    data.LocaleCode = code;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it.value().is_string())
            throw std::runtime_error("the text of '" + it.key() + "' is not a string");
        data.LocalizedStrings[it.key()] = it.value().get<std::string>();
    }
    return data;
}

void LocaleManager::Initialize(const std::vector<LocaleData>& initialLocaleData) {
    for (const auto& file : engine::Resources::LoadAllText(LocaleDataResourcesPath)) {
        // One broken table must not stop every boot: the others still load.
        try {
            AddLocaleData(ParseLocaleFile(file.name, file.text));
        } catch (const std::exception& e) {
            engine::Debug::LogError("[LocaleManager] Language file '" + file.path + "' skipped: " + e.what());
        }
    }
    // Added after the files, so a given table replaces a file's table of the same code.
    AddLocaleData(initialLocaleData);
}

void LocaleManager::AddLocaleData(const LocaleData& data) {
    auto& st = S();
    // Copied as text before the erase, which can move or destroy the current table. With en at 0
    // and the current fr at 1, adding a new en leaves fr at 0 and en at 1, and the index is
    // corrected from 1 to 0.
    std::string currentCode =
        st.current >= 0 ? st.locales[static_cast<std::size_t>(st.current)].LocaleCode : "";
    const std::string wanted = Lower(data.LocaleCode);
    st.locales.erase(std::remove_if(st.locales.begin(), st.locales.end(),
                                    [&](const LocaleData& l) { return Lower(l.LocaleCode) == wanted; }),
                     st.locales.end());
    st.locales.push_back(data);
    if (!currentCode.empty()) st.current = FindLocale(currentCode);
}

void LocaleManager::AddLocaleData(const std::vector<LocaleData>& datas) {
    for (const auto& d : datas) AddLocaleData(d);
}

std::string LocaleManager::MapSystemLanguage(const std::string& deviceLanguage) {
    const SystemLanguage* l = LookupSystemLanguage(deviceLanguage);
    return l ? l->code : DefaultLocale;
}

void LocaleManager::Setup() {
    auto& st = S();
    auto& prefs = engine::Storage::Prefs();
    std::string saved = prefs.GetString(PreferenceKey, "");
    if (!saved.empty()) {
        st.currentLocale = saved;
        engine::Debug::Log("[LocaleManager] Loaded saved locale: '" + saved + "'");
    } else {
        const std::string& device = engine::Application::systemLanguage();
        const SystemLanguage* l = LookupSystemLanguage(device);
        st.currentLocale = l ? l->code : DefaultLocale;
        engine::Debug::Log(fmt::format("[LocaleManager] System language detected: {}, setting locale to '{}'",
                                       l ? l->name : device, st.currentLocale));
        // The detected language is saved like a choice of the player, so a later change of the
        // device language has no effect on the next boot.
        prefs.SetString(PreferenceKey, st.currentLocale);
        prefs.Save();
    }
    st.current = FindLocale(st.currentLocale);
    if (st.current < 0) {
        engine::Debug::LogWarning("[LocaleManager] Locale data for '" + st.currentLocale +
                                  "' not found. Falling back to default locale '" + DefaultLocale + "'.");
        // The fallback is not written to the preferences, so the saved code is tried again at the
        // next boot.
        st.currentLocale = DefaultLocale;
        // Still -1 when the default table is missing too; HasCurrentLocaleData then stays false,
        // though the event below is raised anyway.
        st.current = FindLocale(DefaultLocale);
    }
    OnLocaleChanged.Raise();
}

void LocaleManager::ChangeLocale(const std::string& newLocale) {
    auto& st = S();
    if (newLocale == st.currentLocale) return;
    int found = FindLocale(newLocale);
    // An unknown code leaves the state, the saved choice and the listeners untouched.
    if (found < 0) {
        engine::Debug::LogError("[LocaleManager] Locale '" + newLocale +
                                "' not found. Cannot change locale.");
        return;
    }
    st.currentLocale = newLocale;
    st.current = found;
    engine::Storage::Prefs().SetString(PreferenceKey, newLocale);
    engine::Storage::Prefs().Save();
    engine::Debug::Log("[LocaleManager] Locale changed to '" + newLocale + "'");
    OnLocaleChanged.Raise();
}

std::optional<std::string> LocaleManager::GetLocalizedString(const std::string& key) {
    auto& st = S();
    if (st.current < 0) return std::nullopt;
    const auto& table = st.locales[static_cast<std::size_t>(st.current)].LocalizedStrings;
    auto it = table.find(key);
    // A missing key comes back as its own text, so nullopt is left to mean that no table is
    // current.
    return it == table.end() ? key : it->second;
}

std::string LocaleManager::Text(const std::string& key) {
    return GetLocalizedString(key).value_or(key);
}

const std::string& LocaleManager::CurrentLocale() {
    return S().currentLocale;
}
// AddLocaleData rearranges this vector, so references and iterators into it must not be kept
// across such a call.
const std::vector<LocaleData>& LocaleManager::LocalesData() {
    return S().locales;
}
bool LocaleManager::HasCurrentLocaleData() {
    return S().current >= 0;
}

// Also drops the listeners of OnLocaleChanged, but leaves the saved preference, which the next
// Setup reads again.
void LocaleManager::Reset() {
    S() = State{};
    OnLocaleChanged.Clear();
}

}  // namespace game
