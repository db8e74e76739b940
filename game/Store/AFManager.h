// Advert revenue for the attribution route: every paid impression goes to the second analytics service
// and as "AFAdRevenue"; once the summed revenue reaches the configured value, "AFNewPurchase" is sent
// once. The sum is kept in the save record "AFLocalData".
#pragma once

#include "game/Config/Loaders/AdsConfig.h"
#include "game/Store/AFLocalData.h"

#include "platform/ads/AdSdkTypes.h"

#include <memory>

namespace game {

class AFManager {
  public:
    AFManager() = delete;

    static void ReportAfRevenue(double revenue, const platform::AdCallbackInfo& impression);
    [[nodiscard]] static std::shared_ptr<AFLocalData> GetAfLocalData();
    // Writes the record as held now (the save retry's owner of "AFLocalData"); true when saved.
    static bool SaveAfLocalData();
    // A new run: the cached record forgotten.
    static void ResetForTests() {
        afLocalData_.reset();
        configForTests_.reset();
    }
    // Tests give the advert configuration's Af section (none: the section is absent).
    static void SetAfConfigForTests(std::optional<AfConfig> af) {
        configForTests_ = AdsConfig{};
        configForTests_->Af = af;
    }

  private:
    static inline std::optional<AdsConfig> configForTests_;
    static inline std::shared_ptr<AFLocalData> afLocalData_;
};

}  // namespace game
