// The attribution SDK's conversion-data listener on a persistent object of its own: starts the SDK
// (developer key from the build settings), forgets the status of an earlier launch and stores the
// conversion status, media source and campaign it is handed.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

class AFSDK : public engine::ComponentBase<AFSDK> {
  public:
    // The object name the SDK delivers its callbacks to.
    static constexpr const char* CallbackObjectName = "AFSDKCallbacks";
    static inline const std::string appID;
    static constexpr bool getConversionData = true;

    // The persistent object with the listener, made once at boot.
    static AFSDK* CreateAtBoot();
    // The attribution developer key (a secret of the build settings; never logged).
    [[nodiscard]] static const std::string& devKey();

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

    bool isDebug = false;

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
