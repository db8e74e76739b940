// The scene manager of the business-event entry records (label "BizEventEnterSO"), loaded once the
// content update has succeeded; the facade's entry look-ups read what it loaded.
#pragma once

#include "game/LiveFeatures/BizEventEnterSO.h"
#include "game/LiveFeatures/BizEventRecordLoader.h"

namespace game {

class BizEventEnterAddressableManager
    : public BizEventRecordLoader<BizEventEnterAddressableManager, BizEventEnterSO> {
  public:
    static constexpr const char* kName = "BizEventEnterAddressableManager";
    static constexpr const char* Label = "BizEventEnterSO";
    static constexpr const char* kSuccessLog = "✅ 共加载 {0} 个活动入口配置";
    static constexpr const char* kFailureLog = "活动入口配置加载失败: ";

    // A new list of the loaded entry records.
    [[nodiscard]] std::vector<std::shared_ptr<BizEventEnterSO>> GetBizEventEnterSO() const {
        return Loaded();
    }
    static void OnRecordsChanged(const std::vector<std::shared_ptr<BizEventEnterSO>>& records);
};

}  // namespace game
