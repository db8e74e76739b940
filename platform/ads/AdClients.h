// The advert-mediation SDK's advert clients as the game sees them: rewarded video, interstitial and
// splash (app-open). Each answers readiness and status, loads and shows by placement id, and reports
// through its events, which may be raised on any thread.
#pragma once

#include "platform/ads/AdSdkTypes.h"

#include "engine/events/Event.h"

#include <string>
#include <vector>

namespace platform {

using AdEvent = engine::Event<const void*, AdEventPtr>;
using AdErrorEvent = engine::Event<const void*, AdErrorPtr>;

// Callbacks of a rewarded video, each naming its placement. No callback has a default body, so an
// implementer must define them all. Failures carry a code and a message, a finished load just the
// placement id, and the rest an AdCallbackInfo.
struct RewardedVideoListener {
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoAdLoaded(const std::string& placementId) = 0;
    virtual void onRewardedVideoAdFailed(const std::string& placementId, const std::string& code,
                                         const std::string& message) = 0;
    virtual void onRewardedVideoAdPlayStart(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void onRewardedVideoAdPlayEnd(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void onRewardedVideoAdPlayFailed(const std::string& placementId, const std::string& code,
                                             const std::string& message) = 0;
    virtual void onRewardedVideoAdPlayClicked(const std::string& placementId, const AdCallbackInfo& info) = 0;
    // Separate from the end of play, so onRewardedVideoAdPlayEnd alone isn't the sign to pay out.
    virtual void onReward(const std::string& placementId, const AdCallbackInfo& info) = 0;
};

// Callbacks of an interstitial. There are none for its video; a video's start, end and failure are
// found in the client's events.
struct InterstitialListener {
    virtual ~InterstitialListener() = default;
    virtual void onInterstitialAdLoaded(const std::string& placementId) = 0;
    virtual void onInterstitialAdLoadFail(const std::string& placementId, const std::string& code,
                                          const std::string& message) = 0;
    virtual void onInterstitialAdShow(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void onInterstitialAdClose(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void onInterstitialAdClicked(const std::string& placementId, const AdCallbackInfo& info) = 0;
    // Carries no code or message, unlike a failed load; the client's onAdShowFailureEvent passes
    // an AdErrorPtr.
    virtual void onInterstitialAdFailedToShow(const std::string& placementId) = 0;
};

// Callbacks of a splash advert. A failed show has no callback here; the client's
// onAdShowFailureEvent is the place to listen for it.
struct SplashListener {
    virtual ~SplashListener() = default;
    // The flag comes with a loaded advert, so an implementer has to look at it before treating the
    // load as in time.
    virtual void onSplashAdLoaded(const std::string& placementId, bool timedOut) = 0;
    virtual void onSplashAdLoadFail(const std::string& placementId, const std::string& code,
                                    const std::string& message) = 0;
    virtual void onSplashAdShow(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void onSplashAdClick(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void onSplashAdDismiss(const std::string& placementId, const AdCallbackInfo& info) = 0;
};

// The events every advert kind shares: the advert sources tried behind one load.
struct AdSourceEvents {
    AdEvent onAdSourceAttemptEvent;
    AdEvent onAdSourceFilledEvent;
    AdErrorEvent onAdSourceLoadFailureEvent;
    // Bidding has a second set of the same three steps, subscribed to separately.
    AdEvent onAdSourceBiddingAttemptEvent;
    AdEvent onAdSourceBiddingFilledEvent;
    AdErrorEvent onAdSourceBiddingFailureEvent;
};

// The events of every advert kind's own load, click and video.
struct AdClientEvents : AdSourceEvents {
    // Concerns the load as a whole, while the inherited source events can tell of several attempts
    // behind it.
    AdEvent onAdLoadEvent;
    AdErrorEvent onAdLoadFailureEvent;
    AdEvent onAdVideoStartEvent;
    AdEvent onAdVideoEndEvent;
    AdErrorEvent onAdVideoFailureEvent;
    AdEvent onAdClickEvent;
};

// The events of an advert shown over the game (interstitial and splash).
struct AdScreenEvents : AdClientEvents {
    // Rewarded video doesn't inherit these: its client has the video start and its own
    // onAdVideoCloseEvent instead.
    AdEvent onAdShowEvent;
    AdErrorEvent onAdShowFailureEvent;
    AdEvent onAdCloseEvent;
    AdEvent onDeeplinkEvent;
    AdEvent onDownloadConfirmEvent;
};

// What a client of any kind answers: its events, its listener, its caches and scenario entries.
template <class Events, class ListenerType>
class IAdClient : public Events {
  public:
    using Listener = ListenerType;

    // A client must not be deleted through a pointer to its events, which have no virtual
    // destructor.
    virtual ~IAdClient() = default;

    // The raw pointer passes no ownership, so the listener must stay alive for as long as the
    // client may call it.
    virtual void setListener(Listener* listener) = 0;
    [[nodiscard]] virtual std::string getValidAdCaches(const std::string& placementId) = 0;
    virtual void entryScenarioWithPlacementID(const std::string& placementId,
                                              const std::string& scenarioID) = 0;
};

// The SDK's auto-loading of adverts ahead of their show (rewarded video and interstitial).
class IAutoLoadAdClient {
  public:
    virtual ~IAutoLoadAdClient() = default;

    virtual void addAutoLoadAdPlacementID(const std::vector<std::string>& placementIds) = 0;
    virtual void removeAutoLoadAdPlacementID(const std::string& placementId) = 0;
    [[nodiscard]] virtual std::string getAutoValidAdCaches(const std::string& placementId) = 0;
    [[nodiscard]] virtual std::string checkAutoAdStatus(const std::string& placementId) = 0;
    virtual void setAutoLocalExtra(const std::string& placementId, const std::string& mapJson) = 0;
    virtual void showAutoAd(const std::string& placementId, const std::string& mapJson) = 0;
};

// Joins the common client interface with auto-loading and adds reward and replay events. The two
// bases share no ancestor, so converting a client to either one is unambiguous.
class IRewardedVideoClient : public IAdClient<AdClientEvents, RewardedVideoListener>,
                             public IAutoLoadAdClient {
  public:
    // Its arguments are AdRewardEventArgs.
    AdEvent onAdVideoCloseEvent;
    // Raised apart from the close, and the interface fixes no order between the two, so a handler
    // shouldn't rely on one coming first.
    AdEvent onRewardEvent;
    // A replay has its own events, reward included, so a handler that should cover replays
    // subscribes to these as well.
    AdEvent onPlayAgainStart;
    AdEvent onPlayAgainEnd;
    AdErrorEvent onPlayAgainFailure;
    AdEvent onPlayAgainClick;
    AdEvent onPlayAgainReward;

    // Returns nothing: the outcome comes through the load events or the listener, so subscribe
    // before calling.
    virtual void loadVideoAd(const std::string& placementId, const std::string& mapJson) = 0;
    [[nodiscard]] virtual bool hasAdReady(const std::string& placementId) = 0;
    [[nodiscard]] virtual std::string checkAdStatus(const std::string& placementId) = 0;
    virtual void showAd(const std::string& placementId, const std::string& mapJson) = 0;
    [[nodiscard]] virtual bool autoLoadRewardedVideoReadyForPlacementID(const std::string& placementId) = 0;
    virtual void entryAutoAdScenarioWithPlacementID(const std::string& placementId,
                                                    const std::string& scenarioID) = 0;
};

// Takes its show and close events from AdScreenEvents, so unlike the rewarded client it declares
// no events of its own.
class IInterstitialClient : public IAdClient<AdScreenEvents, InterstitialListener>, public IAutoLoadAdClient {
  public:
    virtual void loadInterstitialAd(const std::string& placementId, const std::string& mapJson) = 0;
    [[nodiscard]] virtual bool hasInterstitialAdReady(const std::string& placementId) = 0;
    [[nodiscard]] virtual std::string checkInterstitialAdStatus(const std::string& placementId) = 0;
    virtual void showInterstitialAd(const std::string& placementId, const std::string& mapJson) = 0;
    [[nodiscard]] virtual bool autoLoadInterstitialAdReadyForPlacementID(const std::string& placementId) = 0;
};

// Has no auto-loading base, so the way to load a splash is loadSplashAd.
class ISplashClient : public IAdClient<AdScreenEvents, SplashListener> {
  public:
    AdEvent onAdLoadTimeoutEvent;

    // Unlike the other two kinds' loads, this one also takes a time limit and a default source
    // configuration.
    virtual void loadSplashAd(const std::string& placementId, const std::string& mapJson, int fetchAdTimeout,
                              const std::string& defaultAdSourceConfig) = 0;
    [[nodiscard]] virtual bool hasSplashAdReady(const std::string& placementId) = 0;
    [[nodiscard]] virtual std::string checkSplashAdStatus(const std::string& placementId) = 0;
    virtual void showSplashAd(const std::string& placementId, const std::string& mapJson) = 0;
};

}  // namespace platform
