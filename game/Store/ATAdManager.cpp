/*
 * Brings the advert SDK up through a chain of timers and callbacks. Start schedules the consent
 * dialog; its dismissal and a fallback timer both lead to InitSDK, which lets through one attempt
 * at a time. The SDK answers through initSuccess, which starts the interstitial and rewarded
 * managers, or initFail, which schedules another InitSDK until the retries run out. Each attempt
 * and each answer is also published as an advert log record.
 */
#include "game/Store/ATAdManager.h"

#include "game/Config/AppSettings.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/QvbPublisher.h"
#include "game/Store/RewardedAdManager.h"

#include "platform/ads/AdSdk.h"

#include "engine/async/Scheduler.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/object/Ref.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

namespace {

// Runs a member function after a delay on the real-time clock. The timer holds a Ref, so a step
// that falls due after the owner is destroyed does nothing.
void Later(ATAdManager* owner, double seconds, void (ATAdManager::*step)()) {
    engine::Ref<ATAdManager> self(owner);
    engine::Scheduler::Instance().AddTimerCallback(engine::Clock::Realtime, seconds, [self, step] {
        if (ATAdManager* m = self.get()) (m->*step)();
    });
}

}  // namespace

ATAdManager* ATAdManager::CreateAtBoot() {
    if (auto* existing = engine::GameObject::FindObjectOfType<ATAdManager>()) return existing;
    engine::GameObject* go = engine::GameObject::Create("ATAdManager");
    return go->AddComponent<ATAdManager>();
}

void ATAdManager::Start() {
    engine::Object::DontDestroyOnLoad(gameObject());
    Later(this, 5.5, &ATAdManager::ShowGDPRConsentDialog);
}

void ATAdManager::ShowGDPRConsentDialog() {
    engine::Debug::Log("[AdManager] Developer showGDPRConsentDialog");
    engine::Ref<ATAdManager> self(this);
    platform::AdSdk::showGDPRConsentDialog([self] {
        if (ATAdManager* m = self.get()) m->onConsentDismiss();
    });
    // The fallback counts from the dialog request, so an unanswered dialog leads to a start 5.5 +
    // 10 = 15.5 s after Start. The timer is not cancelled on dismissal; the checks in InitSDK turn
    // it away if a start is in flight or has succeeded.
    Later(this, 10.0, &ATAdManager::InitSDKWithTimeout);
}

void ATAdManager::onConsentDismiss() {
    InitSDK();
}

void ATAdManager::InitSDKWithTimeout() {
    engine::Debug::Log("[AdManager] GDPR 对话框超时，自动初始化 SDK");
    InitSDK();
}

void ATAdManager::InitSDK() {
    if (isSdkInitialized_) {
        engine::Debug::LogWarning("[AdManager] SDK 已初始化，跳过重复初始化");
        return;
    }
    // The dismissal and the fallback both arrive here: one start is asked of the SDK at a time.
    if (initInFlight_) {
        engine::Debug::LogWarning("[AdManager] SDK 正在初始化，跳过重复初始化");
        return;
    }
    // Set before the SDK is called, because an answer given during the call clears it; setting it
    // afterwards would leave it stuck and block later attempts.
    initInFlight_ = true;
    engine::Debug::Log("[AdManager] Initializing AdSdk SDK...");
    engine::Debug::Log("APP_ID: " + AppSettings::APP_ID());
    engine::Debug::Log("InterID: " + AppSettings::InterstitialID());
    engine::Debug::Log("RewardID: " + AppSettings::RewardID());
    platform::AdSdk::setLogDebug(AppSettings::IsDev());
    engine::Ref<ATAdManager> self(this);
    platform::AdSdk::initSDK(
        AppSettings::APP_ID(), AppSettings::APP_KEY(),
        [self] {
            if (ATAdManager* m = self.get()) m->initSuccess();
        },
        [self](const std::string& message) {
            if (ATAdManager* m = self.get()) m->initFail(message);
        });
    RecordAdLog("call sdk init");
}

void ATAdManager::initSuccess() {
    initInFlight_ = false;
    engine::Debug::Log("[AdManager] SDK 初始化成功");
    // Reset before the log record below, so a success record carries retry_count 0 even when
    // retries were needed.
    sdkInitRetryCount_ = 0;
    isSdkInitialized_ = true;
    InterstitialAdManager::InitializeInterstitialAds();
    RewardedAdManager::InitializeRewardedAds();
    RecordAdLog("sdk init success");
}

void ATAdManager::initFail(const std::string& message) {
    initInFlight_ = false;
    engine::Debug::LogError("[AdManager] SDK 初始化失败：" + message);
    isSdkInitialized_ = false;
    if (sdkInitRetryCount_ < MAX_SDK_INIT_RETRY) {
        // The delay uses the count before it is raised: counts 0, 1 and 2 give 2, 4 and 8 s. A
        // fourth failure finds the count at 3 and schedules nothing more. The failure record below
        // therefore carries the raised count, 1 after the first failure.
        const double delay = std::pow(2.0, sdkInitRetryCount_ + 1);
        ++sdkInitRetryCount_;
        engine::Debug::Log(fmt::format("[AdManager] SDK 初始化失败，将在 {0} 秒后重试 ({1}/{2})...", delay,
                                       sdkInitRetryCount_, MAX_SDK_INIT_RETRY));
        Later(this, delay, &ATAdManager::InitSDK);
    } else {
        engine::Debug::LogError(
            fmt::format("[AdManager] SDK 初始化已达到最大重试次数 ({0})，请检查网络或广告配置", MAX_SDK_INIT_RETRY));
    }
    RecordAdLog(message);
}

void ATAdManager::RecordAdLog(const std::string& adLog) {
    engine::json::Json map = engine::json::Json::object();
    map["ad_type"] = "SDK_INIT";
    map["ad_log"] = adLog;
    map["retry_count"] = sdkInitRetryCount_;
    map["status"] = isSdkInitialized_;
    QvbPublisher::PublishEvent(QvbIds::AdLog, map);
}

}  // namespace game
