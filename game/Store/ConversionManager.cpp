#include "game/Store/ConversionManager.h"

#include "engine/log/Debug.h"

namespace game {

void ConversionManager::SyncAttributionToAndroid() {
    try {
        // There is no Android activity on a desktop; the status is only logged.
        engine::Debug::Log("[ConversionManager] Attribution status: " + std::to_string(nonOrganic_ ? 1 : 0));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ConversionManager] SyncAttributionToAndroid failed: ") +
                                e.what());
    }
}

void ConversionManager::ReportAttributionData() {
    try {
        engine::Debug::Log(std::string("[ConversionManager] Attribution summary: ") +
                           (nonOrganic_ ? "non-organic" : "organic"));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ConversionManager] ReportAttributionData failed: ") + e.what());
    }
}

}  // namespace game
