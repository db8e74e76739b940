// The scene manager of the business-event records (label "BizEventSO"), loaded once the content update
// has succeeded; the facade's event look-ups read what it loaded.
#pragma once

#include "game/LiveFeatures/BizEventRecordLoader.h"
#include "game/LiveFeatures/BizEventSO.h"

namespace game {

class BizEventControllerAddressableManager
    : public BizEventRecordLoader<BizEventControllerAddressableManager, BizEventSO> {
  public:
    static constexpr const char* kName = "BizEventControllerAddressableManager";
    static constexpr const char* Label = "BizEventSO";
    static constexpr const char* kSuccessLog = "✅ 共加载 {0} 个活动配置";
    static constexpr const char* kFailureLog = "活动配置加载失败: ";

    // A new list of the loaded event records.
    [[nodiscard]] std::vector<std::shared_ptr<BizEventSO>> GetRoleActivitySO() const { return Loaded(); }
    static void OnRecordsChanged(const std::vector<std::shared_ptr<BizEventSO>>& records);
};

}  // namespace game
