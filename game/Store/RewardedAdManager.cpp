#include "game/Store/RewardedAdManager.h"

#include "game/Store/AdsRuleManager.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/LoadingView.h"
#include "game/UI/Pages.h"

#include "platform/ads/RewardedAdService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

namespace game {

namespace {

struct Request {
    RewardedAdManager::AdResultCallback callback;
    bool displayed = false;
    float timeScaleBefore = 1;
    bool answered = false;
};

std::shared_ptr<Request> active_;
std::function<void(RewardedAdManager::AdResultCallback)> showHook_;

LoadingView* Overlay() {
    engine::GameObject* screen = engine::GameObject::Find(std::string(LayerName(LAYERS::LoadingView)));
    return screen ? screen->GetComponent<LoadingView>() : nullptr;
}

void SetShowing(bool requested, bool displayed) {
    struct Access : RewardedAdManager {
        static void Set(RewardedAdManager* m, bool r, bool d) {
            static_cast<Access*>(m)->hasActiveShowRequest_ = r;
            static_cast<Access*>(m)->hasDisplayed_ = d;
        }
    };
    if (RewardedAdManager* m =
            requested || displayed ? RewardedAdManager::Instance() : RewardedAdManager::Existing())
        Access::Set(m, requested, displayed);
}

void Answer(const std::shared_ptr<Request>& request, AdStatus status, const std::string& message) {
    if (request->answered) return;
    request->answered = true;
    // An advert that was on screen has closed: imposed adverts keep their interval from now.
    if (request->displayed) AdsRuleManager::UpdateAdLastShowTime(AdType::Rewarded);
    if (active_ == request) {
        active_.reset();
        SetShowing(false, false);
    }
    engine::Time::SetTimeScale(request->timeScaleBefore);
    if (LoadingView* overlay = Overlay()) overlay->cancelPendingShow = nullptr;
    Pages* pages = Pages::Instance();
    if (pages && pages->IsLayerActive(LAYERS::LoadingView)) pages->Hide(LAYERS::LoadingView, true);
    engine::Debug::Log(
        fmt::format("[RewardedAdManager] Rewarded advert ended: {0} {1}", static_cast<int>(status), message));
    if (request->callback) request->callback(status, message, status == AdStatus::Completed ? 1.0 : 0.0);
}

}  // namespace

void RewardedAdManager::ShowRewardedAd(AdResultCallback callback, AdStage adStage,
                                       const std::string& currentCustomData) {
    if (showHook_) {
        showHook_(std::move(callback));
        return;
    }
    if (active_ || platform::RewardedAdService::IsShowing() || InterstitialAdManager::AnyShowing()) {
        engine::Debug::LogWarning("[RewardedAdManager] " + std::string(kBusyMessage));
        if (callback) callback(AdStatus::Skipped, kBusyMessage, 0);
        return;
    }
    auto request = std::make_shared<Request>();
    request->callback = std::move(callback);
    request->timeScaleBefore = engine::Time::timeScale();
    active_ = request;
    SetShowing(true, false);
    engine::Debug::Log(fmt::format("[RewardedAdManager] Rewarded advert requested at stage {0} ({1})",
                                   engine::json::EnumName(adStage), currentCustomData));
    engine::Time::SetTimeScale(0);
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::LoadingView);
    if (LoadingView* overlay = Overlay())
        overlay->cancelPendingShow = [] { return platform::RewardedAdService::Cancel(); };
    const bool started =
        platform::RewardedAdService::Show([request](bool earned, const std::string& message) {
            Answer(request, earned ? AdStatus::Completed : AdStatus::ShowFailed, message);
        });
    if (!started)
        Answer(request, AdStatus::NotReady, "the advert service is busy");
    else if (!request->answered) {
        request->displayed = true;
        SetShowing(true, true);
    }
}

bool RewardedAdManager::IsBusy() const {
    return hasActiveShowRequest_ || hasDisplayed_ || platform::RewardedAdService::IsShowing();
}

void RewardedAdManager::SetShowHookForTests(std::function<void(AdResultCallback)> hook) {
    showHook_ = std::move(hook);
}

void RewardedAdManager::ResetForTests() {
    showHook_ = nullptr;
    if (active_) {
        active_->answered = true;
        engine::Time::SetTimeScale(active_->timeScaleBefore);
    }
    active_.reset();
    SetShowing(false, false);
    platform::RewardedAdService::Reset();
}

}  // namespace game
