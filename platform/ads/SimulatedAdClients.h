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
#include <type_traits>
#include <vector>

namespace platform {

// What the three clients share whatever their kind: the simulator, the flags, the placement filter, the
// callback JSON.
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
    virtual ~SimulatedAdClientCore() { *alive_ = false; }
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

// The SDK's client interface of each advert kind.
template <AdSdkSimulator::AdType Kind>
using AdClientOf = std::conditional_t<
    Kind == AdSdkSimulator::AdType::Rewarded, IRewardedVideoClient,
    std::conditional_t<Kind == AdSdkSimulator::AdType::Interstitial, IInterstitialClient, ISplashClient>>;

// The simulated client of one advert kind: loads and shows forwarded to its simulator, readiness and
// status answered from the flags, the simulator's events turned into the kind's events and listener
// calls. The kind's own texts and differences are looked up by kind; the kind's own operation names
// stand on the classes below and call the operations here. Its members are made for the three kinds in
// SimulatedAdClients.cpp.
template <AdSdkSimulator::AdType Kind>
class SimulatedAdClient : public AdClientOf<Kind>, public SimulatedAdClientCore {
  public:
    using Listener = typename AdClientOf<Kind>::Listener;

    void Dispose();

    void setListener(Listener* listener) override;
    std::string getValidAdCaches(const std::string& placementId) override;
    void entryScenarioWithPlacementID(const std::string& placementId, const std::string& scenarioID) override;

  protected:
    SimulatedAdClient();

    // Starts a load after the kind's own log line of the call.
    void Load(const std::string& placementId, const std::string& callLine);
    bool Ready(const std::string& placementId);
    std::string Status(const std::string& placementId);
    void Show(const std::string& placementId, const std::string& mapJson);

  private:
    static constexpr bool kRewarded = Kind == AdSdkSimulator::AdType::Rewarded;
    static constexpr bool kInterstitial = Kind == AdSdkSimulator::AdType::Interstitial;

    void WireSimulatorEvents(AdSdkSimulator& s, bool on) override;
    void HandleSimulatorAdLoaded(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdLoadFailed(AdSdkSimulator* sender, const SimulatorAdErrorEventArgs& e);
    void HandleSimulatorAdDisplayed(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdClicked(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdHidden(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdDisplayFailed(AdSdkSimulator* sender, const SimulatorAdErrorEventArgs& e);
    // Rewarded video only.
    void HandleSimulatorAdReceivedReward(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void HandleSimulatorAdRevenuePaid(AdSdkSimulator* sender, const SimulatorAdEventArgs& e);
    void MarkLoaded(const std::string& placementId);
    // Logs the simulator's report of what happened (a failure's with its error) and answers whether its
    // placement is the current one.
    void LogReport(const char* what, const std::string& placementId, const std::string* error) const;
    bool Accepts(const char* what, const SimulatorAdEventArgs& e) const;
    bool Accepts(const char* what, const SimulatorAdErrorEventArgs& e) const;
    // Calls the listener's callback of this kind (the rewarded, interstitial or splash one given) when a
    // listener is set; a kind's callback may be none.
    template <class OnRewarded, class OnInterstitial, class OnSplash, class... Values>
    void Tell(OnRewarded rewarded, OnInterstitial interstitial, OnSplash splash, const Values&... values);
    // Raises the event of a display or click with the record's callback JSON, and tells the listener the
    // callback information read from it.
    template <class... Callbacks>
    void Impression(const char* eventName, AdEvent& event, const SimulatorAdEventArgs& e, bool revenueOnly,
                    Callbacks... callbacks);
    // Raises the event after logging its number of handlers.
    template <class Event, class Arguments>
    void RaiseCounted(const char* eventName, Event& event, Arguments arguments);

    Listener* externalListener_ = nullptr;
    // Rewarded video: whether the simulator paid the reward during the current show.
    bool rewardedThisShow_ = false;
};

// The SDK's auto-loading as the desktop answers it: nothing is loaded ahead, and status, caches and
// show are the client's own.
template <class Client>
class SimulatedAutoLoad : public Client {
  public:
    void addAutoLoadAdPlacementID(const std::vector<std::string>&) override {}
    void removeAutoLoadAdPlacementID(const std::string&) override {}
    void setAutoLocalExtra(const std::string&, const std::string&) override {}
    std::string checkAutoAdStatus(const std::string& placementId) override {
        return this->Status(placementId);
    }
    std::string getAutoValidAdCaches(const std::string& placementId) override {
        return this->getValidAdCaches(placementId);
    }
    void showAutoAd(const std::string& placementId, const std::string& mapJson) override {
        this->Show(placementId, mapJson);
    }
};

class EditorRewardedVideoClient final
    : public SimulatedAutoLoad<SimulatedAdClient<AdSdkSimulator::AdType::Rewarded>> {
  public:
    // The wait between the simulator's load report and readiness.
    static constexpr double kReadyDelaySeconds = 3.0;

    void loadVideoAd(const std::string& placementId, const std::string&) override {
        Load(placementId, "loadVideoAd: " + placementId);
    }
    bool hasAdReady(const std::string& placementId) override { return Ready(placementId); }
    std::string checkAdStatus(const std::string& placementId) override { return Status(placementId); }
    void showAd(const std::string& placementId, const std::string& mapJson) override {
        Show(placementId, mapJson);
    }
    bool autoLoadRewardedVideoReadyForPlacementID(const std::string& placementId) override {
        return Ready(placementId);
    }
    void entryAutoAdScenarioWithPlacementID(const std::string& placementId,
                                            const std::string& scenarioID) override {
        entryScenarioWithPlacementID(placementId, scenarioID);
    }
};

class EditorInterstitialAdClient final
    : public SimulatedAutoLoad<SimulatedAdClient<AdSdkSimulator::AdType::Interstitial>> {
  public:
    void loadInterstitialAd(const std::string& placementId, const std::string&) override {
        Load(placementId, "loadInterstitialAd: " + placementId);
    }
    bool hasInterstitialAdReady(const std::string& placementId) override { return Ready(placementId); }
    std::string checkInterstitialAdStatus(const std::string& placementId) override {
        return Status(placementId);
    }
    void showInterstitialAd(const std::string& placementId, const std::string& mapJson) override {
        Show(placementId, mapJson);
    }
    bool autoLoadInterstitialAdReadyForPlacementID(const std::string& placementId) override {
        return Ready(placementId);
    }
};

class EditorSplashAdClient final : public SimulatedAdClient<AdSdkSimulator::AdType::AppOpen> {
  public:
    // The time-out and the default advert source are the network's; the simulator has neither.
    void loadSplashAd(const std::string& placementId, const std::string& mapJson, int fetchAdTimeout,
                      const std::string& defaultAdSourceConfig) override;
    bool hasSplashAdReady(const std::string& placementId) override { return Ready(placementId); }
    std::string checkSplashAdStatus(const std::string& placementId) override { return Status(placementId); }
    void showSplashAd(const std::string& placementId, const std::string& mapJson) override {
        Show(placementId, mapJson);
    }
};

}  // namespace platform
