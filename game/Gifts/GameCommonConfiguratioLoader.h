// Loader of the common game file, with one accessor per section. Each accessor answers the section as
// loaded, sharing the loaded record (no copy), or none when the file gives no such section or has not
// been loaded yet.
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"
#include "game/Gifts/GameCommonConfigData.h"

#include <memory>
#include <vector>

namespace game {

// Instantiated once, in the loader's own source file.
extern template class ConfigurationSystem::Loaders::ConfigDataLoader<GameCommonConfigData>;

class GameCommonConfiguratioLoader
    : public ConfigurationSystem::Loaders::ConfigDataLoader<GameCommonConfigData> {
  public:
    template <class T>
    using Section = std::shared_ptr<const T>;
    using Raw = engine::json::Json;

    [[nodiscard]] std::string ConfigResourcePath() const override { return "Json/GameCommonConfig/0"; }

    [[nodiscard]] Section<std::vector<UpgradeModel>> GetUpgradeConfig() const;
    [[nodiscard]] Section<std::vector<UnlockModel>> GetUnlockConfig() const;
    [[nodiscard]] Section<std::vector<FunctionModel>> GetFunctionConfig() const;
    [[nodiscard]] Section<UserLevelModel> GetUserLevelConfig() const;
    [[nodiscard]] Section<std::vector<ItemRuleModel>> GetItemRuleConfig() const;
    [[nodiscard]] Section<HeartbeatLevelModel> GetHeartbeatLevelConfig() const;
    [[nodiscard]] Section<std::vector<GiftModel>> GetGiftConfig() const;
    [[nodiscard]] Section<std::vector<ServiceLevelModel>> GetServiceRuleConfig() const;
    [[nodiscard]] Section<std::vector<PrivilegeDetailModel>> GetPrivilegeDetailConfig() const;
    [[nodiscard]] Section<GameInitModel> GetGameInitModel() const;
    [[nodiscard]] Section<std::vector<BoxModel>> GetBoxConfig() const;
    [[nodiscard]] Section<std::vector<RewardPoolModel>> GetRewardPoolConfig() const;
    [[nodiscard]] Section<std::vector<GuideStepModel>> GetGuideSteps() const;
    // Raw until the announcements declare their record.
    [[nodiscard]] Section<Raw> GetAnnouncementConfig() const;
    [[nodiscard]] Section<GiftTurnToCoinModel> GetGiftTurnToCoinConfig() const;
    [[nodiscard]] Section<std::vector<OnceRewardTurnOtherRewardConfig>> GetOnceRewardTurnOtherRewardConfig()
        const;
    [[nodiscard]] Section<PhotoStoreDiscountConfig> GetPhotoStoreDiscountConfig() const;
    [[nodiscard]] Section<SpecialItemsConfig> GetSpecialItemsConfig() const;

  private:
    // The member `section` of the loaded record, kept alive with the record.
    template <class T, class Member>
    [[nodiscard]] Section<T> Share(Member GameCommonConfigData::*section) const {
        const std::shared_ptr<GameCommonConfigData>& data = Data();
        if (!data) return nullptr;
        const Member& value = (*data).*section;
        if (!value) return nullptr;
        return Section<T>(data, &*value);
    }
};

}  // namespace game
