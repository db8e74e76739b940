// The gift catalogue as the game uses it: the enabled gifts of "Json/GameCard/0" in catalogue order
// (Sort ascending, equal Sort in file order), built from the loaded file on first use and kept; asked
// for again while the file is not loaded. A disabled gift is found by no look-up here.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/ElementConfigModels.h"

#include <optional>
#include <vector>

namespace game {

class ElementManager : public Singleton<ElementManager> {
  public:
    // A new list of the enabled gifts in catalogue order.
    [[nodiscard]] std::vector<ElementModel> GetAllEnabledElementConfigs();
    // The file's whole list, disabled gifts included, when includeDisabled; else the enabled list.
    [[nodiscard]] std::vector<ElementModel> LoadElementData(bool includeDisabled);
    // The enabled gift, or none. The pointer stays valid for the process.
    [[nodiscard]] const ElementModel* GetElementConfig(int id);
    // Fields of an enabled gift; an id that is not one answers the field's default.
    [[nodiscard]] ModelType GetModelType(int id);
    [[nodiscard]] float GetTriggerProbability(int id);
    [[nodiscard]] int GetUnlockCondition(int id);

    // Forgets the kept catalogue, so that the next look-up reads the loaded file again (tests).
    void ResetForTests() { _elementDatas.reset(); }

  private:
    friend class Singleton<ElementManager>;
    ElementManager() = default;

    // None while the file is not loaded.
    const std::vector<ElementModel>* Enabled();

    std::optional<std::vector<ElementModel>> _elementDatas;
};

}  // namespace game
