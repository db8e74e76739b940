// The services' levels and the privileges they grant ("serviceLevelConfig", "privilegeDetailsConfig"
// of the common configuration), each taken from the loaded file on first use and kept; asked for again
// while the file has none. Look-ups answer the first match in file order.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/GameCommonConfigData.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class ServiceRuleManager : public Singleton<ServiceRuleManager> {
  public:
    // Every level of the service, in file order.
    [[nodiscard]] std::vector<ServiceLevelModel> GetServiceLevelDetail(ServiceType serviceType);
    [[nodiscard]] const ServiceLevelModel* GetServiceLevelDetail(ServiceType serviceType, int serviceLevel);
    // The highest level of the service; among equal levels the first listed.
    [[nodiscard]] const ServiceLevelModel* GetMaxServiceLevelDetail(ServiceType serviceType);
    [[nodiscard]] std::shared_ptr<const std::vector<ServiceLevelModel>> GetAllServiceLevelConfig();

    // Ids are matched exactly (case counts).
    [[nodiscard]] const PrivilegeDetailModel* GetPrivilegeDetail(std::string_view id);
    [[nodiscard]] const PrivilegeDetailModel* GetPrivilegeDetail(std::string_view id,
                                                                 Privilege privilegeType);
    [[nodiscard]] std::shared_ptr<const std::vector<PrivilegeDetailModel>> GetAllPrivilegeDetailConfig();

    void ResetForTests() {
        _serviceRuleDatas.reset();
        _privilegeDetailDatas.reset();
    }

  private:
    friend class Singleton<ServiceRuleManager>;
    ServiceRuleManager() = default;

    std::shared_ptr<const std::vector<ServiceLevelModel>> _serviceRuleDatas;
    std::shared_ptr<const std::vector<PrivilegeDetailModel>> _privilegeDetailDatas;
};

}  // namespace game
