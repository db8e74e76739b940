// The gifts' upgrade curves of the common configuration ("upgradeConfig"), taken from the loaded file
// on first use and kept; asked for again while the file has none. The curve arithmetic lives here too.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/ElementConfigModels.h"

#include <memory>
#include <vector>

namespace game {

class UpgradeManager : public Singleton<UpgradeManager> {
  public:
    // The whole section; none when the file has none (or is not loaded yet).
    [[nodiscard]] std::shared_ptr<const std::vector<UpgradeModel>> LoadUpgradeDatas();
    // The first curve with that id, or none.
    [[nodiscard]] const UpgradeModel* GetUpgradeConfig(int id);

    // A price or an experience at `level` on a curve: initialValue up to level 0; else, in single
    // precision and in this order, step x (level - 1) x level x 0.5 + initialValue, times the
    // multiplier, rounded up. The tuning was done in single precision: 25 x 1.2 gives 31 here.
    [[nodiscard]] static int GetExpOrCost(int initialValue, float incrementStepValue, int level,
                                          float comboMultiplier);
    // The level stage (0 to 3) of a gift level: a tenth of it, 3 from level 30 on.
    [[nodiscard]] static int GetLevelStage(int id, int elementLevel);

    void ResetForTests() { _upgradeDatas.reset(); }

  private:
    friend class Singleton<UpgradeManager>;
    UpgradeManager() = default;

    std::shared_ptr<const std::vector<UpgradeModel>> _upgradeDatas;
};

}  // namespace game
