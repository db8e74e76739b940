// The player's graphics-quality preference and the quality level it selects. The preference is stored
// under "graphics_quality_preference"; on a desktop the smart mode has no battery or heat to watch, so
// it runs at the highest level.
#pragma once

namespace game {

class MobilePerformanceLauncher {
  public:
    enum class QualityPreference : int { Smart = 0, High = 1, Low = 2 };

    MobilePerformanceLauncher() = delete;

    static constexpr const char* PreferenceKey = "graphics_quality_preference";

    // The stored preference; missing reads Smart, as does a stored value outside 0..2.
    [[nodiscard]] static QualityPreference SelectedQualityPreference();
    // Throws std::out_of_range (naming "preference") for a value outside the enumeration, storing
    // nothing; otherwise stores it, flushes the preferences and applies the quality level.
    static void SetQualityPreference(QualityPreference preference);
    // Sets engine::QualitySettings from the stored preference (start-up and every change).
    static void ApplyQuality();
};

}  // namespace game
