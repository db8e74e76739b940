#include "game/Home/HomePopupQueue.h"

#include "game/Core/Utils.h"
#include "game/Gifts/FunctionEnum.h"
#include "game/LiveFeatures/SignInController.h"
#include "game/Onboarding/HomeOnboardingView.h"
#include "game/Onboarding/OnboardingChoiceDialog.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Home/Home.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/TabView.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Today as the sign-in counts days: the server clock's local date.
std::string LocalToday() {
    return Utils::ServerDateTime().ToLocalTime().ToString(Utils::format_ymd);
}

// Seven claims in the round now running: nothing is left to claim until the next round.
bool RoundFull() {
    return SignInController::IsSignInAllDay() &&
           SignInController::GetUserSignIn().SignInRound == Utils::GenerateSignInRoundId();
}

}  // namespace

HomePopupQueue* HomePopupQueue::Instance() {
    Home* home = Home::Instance();
    return home ? home->GetComponent<HomePopupQueue>() : nullptr;
}

const char* HomePopupQueue::PopupName(Popup popup) {
    switch (popup) {
        case Popup::Reveals:
            return "reveals";
        case Popup::SignIn:
            return "sign-in";
        case Popup::News:
            return "news";
        case Popup::Event:
            return "event";
    }
    return "?";
}

bool HomePopupQueue::SignInDue() {
    if (SignInController::IsSignInToday() || RoundFull()) return false;
    if (engine::Storage::Prefs().GetString(kSignInOpenedDayKey) == LocalToday()) return false;
    // With the entry guides on, the sign-in follows its icon's reveal; otherwise the home opens it as
    // it always did, whatever else the tutorial's switches say.
    if (OnboardingController::EntryGuidesEnabled())
        return OnboardingController::AutoOpenSignIn() &&
               OnboardingController::CanUse(FunctionEnum::SignInIcon) &&
               OnboardingController::WasRevealed(FunctionEnum::SignInIcon);
    return true;
}

std::optional<HomePopupQueue::Popup> HomePopupQueue::Due() const {
    const auto* view = gameObject()->GetComponent<HomeOnboardingView>();
    // The reveals' own waits between entries count only while an entry is being revealed or waits.
    if (view && (view->Current() || view->HasRevealsDue())) return Popup::Reveals;
    if (SignInDue()) return Popup::SignIn;
    const auto* home = gameObject()->GetComponent<Home>();
    if (home && home->IsAnnouncementPending()) return Popup::News;
    if (home && home->IsBizEventDue()) return Popup::Event;
    return std::nullopt;
}

bool HomePopupQueue::HomeInFront() const {
    const auto* view = gameObject()->GetComponent<HomeOnboardingView>();
    if (!isActiveAndEnabled() || !view || !view->IsHomeVisible()) return false;
    // Another tab is a page of its own: the popups wait until the player is back on the main one.
    for (const TabView* tab : gameObject()->GetComponentsInChildren<TabView>(true))
        if (tab->Name() == HomeTabName::MainPanel && !tab->gameObject()->activeInHierarchy()) return false;
    return !OnboardingController::HomeGuidesPending() && !OnboardingRunner::StrongActive() &&
           !OnboardingChoiceDialog::Active();
}

bool HomePopupQueue::MayOpen(Popup popup) const {
    if (!HomeInFront()) return false;
    const std::optional<Popup> due = Due();
    return due && *due == popup;
}

bool HomePopupQueue::TryOpenSignIn() {
    const auto* home = gameObject()->GetComponent<Home>();
    if (!home || !home->IsHomeChecked() || !MayOpen(Popup::SignIn)) return false;
    Pages* pages = Pages::Instance();
    if (!pages || pages->IsLayerActive(LAYERS::DAO)) return false;
    engine::Debug::Log("[HomePopupQueue] opening the day's sign-in");
    // Once a day: a player who closes it without claiming is not asked again after every level.
    engine::Storage::Prefs().SetString(kSignInOpenedDayKey, LocalToday());
    pages->Open(LAYERS::DAO);
    return pages->IsLayerActive(LAYERS::DAO);
}

void HomePopupQueue::OnEnable() {
    lastTurn_.reset();
    quietLogged_ = false;
}

void HomePopupQueue::Update() {
    if (!HomeInFront()) return;
    const std::optional<Popup> due = Due();
    if (due != lastTurn_) {
        lastTurn_ = due;
        if (due) engine::Debug::Log(std::string("[HomePopupQueue] next: ") + PopupName(*due));
    }
    if (!due) {
        if (!quietLogged_) engine::Debug::Log("[HomePopupQueue] nothing more to show");
        quietLogged_ = true;
        return;
    }
    quietLogged_ = false;
    if (*due == Popup::SignIn) {
        TryOpenSignIn();
    } else if (*due == Popup::Reveals) {
        // An entry that became usable while the home stayed in front (a level reached, a rule met) waits
        // for a refresh of the reveals: ask for one so the queue never stands still behind it.
        auto* view = gameObject()->GetComponent<HomeOnboardingView>();
        if (view && !view->IsRevealingEntries() && !view->IsRefreshRequested()) view->RequestRefresh();
    }
}

}  // namespace game
