// Advert revenue for the attribution route: every paid impression goes to the second analytics service
// and as "AFAdRevenue"; once the summed revenue reaches the configured value, "AFNewPurchase" is sent
// once. The sum is kept in the save record "AFLocalData".
#pragma once

#include "game/Store/AFLocalData.h"

#include "platform/ads/AdSdkTypes.h"

#include <memory>

namespace game {

class AFManager {
  public:
    AFManager() = delete;

    static void ReportAfRevenue(double revenue, const platform::AdCallbackInfo& impression);
    [[nodiscard]] static std::shared_ptr<AFLocalData> GetAfLocalData();
    // A new run: the cached record forgotten.
    static void ResetForTests() { afLocalData_.reset(); }

  private:
    static inline std::shared_ptr<AFLocalData> afLocalData_;
};

}  // namespace game
