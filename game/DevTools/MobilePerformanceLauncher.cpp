#include "game/DevTools/MobilePerformanceLauncher.h"

#include "engine/log/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

MobilePerformanceLauncher::QualityPreference MobilePerformanceLauncher::SelectedQualityPreference() {
    const int stored = engine::Storage::Prefs().GetInt(PreferenceKey, 0);
    if (stored < 0 || stored > 2) return QualityPreference::Smart;
    return static_cast<QualityPreference>(stored);
}

void MobilePerformanceLauncher::SetQualityPreference(QualityPreference preference) {
    const int value = static_cast<int>(preference);
    if (value < 0 || value > 2)
        throw std::out_of_range(fmt::format("preference: {} is not a quality preference", value));
    engine::Preferences& prefs = engine::Storage::Prefs();
    prefs.SetInt(PreferenceKey, value);
    prefs.Save();
    ApplyQuality();
}

void MobilePerformanceLauncher::ApplyQuality() {
    const QualityPreference preference = SelectedQualityPreference();
    const int level = preference == QualityPreference::Low ? engine::QualitySettings::Lowest
                                                           : engine::QualitySettings::Highest;
    engine::QualitySettings::SetQualityLevel(level);
    engine::Debug::Log(fmt::format("[MobilePerformanceLauncher] Quality preference {} -> level {}",
                                   static_cast<int>(preference), level));
}

}  // namespace game
