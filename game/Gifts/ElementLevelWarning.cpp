/*
 * Runs the two-step warning popup. When the page is enabled, a coroutine shows the warning panel,
 * waits, then swaps in the options block and starts that block's own entrance animation. InitUI
 * binds the pack and calls the ReportOpened hook, which each concrete page answers with its own
 * onboarding report. The fail page also holds a gameplay pause under its own pointer, taken on
 * enable and released by the base class on disable.
 */
#include "game/Gifts/ElementLevelWarning.h"

#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/Level/Panels/ElementLevelPanelOptions.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace game {

void ElementLevelWarning::InitUI(const std::string& imgPackId) {
    packId_ = imgPackId;
    if (ImagePackGameStartGameBtnView* start = startGameBtn.get()) start->InitView(imgPackId, true);
    ReportOpened(imgPackId);
}

void ElementLevelWarning::OnEnable() {
    if (engine::GameObject* warning = warningPanel.get()) warning->SetActive(true);
    if (engine::GameObject* options = optionsPanel.get()) options->SetActive(false);
    // A quick disable and enable must not leave two runs swapping the panels, so the earlier run
    // is cancelled before a new source is made.
    if (animation_) animation_->Cancel();
    animation_ = std::make_shared<engine::CancellationTokenSource>();
    PageAnimation(animation_->Token()).BindTo(this).Forget();
}

void ElementLevelWarning::OnDisable() {
    if (animation_) {
        animation_->Cancel();
        animation_.reset();
    }
    GameplayPause::Release(this);
}

// Disabling the page during the first 1.2 s cancels the token, so the wait throws and the panels
// are not swapped; that exception is expected and swallowed.
engine::Task<void> ElementLevelWarning::PageAnimation(engine::CancellationToken token) {
    try {
        co_await engine::Delay(kOptionsDelaySeconds, engine::Clock::Game, token);
        if (engine::GameObject* warning = warningPanel.get()) warning->SetActive(false);
        engine::GameObject* options = optionsPanel.get();
        if (options) options->SetActive(true);
        if (auto* block = options ? options->GetComponent<ElementLevelPanelOptions>() : nullptr) {
            engine::Ref<ElementLevelPanelOptions> live = block;
            // The block reference is passed as a parameter, not captured: a coroutine copies its
            // parameters into its own frame, while captures would die with this temporary lambda
            // at the end of the statement.
            [](engine::Ref<ElementLevelPanelOptions> b) -> engine::Task<void> {
                try {
                    if (ElementLevelPanelOptions* o = b.get()) co_await o->PlayAnimation();
                } catch (...) {
                    engine::Debug::LogException(std::current_exception());
                }
            }(live)
                                                               .BindTo(block)
                                                               .Forget();
        }
        co_await engine::Delay(kSettleSeconds, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException&) {
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
}

void ElementLevelLowWarning::ReportOpened(const std::string& imgPackId) {
    OnboardingGrowth::Opened(imgPackId);
}

void ElementLevelNotEnoughFail::OnEnable() {
    GameplayPause::Set(this, OnboardingPause::Timers);
    ElementLevelWarning::OnEnable();
}

// True means only that the open was requested.
bool ElementLevelNotEnoughFail::OpenFor(const std::string& imgPackId) {
    Pages* pages = Pages::Instance();
    if (!pages) return false;
    pages->Open(LAYERS::ElementLevelNotEnoughFail, true, false, {}, [imgPackId](engine::Transform* screen) {
        if (auto* page = screen ? screen->GetComponentInChildren<ElementLevelNotEnoughFail>(true) : nullptr)
            page->InitUI(imgPackId);
    });
    return true;
}

void ElementLevelNotEnoughFail::ReportOpened(const std::string&) {
    OnboardingFailureGrowth::Opened(this);
}

}  // namespace game
