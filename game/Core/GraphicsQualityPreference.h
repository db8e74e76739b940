// The player's graphics quality ("graphics_quality_preference": Smart, High, Low), picked in the settings
// panel and kept in the preferences. The performance launcher (game/DevTools) follows it: while one lives
// it installs onChanged and makes its choice again on every change, so the panel needs no launcher.
#pragma once

namespace game {

class GraphicsQualityPreference {
  public:
    GraphicsQualityPreference() = delete;

    enum class QualityPreference : int { Smart = 0, High = 1, Low = 2 };

    static constexpr const char* PreferenceKey = "graphics_quality_preference";

    // Missing, or stored outside 0..2: Smart.
    [[nodiscard]] static QualityPreference SelectedQualityPreference();
    // Throws std::out_of_range naming "preference" for a value outside the enumeration, storing nothing;
    // otherwise stores it, saves the preferences and calls onChanged.
    static void SetQualityPreference(QualityPreference preference);

    // The live launcher's new choice; null without one. A plain pointer, set before any static
    // constructor runs.
    static inline void (*onChanged)() = nullptr;
};

}  // namespace game
