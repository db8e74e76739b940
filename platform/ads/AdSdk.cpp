/*
 * Keeps the desktop SDK's state in file-level variables: three clients made on first use, two
 * counters and the log switch. The client accessors go through Live, which makes or replaces a
 * client on demand. Start-up and consent answer through the scheduler on the next frame, so a
 * caller must not expect the answer before the call returns. Callback JSON is parsed here too,
 * with defaults for what can't be read.
 */
#include "platform/ads/AdSdk.h"

#include "platform/ads/AdSimulatorSettings.h"
#include "platform/ads/SimulatedAdClients.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Random.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <memory>

namespace platform {

namespace {

bool logDebug_ = false;
int initCalls_ = 0;
int rewardedShows_ = 0;
std::unique_ptr<EditorRewardedVideoClient> rewarded_;
std::unique_ptr<EditorInterstitialAdClient> interstitial_;
std::unique_ptr<EditorSplashAdClient> splash_;

// A client whose simulator died with its runtime (a new run in the same process) is made anew.
template <class Client>
Client& Live(std::unique_ptr<Client>& slot) {
    // Replacing a client destroys the old one together with its event subscriptions, so callers
    // should ask the accessor again rather than keep the reference.
    if (!slot || !slot->simulator()) {
        if (slot) slot->Dispose();
        slot = std::make_unique<Client>();
    }
    return *slot;
}

}  // namespace

AdCallbackInfo AdCallbackInfo::FromJson(const std::string& callbackJson) {
    AdCallbackInfo info;
    // Kept before parsing, so the raw text survives a failed parse.
    info.json = callbackJson;
    if (callbackJson.empty()) return info;
    try {
        const auto value = engine::json::ParseText(callbackJson);
        if (!value.is_object()) return info;
        auto number = [&](const char* key) -> double {
            auto it = value.find(key);
            // A missing key or another type gives 0; the string "0.5" isn't converted.
            return it != value.end() && it->is_number() ? it->get<double>() : 0.0;
        };
        auto text = [&](const char* key) -> std::string {
            auto it = value.find(key);
            return it != value.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        info.publisher_revenue = number("publisher_revenue");
        info.network_name = text("network_name");
        info.adunit_id = text("adunit_id");
        info.adunit_format = text("adunit_format");
        info.scenario_reward_name = text("scenario_reward_name");
        // The cast drops the fraction, so 2.7 becomes 2.
        info.scenario_reward_number = static_cast<int>(number("scenario_reward_number"));
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("[AdSdk] Callback information is unreadable: ") + e.what());
    }
    return info;
}

std::shared_ptr<AdCallbackInfo> AdEventArgs::callbackInfo() const {
    // Null tells "no information" apart from an info full of defaults, so callers have to check
    // for it.
    if (callbackJson.empty()) return nullptr;
    return std::make_shared<AdCallbackInfo>(AdCallbackInfo::FromJson(callbackJson));
}

void AdSdk::showGDPRConsentDialog(std::function<void()> onConsentDismiss) {
    engine::Debug::Log("[AdSdk] No consent dialog on the desktop; it is dismissed on the next frame");
    engine::Scheduler::Instance().AddNextFrame([done = std::move(onConsentDismiss)] {
        if (done) done();
    });
}

void AdSdk::setLogDebug(bool enabled) {
    logDebug_ = enabled;
}

bool AdSdk::logDebug() {
    return logDebug_;
}

void AdSdk::initSDK(const std::string& /*appId*/, const std::string& /*appKey*/, std::function<void()> onSuccess,
                    std::function<void(const std::string&)> onFail) {
    ++initCalls_;
    const float rate = AdSimulatorSettings::Current().sdkInitFailureRate;
    // Drawn at the call, so the outcome is fixed before the frame passes. At a rate of 0.25 a draw
    // of 0.1 fails and one of 0.6 succeeds; a rate of 0 draws nothing.
    const bool fails = rate > 0 && engine::Random::Value() < rate;
    engine::Scheduler::Instance().AddNextFrame([fails, ok = std::move(onSuccess), fail = std::move(onFail)] {
        if (fails) {
            if (fail) fail("simulated start-up failure");
        } else if (ok) {
            ok();
        }
    });
}

IRewardedVideoClient& AdSdk::RewardedVideo() {
    return Live(rewarded_);
}

IInterstitialClient& AdSdk::Interstitial() {
    return Live(interstitial_);
}

ISplashClient& AdSdk::Splash() {
    return Live(splash_);
}

int AdSdk::InitCalls() {
    return initCalls_;
}

int AdSdk::RewardedShowCount() {
    return rewardedShows_;
}

// Has to be called for each show; handing out the client through RewardedVideo() doesn't count.
void AdSdk::CountRewardedShow() {
    ++rewardedShows_;
}

void AdSdk::Reset() {
    // Dispose runs while the clients still exist; references handed out earlier are invalid after
    // the resets below.
    if (rewarded_) rewarded_->Dispose();
    if (interstitial_) interstitial_->Dispose();
    if (splash_) splash_->Dispose();
    rewarded_.reset();
    interstitial_.reset();
    splash_.reset();
    initCalls_ = 0;
    rewardedShows_ = 0;
    logDebug_ = false;
}

}  // namespace platform
