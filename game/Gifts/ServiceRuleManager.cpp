/*
 * Answers questions about service levels and privileges by scanning two lists taken from the
 * common configuration. Each look-up first goes through the getter of its list, which fetches the
 * list if it is not yet held. A null result is not remembered as final, so a call made too early
 * does no harm to later ones. Look-ups that return a pointer point into the held list.
 */
#include "game/Gifts/ServiceRuleManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

namespace game {

std::shared_ptr<const std::vector<ServiceLevelModel>> ServiceRuleManager::GetAllServiceLevelConfig() {
    if (!_serviceRuleDatas) _serviceRuleDatas = AppConfig::Data().GameCommonConfig.GetServiceRuleConfig();
    return _serviceRuleDatas;
}

std::shared_ptr<const std::vector<PrivilegeDetailModel>> ServiceRuleManager::GetAllPrivilegeDetailConfig() {
    if (!_privilegeDetailDatas)
        _privilegeDetailDatas = AppConfig::Data().GameCommonConfig.GetPrivilegeDetailConfig();
    return _privilegeDetailDatas;
}

// Returns copies, which stay valid after the held list is dropped. The result is empty both when
// no list is loaded and when the service has no levels.
std::vector<ServiceLevelModel> ServiceRuleManager::GetServiceLevelDetail(ServiceType serviceType) {
    std::vector<ServiceLevelModel> levels;
    if (auto all = GetAllServiceLevelConfig()) {
        for (const ServiceLevelModel& level : *all) {
            if (level.ServiceType == serviceType) levels.push_back(level);
        }
    }
    return levels;
}

const ServiceLevelModel* ServiceRuleManager::GetServiceLevelDetail(ServiceType serviceType,
                                                                   int serviceLevel) {
    // The getter is called for its effect: once it returns non-null, the member is set and can be
    // read directly. The returned pointer lives only as long as the list, so do not keep it across
    // ResetForTests.
    if (!GetAllServiceLevelConfig()) return nullptr;
    for (const ServiceLevelModel& level : *_serviceRuleDatas) {
        if (level.ServiceType == serviceType && level.ServiceLevel == serviceLevel) return &level;
    }
    return nullptr;
}

const ServiceLevelModel* ServiceRuleManager::GetMaxServiceLevelDetail(ServiceType serviceType) {
    if (!GetAllServiceLevelConfig()) return nullptr;
    const ServiceLevelModel* highest = nullptr;
    for (const ServiceLevelModel& level : *_serviceRuleDatas) {
        if (level.ServiceType != serviceType) continue;
        // Strictly greater, so levels 2, 5, 5 give the first 5.
        if (!highest || level.ServiceLevel > highest->ServiceLevel) highest = &level;
    }
    return highest;
}

const PrivilegeDetailModel* ServiceRuleManager::GetPrivilegeDetail(std::string_view id) {
    if (!GetAllPrivilegeDetailConfig()) return nullptr;
    for (const PrivilegeDetailModel& privilege : *_privilegeDetailDatas) {
        // The id is optional; an entry without one is passed over before the value is read.
        if (privilege.PrivilegeId && *privilege.PrivilegeId == id) return &privilege;
    }
    return nullptr;
}

const PrivilegeDetailModel* ServiceRuleManager::GetPrivilegeDetail(std::string_view id,
                                                                   Privilege privilegeType) {
    if (!GetAllPrivilegeDetailConfig()) return nullptr;
    for (const PrivilegeDetailModel& privilege : *_privilegeDetailDatas) {
        // Both the id and the type must match, so entries sharing an id can be told apart by type.
        if (privilege.PrivilegeId && *privilege.PrivilegeId == id && privilege.PrivilegeType == privilegeType)
            return &privilege;
    }
    return nullptr;
}

}  // namespace game
