/*
 * Gives each section of the loaded common file its typed accessor and holds the one instantiation
 * of the loader template behind them. Each accessor passes Share a pointer to a member of
 * GameCommonConfigData. Share looks up the loaded record, tests the section and returns a pointer
 * that shares ownership of the whole record. Nothing is parsed or cached here, so an accessor
 * called before the load answers null and can answer the section later.
 */
#include "game/Gifts/GameCommonConfiguratioLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

namespace game {

// Pairs with the extern template declaration in the header: other sources that include it rely on
// this instantiation, so removing the line leaves them with unresolved symbols at link time.
template class ConfigurationSystem::Loaders::ConfigDataLoader<GameCommonConfigData>;

using Data = GameCommonConfigData;
// The return types below stand before the class name that opens its scope, where the nested
// Section is not yet visible; this alias spares each of them the full qualification.
template <class T>
using Section = GameCommonConfiguratioLoader::Section<T>;

Section<std::vector<UpgradeModel>> GameCommonConfiguratioLoader::GetUpgradeConfig() const {
    // T is spelled out because Share cannot deduce it: the argument only tells it the member's own
    // type, the optional lenient list, while callers get a plain vector. A null result means no
    // section; a section that is there but has no entries gives a non-null, empty vector.
    return Share<std::vector<UpgradeModel>>(&Data::upgradeConfig);
}

Section<std::vector<UnlockModel>> GameCommonConfiguratioLoader::GetUnlockConfig() const {
    return Share<std::vector<UnlockModel>>(&Data::unlockConfig);
}

Section<std::vector<FunctionModel>> GameCommonConfiguratioLoader::GetFunctionConfig() const {
    return Share<std::vector<FunctionModel>>(&Data::functionConfig);
}

Section<UserLevelModel> GameCommonConfiguratioLoader::GetUserLevelConfig() const {
    return Share<UserLevelModel>(&Data::userLevels);
}

Section<std::vector<ItemRuleModel>> GameCommonConfiguratioLoader::GetItemRuleConfig() const {
    return Share<std::vector<ItemRuleModel>>(&Data::ItemRule);
}

Section<HeartbeatLevelModel> GameCommonConfiguratioLoader::GetHeartbeatLevelConfig() const {
    return Share<HeartbeatLevelModel>(&Data::heartbeatLevels);
}

Section<std::vector<GiftModel>> GameCommonConfiguratioLoader::GetGiftConfig() const {
    return Share<std::vector<GiftModel>>(&Data::giftConfig);
}

Section<std::vector<ServiceLevelModel>> GameCommonConfiguratioLoader::GetServiceRuleConfig() const {
    // The accessor says rule, but the section it reads is serviceLevelConfig.
    return Share<std::vector<ServiceLevelModel>>(&Data::serviceLevelConfig);
}

Section<std::vector<PrivilegeDetailModel>> GameCommonConfiguratioLoader::GetPrivilegeDetailConfig() const {
    return Share<std::vector<PrivilegeDetailModel>>(&Data::privilegeDetailsConfig);
}

Section<GameInitModel> GameCommonConfiguratioLoader::GetGameInitModel() const {
    return Share<GameInitModel>(&Data::gameInitConfig);
}

Section<std::vector<BoxModel>> GameCommonConfiguratioLoader::GetBoxConfig() const {
    return Share<std::vector<BoxModel>>(&Data::boxConfig);
}

Section<std::vector<RewardPoolModel>> GameCommonConfiguratioLoader::GetRewardPoolConfig() const {
    return Share<std::vector<RewardPoolModel>>(&Data::rewardPoolConfig);
}

Section<std::vector<GuideStepModel>> GameCommonConfiguratioLoader::GetGuideSteps() const {
    return Share<std::vector<GuideStepModel>>(&Data::guideSteps);
}

Section<GameCommonConfiguratioLoader::Raw> GameCommonConfiguratioLoader::GetAnnouncementConfig() const {
    return Share<Raw>(&Data::announcementConfig);
}

Section<GiftTurnToCoinModel> GameCommonConfiguratioLoader::GetGiftTurnToCoinConfig() const {
    return Share<GiftTurnToCoinModel>(&Data::giftTurnToCoinConfig);
}

Section<std::vector<OnceRewardTurnOtherRewardConfig>>
GameCommonConfiguratioLoader::GetOnceRewardTurnOtherRewardConfig() const {
    return Share<std::vector<OnceRewardTurnOtherRewardConfig>>(&Data::onceRewardTurnOtherRewardConfig);
}

Section<PhotoStoreDiscountConfig> GameCommonConfiguratioLoader::GetPhotoStoreDiscountConfig() const {
    return Share<PhotoStoreDiscountConfig>(&Data::photoStoreDiscountConfig);
}

Section<SpecialItemsConfig> GameCommonConfiguratioLoader::GetSpecialItemsConfig() const {
    return Share<SpecialItemsConfig>(&Data::specialitems);
}

}  // namespace game
