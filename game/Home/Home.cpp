/*
 * Runs the home's timed work as three coroutines started on each enable and cancelled on disable.
 * They coordinate through member flags: the home check sets `homeChecked_`, which both the event
 * poll and the queue's sign-in wait for, and a pending announcement holds the event back.
 * `HomePopupQueue` reads these flags through the public getters to decide whose turn it is, and
 * the coroutines ask it before opening anything. Home and queue therefore call into each other, so
 * a flag changed here also changes the queue's order.
 */
#include "game/Home/Home.h"

#include "game/Audio/BgmManager.h"
#include "game/Config/AppConfig.h"
#include "game/Core/EventManager.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconViewController.h"
#include "game/Level/Director/LevelPayDue.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/GameAnnouncementController.h"
#include "game/Onboarding/HomeOnboardingView.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Roles/DialogueAddressableManager.h"
#include "game/Store/QvbPublisher.h"
#include "game/Home/HomePopupQueue.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/object/Exceptions.h"

#include <exception>

namespace game {

Home* Home::Instance() {
    // A failed search is stored as null too, so the next call searches again.
    if (Home* live = _instance.get()) return live;
    Home* found = engine::GameObject::FindObjectOfType<Home>();
    _instance = found;
    return found;
}

void Home::Awake() {
    // The timed checks look both components up on this object. Without the view neither the
    // announcement nor the event would ever open.
    if (!gameObject()->GetComponent<HomeOnboardingView>()) gameObject()->AddComponent<HomeOnboardingView>();
    if (!gameObject()->GetComponent<HomePopupQueue>()) gameObject()->AddComponent<HomePopupQueue>();
}

void Home::Start() {
    BgmManager* bgm = BgmManager::Instance();
    if (!bgm->HomeSceneBgmClips.empty()) bgm->ChangeBgm(bgm->HomeSceneBgmClips.front());
}

void Home::OnEnable() {
    EventManager::CheckUserAssetsServiceExpireEvent();
    _showCancellation = std::make_shared<engine::CancellationTokenSource>();
    engine::CancellationToken token = _showCancellation->Token();
    // Set before the first delay so that the queue already counts the news as due and keeps the
    // event behind it.
    _announcementPending = GameAnnouncementController::HasUnviewedAnnouncement();
    homeChecked_ = false;
    HomeCheckLater(token).BindTo(this).Forget();
    pollCancellation_ = std::make_shared<engine::CancellationTokenSource>();
    engine::CancellationToken pollToken = pollCancellation_->Token();
    // `IsBizEventDue` needs this flag. Were it false, the queue would never name the event as due
    // and the poll could not get past `MayOpen`.
    pollRunning_ = true;
    BizEventPoll(pollToken).BindTo(this).Forget();
    if (_announcementPending) AnnouncementLater(token).BindTo(this).Forget();
}

void Home::OnDisable() {
    if (_showCancellation) {
        _showCancellation->Cancel();
        _showCancellation.reset();
    }
    _announcementPending = false;
    if (pollCancellation_) {
        pollCancellation_->Cancel();
        pollCancellation_.reset();
    }
    pollRunning_ = false;
}

engine::Task<void> Home::HomeCheckLater(engine::CancellationToken token) {
    try {
        co_await engine::Delay(kHomeCheckDelay, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException&) {
        // Leaving here keeps `homeChecked_` false, so a showing shorter than the delay does none
        // of the check's work.
        co_return;
    }
    try {
        RunHomeCheck();
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
}

void Home::RunHomeCheck() {
    // Set first for two reasons: `TryOpenSignIn` below refuses while it is false, and an exception
    // in a later step must not keep the event poll waiting for the whole showing.
    homeChecked_ = true;
    // A won level whose run stopped before its pay is paid now, with the rewards popup.
    LevelPayDue::PayLeftOver();
    BizEventController::CalculateTargetReward();
    QvbPublisher::SetupGlobalData();
    // The day's sign-in opens from the popup queue, in its turn: after the reveals, never over a page.
    if (auto* queue = gameObject()->GetComponent<HomePopupQueue>()) queue->TryOpenSignIn();
    EventManager::IntegrateUserActionsDataEvent();
}

// Tries after 1 second, then at 2, 3 and so on until the popup's turn comes, the home is disabled
// or a try throws.
engine::Task<void> Home::AnnouncementLater(engine::CancellationToken token) {
    while (true) {
        try {
            co_await engine::Delay(kAnnouncementDelay, engine::Clock::Game, token);
        } catch (const engine::OperationCanceledException&) {
            co_return;
        }
        try {
            if (TryOpenAnnouncement()) co_return;
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
            co_return;
        }
    }
}

bool Home::TryOpenAnnouncement() {
    auto* view = gameObject()->GetComponent<HomeOnboardingView>();
    auto* queue = gameObject()->GetComponent<HomePopupQueue>();
    if (OnboardingController::HomeGuidesPending() || OnboardingRunner::StrongActive() || !view ||
        !view->IsHomeVisible() || (queue && !queue->MayOpen(HomePopupQueue::Popup::News)))
        return false;
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::ANNouncementPopupPanel);
    // Cleared only now, because `MayOpen` above grants the news its turn only while it is pending.
    // From here the queue can move on to the event.
    _announcementPending = false;
    return true;
}

engine::Task<void> Home::BizEventPoll(engine::CancellationToken token) {
    while (true) {
        try {
            co_await engine::Delay(kBizEventPollStep, engine::Clock::Realtime, token);
        } catch (const engine::OperationCanceledException&) {
            // Returns without touching `pollRunning_`: the home may have been enabled again by
            // now, and the flag would belong to the new poll.
            co_return;
        }
        if (!isActiveAndEnabled()) break;
        bool done = false;
        try {
            done = PollBizEventStep();
        } catch (...) {
            // `done` stays false, so a step that throws is tried again half a second later.
            engine::Debug::LogException(std::current_exception());
        }
        if (done) break;
    }
    pollRunning_ = false;
}

bool Home::PollBizEventStep() {
    // The configuration is read once per boot: without an open, shown business-event entry in it
    // there is nothing to wait for in this activation.
    if (AppConfig::IsReady()) {
        auto entry = FunctionController::GetFunctionByEnum(FunctionEnum::BizEventIcon);
        if (!entry || !entry->IsShow) {
            engine::Debug::Log("[Home] No business-event entry in the configuration; the poll stops");
            return true;
        }
    }
    auto* view = gameObject()->GetComponent<HomeOnboardingView>();
    auto* queue = gameObject()->GetComponent<HomePopupQueue>();
    // The event waits for its turn in the home's popups (after the sign-in and the news).
    if (!homeChecked_ || !AppConfig::IsReady() || _announcementPending ||
        !DialogueAddressableManager::IsLoaded() || !view || !view->IsHomeVisible() ||
        view->IsRevealingEntries() || OnboardingController::HomeGuidesPending() ||
        OnboardingRunner::StrongActive() || (queue && !queue->MayOpen(HomePopupQueue::Popup::Event)))
        return false;
    switch (CheckBizEventOpening()) {
        case BizEventOpening::NotYet:
            return false;
        case BizEventOpening::Never:
            return true;
        case BizEventOpening::Due:
            break;
    }
    // False keeps the poll alive for another try at the next step; true ends it.
    return FunctionIconViewController::TryOpenBizEvent(false);
}

// Must not ask the popup queue: `MayOpen` reaches this method through `IsBizEventDue`, so the
// calls would never end.
Home::BizEventOpening Home::CheckBizEventOpening() const {
    if (!OnboardingController::CanUse(FunctionEnum::BizEventIcon)) return BizEventOpening::NotYet;
    if (OnboardingController::Enabled() && !OnboardingController::WasRevealed(FunctionEnum::BizEventIcon))
        return BizEventOpening::NotYet;
    auto function = FunctionController::GetFunctionByEnum(FunctionEnum::BizEventIcon);
    if (!function) return BizEventOpening::NotYet;
    if (function->ComingSoon) return BizEventOpening::Never;
    auto config = BizEventController::GetBizEventEnterConfig(function->BizId);
    if (!config) return BizEventOpening::NotYet;
    auto entry = BizEventController::GetUserBizEventEnter(config->id);
    // The popup counts as shown per version: with version 2 stored as shown, a configuration still
    // at 2 gives Never, while one raised to 3 gives Due again.
    if (entry && entry->version == config->version && entry->resourceReadyPopupShown)
        return BizEventOpening::Never;
    return BizEventOpening::Due;
}

bool Home::IsBizEventDue() const {
    return pollRunning_ && AppConfig::IsReady() && CheckBizEventOpening() == BizEventOpening::Due;
}

}  // namespace game
