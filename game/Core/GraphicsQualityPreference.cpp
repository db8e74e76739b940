#include "game/Core/GraphicsQualityPreference.h"

#include "engine/storage/Storage.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

GraphicsQualityPreference::QualityPreference GraphicsQualityPreference::SelectedQualityPreference() {
    const int stored = engine::Storage::Prefs().GetInt(PreferenceKey, 0);
    if (stored < 0 || stored > 2) return QualityPreference::Smart;
    return static_cast<QualityPreference>(stored);
}

void GraphicsQualityPreference::SetQualityPreference(QualityPreference preference) {
    const int value = static_cast<int>(preference);
    if (value < 0 || value > 2)
        throw std::out_of_range(fmt::format("preference: {} is not a quality preference", value));
    engine::Preferences& prefs = engine::Storage::Prefs();
    prefs.SetInt(PreferenceKey, value);
    prefs.Save();
    if (onChanged) onChanged();
}

}  // namespace game
