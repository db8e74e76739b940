/*
 * Finds a gift's bonus row by scanning the configuration section, which is fetched once and then
 * shared.
 */
#include "game/Gifts/GiftManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

namespace game {

std::shared_ptr<const std::vector<GiftModel>> GiftManager::GetAllGiftConfig() {
    if (!_giftDatas) _giftDatas = AppConfig::Data().GameCommonConfig.GetGiftConfig();
    return _giftDatas;
}

const GiftModel* GiftManager::GetGiftDetail(int giftId) {
    // This call also fills _giftDatas, so the loop below may dereference it only after this test.
    if (!GetAllGiftConfig()) return nullptr;
    for (const GiftModel& gift : *_giftDatas) {
        if (gift.Id == giftId) return &gift;
    }
    return nullptr;
}

}  // namespace game
