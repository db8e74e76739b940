// The props' use limits of the common configuration ("ItemRule"), taken from the loaded file on first
// use and kept; asked for again while the file has none.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/GameCommonConfigData.h"

#include <memory>
#include <vector>

namespace game {

class ItemRuleManager : public Singleton<ItemRuleManager> {
  public:
    // The first row of the prop, or none.
    [[nodiscard]] const ItemRuleModel* GetItemRuleConfig(PROP propType);

    void ResetForTests() { _itemRuleDatas.reset(); }

  private:
    friend class Singleton<ItemRuleManager>;
    ItemRuleManager() = default;

    std::shared_ptr<const std::vector<ItemRuleModel>> _itemRuleDatas;
};

}  // namespace game
