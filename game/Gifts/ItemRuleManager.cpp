/*
 * Finds a prop's rule by scanning the shared list in order; the returned pointer refers into that
 * list and must not outlive it.
 */
#include "game/Gifts/ItemRuleManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

namespace game {

const ItemRuleModel* ItemRuleManager::GetItemRuleConfig(PROP propType) {
    if (!_itemRuleDatas) _itemRuleDatas = AppConfig::Data().GameCommonConfig.GetItemRuleConfig();
    if (!_itemRuleDatas) return nullptr;
    for (const ItemRuleModel& rule : *_itemRuleDatas) {
        if (rule.Key == propType) return &rule;
    }
    return nullptr;
}

}  // namespace game
