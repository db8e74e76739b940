// Facts about the machine the game runs on: its model, its name, its kind and the English name of a
// language code. Read afresh on every call; nothing is cached.
#pragma once

#include <string>

namespace engine {

class SystemInfo {
  public:
    SystemInfo() = delete;

    // The DMI product name of the board, or "Linux PC" where the firmware gives none.
    [[nodiscard]] static std::string deviceModel();
    // The host name, or "localhost" where it cannot be read.
    [[nodiscard]] static std::string deviceName();
    // Always "Desktop": the kinds are "Unknown", "Handheld", "Console" and "Desktop".
    [[nodiscard]] static std::string deviceType() { return "Desktop"; }
    // "English", "ChineseSimplified", ... for a code of Application::systemLanguage() ("en", "zh-Hans",
    // "pt_BR" by its language); "Unknown" for a code it does not know.
    [[nodiscard]] static std::string LanguageName(const std::string& languageCode);
    // LanguageName of the device language.
    [[nodiscard]] static std::string systemLanguage();

    // Where deviceModel reads; tests point it at a file of their own.
    static inline std::string dmiProductNameFile = "/sys/class/dmi/id/product_name";
};

}  // namespace engine
