#include "game/Gifts/UpgradeManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include <cmath>
#include <limits>

namespace game {

std::shared_ptr<const std::vector<UpgradeModel>> UpgradeManager::LoadUpgradeDatas() {
    if (!_upgradeDatas) _upgradeDatas = AppConfig::Data().GameCommonConfig.GetUpgradeConfig();
    return _upgradeDatas;
}

const UpgradeModel* UpgradeManager::GetUpgradeConfig(int id) {
    if (!LoadUpgradeDatas()) return nullptr;
    for (const UpgradeModel& curve : *_upgradeDatas) {
        if (curve.Id == id) return &curve;
    }
    return nullptr;
}

int UpgradeManager::GetExpOrCost(int initialValue, float incrementStepValue, int level,
                                 float comboMultiplier) {
    if (level <= 0) return initialValue;
    // Each step rounds to single precision (ISO C++ mode: no fused multiply-add).
    float value = incrementStepValue * static_cast<float>(level - 1);
    value *= static_cast<float>(level);
    value *= 0.5f;
    value += static_cast<float>(initialValue);
    value *= comboMultiplier;
    const float rounded = std::ceil(value);
    // A curve beyond what an amount holds stops at the largest amount rather than wrapping.
    if (std::isnan(rounded)) return 0;
    if (rounded >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (rounded <= -2147483520.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

int UpgradeManager::GetLevelStage(int id, int elementLevel) {
    (void)id;  // every curve has the same stages
    return elementLevel < 40 ? elementLevel / 10 : 3;
}

}  // namespace game
