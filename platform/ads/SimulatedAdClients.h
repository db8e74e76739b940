// The desktop's advert clients: each owns an AdSdkSimulator, forwards loads and shows to it, answers
// readiness and status from two flags, and turns the simulator's events into the SDK client's events
// and listener calls. One client tracks one advert at a time, whatever placement a query names; events
// of another placement than the current one are dropped.
#pragma once

#include "platform/ads/AdClients.h"
#include "platform/ads/AdSdkSimulator.h"

#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace platform {

// What the three clients share: the simulator, the flags, the placement filter, the callback JSON.
class SimulatedAdClientCore {
  public:
    [[nodiscard]] bool isAdReady() const { return isAdReady_; }
    [[nodiscard]] bool isLoading() const { return isLoading_; }
    [[nodiscard]] const std::string& currentPlacementId() const { return currentPlacementId_; }
    // The client's own simulator; none after Dispose or when it could not be made.
    [[nodiscard]] AdSdkSimulator* simulator() const { return simulatorInstance_.get(); }

    // Callback JSON in the SDK's shape from a simulator record: "publisher_revenue" (0.01 without
    // details), then, unless revenueOnly, "scenario_reward_name" ("Coin" without a name) and
    // "scenario_reward_number" (100 without details).
    [[nodiscard]] static std::string BuildCallbackJson(const SimulatorAdEventArgs& e, bool revenueOnly);
    [[nodiscard]] static std::string StatusJson(bool loading, bool ready, const std::string& placementId);
    [[nodiscard]] static std::string CachesJson(bool ready, const std::string& placementId);

  protected:
    explicit SimulatedAdClientCore(std::string tag) : tag_(std::move(tag)) {}
    virtual ~SimulatedAdClientCore() = default;
    // Adds (on) or removes each of the client's handlers on the simulator's events.
    virtual void WireSimulatorEvents(AdSdkSimulator& s, bool on) = 0;
    void SubscribeToSimulatorEvents();
    void UnsubscribeFromSimulatorEvents();
    void Log(const std::string& line) const;
    // True when the record's placement is the current one; otherwise logs the drop.
    bool Matches(const SimulatorAdEventArgs& placement) const { return Matches(placement.placementId); }
    bool Matches(const std::string& placementId) const;
    void CreateSimulatorInstance(const std::string& objectName);
    void DestroySimulator();

    std::string tag_;
    std::string currentPlacementId_;
    bool isAdReady_ = false;
    bool isLoading_ = false;
    engine::Ref<AdSdkSimulator> simulatorInstance_;
    bool subscribed_ = false;
    // Cleared by Dispose: a wait that outlives the client's use does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class EditorRewardedVideoClient final : public IRewardedVideoClient, public SimulatedAdClientCore {
  public:
    // The wait between the simulator's load report and readiness.
    static constexpr double kReadyDelaySeconds = 3.0;

    EditorRewardedVideoClient();
    ~EditorRewardedVideoClient() override;
    void Dispose();

    void loadVideoAd(const std::string& placementId, const std::string& mapJson) override;
    void setListener(RewardedVideoListener* listener) override;
    bool hasAdReady(const std::string& placementId) override;
    std::string checkAdStatus(const std::string& placementId) override;
    void showAd(const std::string& placementId, const std::string& mapJson) override;
    std::string getValidAdCaches(const std::string& placementId) override;
    void entryScenarioWithPlacementID(const std::string& placementId, const std::string& scenarioID) override;
    std::string checkAutoAdStatus(const std::string& placementId) override { return checkAdStatus(placementId); }
    void addAutoLoadAdPlacementID(const std::vector<std::string>&) override {}
    void removeAutoLoadAdPlacementID(const std::string&) override {}
    bool autoLoadRewardedVideoReadyForPlacementID(const std::string& placementId) override {
        return hasAdReady(placementId);
    }
    std::string getAutoValidAdCaches(const std::string& placementId) override {
        return getValidAdCaches(placementId);
    }
    void setAutoLocalExtra(const std::string&, const std::string&) override {}
    void entryAutoAdScenarioWithPlacementID(const std::string& placementId, const std::string& scenarioID) override {
        entryScenarioWithPlacementID(placementId, scenarioID);
    }
    void showAutoAd(const std::string& placementId, const std::string& mapJson) override {
        showAd(placementId, mapJson);
    }

