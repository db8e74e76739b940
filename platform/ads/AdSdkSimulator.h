// The desktop's stand-in for the advert network: it pretends to load adverts (a short wait, a chance of
// failure) and shows a pretend advert as an overlay panel with its kind, its placement, a countdown and
// buttons to skip, finish or close it. What happens is told through eight events, which the simulated
// advert clients turn into the SDK clients' events. Each simulated client owns one simulator.
//
// Desktop builds run it in development mode; a release build (ZEPHRIN_AD_SIMULATOR_RELEASE) makes its
// entry points inert, as on a device, where no simulator exists.
#pragma once

#include "platform/ads/AdSimulatorSettings.h"

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/text/TextGenerator.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class FontAsset;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace platform {

// Details of a simulated impression; empty or 0 when new.
struct SimulatorCallbackInfo {
    std::string scenario_reward_name;
    double scenario_reward_number = 0;
    double publisher_revenue = 0;
    std::string network_name;
};

struct SimulatorAdEventArgs {
    SimulatorAdEventArgs(std::string placement, std::string json, bool timedOut, bool deeplink)
        : placementId(std::move(placement)), callbackJson(std::move(json)), timeout(timedOut),
          isDeeplinkSuccess(deeplink), callbackInfo(std::make_shared<SimulatorCallbackInfo>()) {}
    std::string placementId;
    std::string callbackJson;
    bool timeout = false;
    bool isDeeplinkSuccess = false;
    // A new, empty record from the constructor; a sender with details replaces it (or drops it).
    std::shared_ptr<SimulatorCallbackInfo> callbackInfo;
};

struct SimulatorAdErrorEventArgs {
    SimulatorAdErrorEventArgs(std::string placement, std::string message, std::string code)
        : placementId(std::move(placement)), errorMessage(std::move(message)), errorCode(std::move(code)) {}
    std::string placementId;
    std::string errorMessage;
    std::string errorCode;
};

// Added to a panel: its countdown text.
class AdPanelData : public engine::Component {
  public:
    engine::Ref<engine::Text> countdownText;
};

class AdSdkSimulator : public engine::Component {
  public:
    enum class AdType : int { Rewarded = 0, Interstitial = 1, AppOpen = 2 };

    using Event = engine::Event<AdSdkSimulator*, const SimulatorAdEventArgs&>;
    using ErrorEvent = engine::Event<AdSdkSimulator*, const SimulatorAdErrorEventArgs&>;

    static constexpr const char* kLoadFailureMessage = "模拟加载失败";
    static constexpr const char* kShowFailureMessage = "模拟展示失败";

    AdSdkSimulator();

    // The fields, from AdSimulatorSettings::Current() when the component is made.
    float rewardAdDuration = 15;
    float interstitialDuration = 15;
    float appOpenDuration = 15;
    float loadDelay = 0.1f;
    bool autoReward = true;
    std::string rewardType = "Coin";
    double rewardAmount = 100;
    float loadFailureRate = 0;
    // Drawn once per show: below it the show fails with OnAdDisplayFailed.
    float showFailureRate = 0;

    Event OnAdLoaded;
    ErrorEvent OnAdLoadFailed;
    Event OnAdDisplayed;
    Event OnAdClicked;
    Event OnAdHidden;
    ErrorEvent OnAdDisplayFailed;
    Event OnAdReceivedReward;
    Event OnAdRevenuePaid;

    void SimulateRewardedAdLoad(const std::string& placementId);
    void SimulateInterstitialAdLoad(const std::string& placementId);
    void SimulateAppOpenAdLoad(const std::string& placementId);
    void SimulateRewardedAdShow(const std::string& placementId);
    void SimulateInterstitialAdShow(const std::string& placementId);
    void SimulateAppOpenAdShow(const std::string& placementId);
    void ShowSimulatedAd(AdType adType, const std::string& placementId, std::function<void(bool)> callback);

    void SimulateAdLoaded(const std::string& placementId);
    void SimulateAdLoadFailed(const std::string& placementId, const std::string& errorMessage);
    void SimulateAdDisplayed(const std::string& placementId);
    void SimulateAdClicked(const std::string& placementId);
    void SimulateAdHidden(const std::string& placementId);
    void SimulateAdDisplayFailed(const std::string& placementId, const std::string& errorMessage);
    void SimulateAdReceivedReward(const std::string& placementId, const std::string& rewardName,
                                  double rewardNumber);
    void SimulateAdRevenuePaid(const std::string& placementId, double revenue);

    // Development checks: a load that answers at once, either way; InitializeSimulator makes the font
    // choice ahead of the first panel.
    void TestImmediateLoadSuccess(const std::string& placementId);
    void TestImmediateLoadFailure(const std::string& placementId, const std::string& errorMessage);
    void InitializeSimulator();
    [[nodiscard]] bool GetRewardGivenStatus() const { return false; }

    // The panel's buttons and its countdown end the advert through here.
    void CloseAd(bool skipped);

    // What the panel on screen shows (tests, tools); none without a panel.
    [[nodiscard]] engine::GameObject* currentAdPanel() const;
    [[nodiscard]] AdType currentAdType() const { return currentAdType_; }
    [[nodiscard]] const std::string& currentPlacementId() const { return currentPlacementId_; }
    [[nodiscard]] bool isLoading() const { return isLoading_; }
    [[nodiscard]] float GetAdDuration(AdType adType) const;
    [[nodiscard]] static const char* AdTypeName(AdType adType);

    // Release mode: fixed by the build; tests run both.
    [[nodiscard]] static bool ReleaseMode() { return releaseMode_; }
    static void SetReleaseModeForTests(bool release) { releaseMode_ = release; }
    // The uniform draws in [0, 1] of loads and shows; empty: engine::Random.
    static void SetDrawForTests(std::function<float()> draw) { draw_ = std::move(draw); }
    // The one overlay canvas every panel is drawn in (made with the first panel, kept across scenes).
    [[nodiscard]] static engine::GameObject* SharedCanvas();

  protected:
    void OnDestroy() override;

  private:
    struct Countdown {
        bool stopped = false;
    };

    void CreateAdPanel(AdType adType, const std::string& placementId);
    void CreateAdContent(AdType adType, const std::string& placementId, engine::Transform* content);
    engine::Text* CreateText(engine::Transform* parent, const std::string& text, glm::vec2 position,
                             float fontSize, const engine::Color& colour, engine::TextAlignment alignment);
    void CreateButton(engine::Transform* parent, const std::string& text, glm::vec2 position,
                      std::function<void()> onClick);
    void DisplayAdCountdown(AdType adType, float duration);
    void UpdateCountdown(float timeRemaining);
    void SimulateRewardGranted(const std::string& placementId);
    void SimulateInterstitialAdCompleted(const std::string& placementId);
    void SimulateLoadTask(AdType adType, const std::string& placementId, std::function<void()> onSuccess);
    void SimulateShow(AdType adType, const std::string& placementId, std::function<void(bool)> onClose);
    void InitializeFontSystem();
    engine::FontAsset* LoadLocalFont();
    engine::FontAsset* GetDefaultFont();
    void ApplyFont(engine::Text* text, const char* warning);
    static float Draw();

    engine::Ref<engine::GameObject> currentAdPanel_;
    std::shared_ptr<Countdown> adCountdownHandle_;
    std::function<void(bool)> adCallback_;
    AdType currentAdType_ = AdType::Rewarded;
    std::string currentPlacementId_;
    bool isLoading_ = false;
    engine::FontAsset* defaultFont_ = nullptr;
    bool fontInitialized_ = false;

#ifdef ZEPHRIN_AD_SIMULATOR_RELEASE
    static inline bool releaseMode_ = true;
#else
    static inline bool releaseMode_ = false;
#endif
    static inline std::function<float()> draw_;
};

}  // namespace platform
