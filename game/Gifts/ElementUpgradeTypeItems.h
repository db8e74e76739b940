// The upgrade-type chooser of the pre-level gift panel: the chapter's gifts raised to the recommended
// level, to the chapter's highest-paying level, or by one level each, each row with its coins. The
// confirm raises every gift of the chosen row to the level the row names, then tells the cards and the
// panel; a shortfall of coins leads to the coin store.
#pragma once

#include "game/Gifts/ElementController.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>
#include <tuple>
#include <utility>

namespace engine {
class Button;
class ScrollRect;
}  // namespace engine

namespace game {

class ElementsUpgradeTypeItem;

class ElementUpgradeTypeItems : public engine::ComponentBase<ElementUpgradeTypeItems> {
  public:
    static constexpr float kToastSeconds = 2.5f;

    ElementController::GameElements imagePackElementModels;
    engine::Ref<engine::Button> levelUpSomeGiftsBtnConfirm;
    engine::Ref<engine::Button> levelUpAllGiftsBtnCancel;
    engine::Ref<engine::ScrollRect> levelUpTypeScrollRect;
    int _curSelectType = 2;
    int elementExpThreshold = 0;
    int recommendLevel = 0;
    std::string imgPackageId;
    // (gifts, coins, target level) of each row; the last row raises every gift by one level.
    std::tuple<ElementController::GameElements, int, int> dataRecommend;
    std::tuple<ElementController::GameElements, int, int> dataThreshold;
    std::pair<ElementController::GameElements, int> dataAddOne;
    int _selectedCost = 0;

    // Fills the rows from the gifts and shows the chooser, the row that has work to do chosen.
    void SetData(ElementController::GameElements elementModels, int recommendLevel, int elementExpThreshold,
                 const std::string& imgPackageId);
    // The confirm: the chosen row's gifts raised to its level, then announced.
    void UpgradeGift();
    void Hide();
    // A row's tap: it becomes the chosen one.
    void SelectType(int typeIndex, int cost);

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    [[nodiscard]] std::vector<ElementsUpgradeTypeItem*> Rows() const;
    void ShowSelection();
};

}  // namespace game
