// Starts the advert SDK: the consent dialog 5.5 s after launch, then initialisation when it is
// dismissed or after a 10 s fallback, whichever comes first (one start in flight at a time), with
// three retries after 2, 4 and 8 s. On success the interstitial and rewarded managers take over.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

class ATAdManager : public engine::ComponentBase<ATAdManager> {
  public:
    static constexpr int MAX_SDK_INIT_RETRY = 3;

    void ShowGDPRConsentDialog();
    void InitSDKWithTimeout();
    void InitSDK();
    void initSuccess();
    void initFail(const std::string& message);
    void onConsentDismiss();

    [[nodiscard]] bool isSdkInitialized() const { return isSdkInitialized_; }
    [[nodiscard]] int sdkInitRetryCount() const { return sdkInitRetryCount_; }

    // Made once on the boot's persistent object (after the first scene loaded).
    static ATAdManager* CreateAtBoot();

  protected:
    void Start() override;

  private:
    void RecordAdLog(const std::string& adLog);

    bool isSdkInitialized_ = false;
    int sdkInitRetryCount_ = 0;
    // A start asked of the SDK that has not answered yet.
    bool initInFlight_ = false;
};

}  // namespace game
