// The game's texts by key in the player's language: the built-in language tables, the choice of the
// current language at boot (saved choice, else the device language, else English), switching on
// request, and the announcement of every change.
#pragma once

#include "engine/events/Event.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct LocaleData {
    std::string LocaleCode;  // compared without regard to case
    std::map<std::string, std::string> LocalizedStrings;
};

class LocaleManager {
  public:
    static constexpr const char* DefaultLocale = "en";
    static constexpr const char* LocaleDataResourcesPath = "Locales";
    static constexpr const char* PreferenceKey = "app_locale";

    // Loads every language file of "Locales", then the given tables.
    static void Initialize(const std::vector<LocaleData>& initialLocaleData = {});
    // Replaces any table of the same code (without regard to case).
    static void AddLocaleData(const LocaleData& data);
    static void AddLocaleData(const std::vector<LocaleData>& datas);
    static void Setup();
    static void ChangeLocale(const std::string& newLocale);

    // The text of the key in the current language; the key itself when missing; none before Setup.
    static std::optional<std::string> GetLocalizedString(const std::string& key);
    // The same, as text: the key itself when missing or before Setup.
    static std::string Text(const std::string& key);
    static const std::string& CurrentLocale();
    static const std::vector<LocaleData>& LocalesData();
    static bool HasCurrentLocaleData();

    static engine::Event<> OnLocaleChanged;

    // Maps the device language (a code such as "en", "zh-Hans", "pt-BR") to a table code.
    static std::string MapSystemLanguage(const std::string& deviceLanguage);
    // Parses one language file: a JSON object of texts.
    static LocaleData ParseLocaleFile(const std::string& code, const std::string& text);

    // Forgets every table (tests).
    static void Reset();
};

}  // namespace game
