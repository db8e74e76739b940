/*
 * Ties one delayed opening of the DAO layer to the button's active time: enabling starts a wait
 * with its own cancellation source, and disabling cancels that wait.
 */
#include "game/LiveFeatures/QiandaoBtn.h"

#include "game/LiveFeatures/SignInController.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/object/Exceptions.h"

namespace game {

void QiandaoBtn::OnEnable() {
    wait_ = std::make_shared<engine::CancellationTokenSource>();
    auto task = OpenLater(wait_->Token());
    task.BindTo(this).Forget();
}

void QiandaoBtn::OnDisable() {
    if (wait_) wait_->Cancel();
    wait_.reset();
}

engine::Task<void> QiandaoBtn::OpenLater(engine::CancellationToken token) {
    try {
        co_await engine::Delay(kOpenDelaySeconds, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    // Checked after the wait, not before it, because the tutorial, the button's state or today's
    // claim can change within that half second.
    if (OnboardingController::Enabled() || !isActiveAndEnabled() || SignInController::IsSignInToday())
        co_return;
    Pages* pages = Pages::Instance();
    if (!pages || pages->IsLayerActive(LAYERS::DAO)) co_return;
    pages->Open(LAYERS::DAO);
}

}  // namespace game