  private:
    void WireSimulatorEvents(AdSdkSimulator& s, bool on) override;
    void HandleSimulatorAdLoaded(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdLoadFailed(AdSdkSimulator* sender, const SimulatorAdErrorEventArgs& e);
    void HandleSimulatorAdDisplayed(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdClicked(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdHidden(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdDisplayFailed(AdSdkSimulator* sender, const SimulatorAdErrorEventArgs& e);
    void HandleSimulatorAdReceivedReward(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdRevenuePaid(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);

    RewardedVideoListener* externalListener_ = nullptr;
    bool rewardedThisShow_ = false;
};

class EditorInterstitialAdClient final : public IInterstitialClient, public SimulatedAdClientCore {
  public:
    EditorInterstitialAdClient();
    ~EditorInterstitialAdClient() override;
    void Dispose();

    void loadInterstitialAd(const std::string& placementId, const std::string& mapJson) override;
    void setListener(InterstitialListener* listener) override;
    bool hasInterstitialAdReady(const std::string& placementId) override;
    std::string checkInterstitialAdStatus(const std::string& placementId) override;
    void showInterstitialAd(const std::string& placementId, const std::string& mapJson) override;
    std::string getValidAdCaches(const std::string& placementId) override;
    void entryScenarioWithPlacementID(const std::string& placementId, const std::string& scenarioID) override;
    void addAutoLoadAdPlacementID(const std::vector<std::string>&) override {}
    void removeAutoLoadAdPlacementID(const std::string&) override {}
    bool autoLoadInterstitialAdReadyForPlacementID(const std::string& placementId) override {
        return hasInterstitialAdReady(placementId);
    }
    std::string getAutoValidAdCaches(const std::string& placementId) override {
        return getValidAdCaches(placementId);
    }
    std::string checkAutoAdStatus(const std::string& placementId) override {
        return checkInterstitialAdStatus(placementId);
    }
    void setAutoLocalExtra(const std::string&, const std::string&) override {}
    void showAutoAd(const std::string& placementId, const std::string& mapJson) override {
        showInterstitialAd(placementId, mapJson);
    }

  private:
    void WireSimulatorEvents(AdSdkSimulator& s, bool on) override;
    void HandleSimulatorAdLoaded(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdLoadFailed(AdSdkSimulator* sender, const SimulatorAdErrorEventArgs& e);
    void HandleSimulatorAdDisplayed(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdClicked(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdHidden(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdDisplayFailed(AdSdkSimulator* sender, const SimulatorAdErrorEventArgs& e);

    InterstitialListener* externalListener_ = nullptr;
};

class EditorSplashAdClient final : public ISplashClient, public SimulatedAdClientCore {
  public:
    EditorSplashAdClient();
    ~EditorSplashAdClient() override;
    void Dispose();

    void loadSplashAd(const std::string& placementId, const std::string& mapJson, int fetchAdTimeout,
                      const std::string& defaultAdSourceConfig) override;
    void setListener(SplashListener* listener) override;
    bool hasSplashAdReady(const std::string& placementId) override;
    std::string checkSplashAdStatus(const std::string& placementId) override;
    void showSplashAd(const std::string& placementId, const std::string& mapJson) override;
    std::string getValidAdCaches(const std::string& placementId) override;
    void entryScenarioWithPlacementID(const std::string& placementId, const std::string& scenarioID) override;

  private:
    void WireSimulatorEvents(AdSdkSimulator& s, bool on) override;
    void HandleSimulatorAdLoaded(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdLoadFailed(AdSdkSimulator* sender, const SimulatorAdErrorEventArgs& e);
    void HandleSimulatorAdDisplayed(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdClicked(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdHidden(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdDisplayFailed(AdSdkSimulator* sender, const SimulatorAdErrorEventArgs& e);

    SplashListener* externalListener_ = nullptr;
};

}  // namespace platform
