/*
 * Alternates two icons in one slot by scaling them, not by switching their objects on and off.
 * Outside the tutorial OnEnable resets the pair with Init and starts SwitchLoop, which calls
 * SwitchIcon after each wait; OnDisable cancels it. _iconShowIndex says whose turn it is, and
 * Shown and Other read it. repeating_ holds the loop's cancellation and also tells whether the
 * turns are on.
 */
#include "game/Gifts/FunctionIconsView.h"

#include "game/Economy/AssetTypes.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/FunctionIconView.h"
#include "game/Onboarding/OnboardingController.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/meta/EnumNames.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <string>

namespace game {

namespace {

bool HoldsNoMandatoryAds() {
    return UserAssetsController::HasPrivilege(std::string(engine::EnumName(Privilege::NoMandatoryAds)));
}

void SetScale(FunctionIconView* icon, float scale) {
    if (icon) icon->transform()->SetLocalScale(glm::vec3(scale));
}

// Only the object's own active flag counts here: an icon scaled down to zero is still in sight.
bool InSight(const FunctionIconView* icon) {
    return icon && icon->gameObject()->activeSelf();
}

}  // namespace

void FunctionIconsView::OnEnable() {
    if (OnboardingController::Enabled()) {
        SetScale(functionIconMiniPack.get(), 1.0f);
        SetScale(functionIconAdFree.get(), 1.0f);
        return;
    }
    Init();
    if (HoldsNoMandatoryAds()) return;
    repeating_ = std::make_shared<engine::CancellationTokenSource>();
    SwitchLoop(repeating_->Token()).BindTo(this).Forget();
}

void FunctionIconsView::OnDisable() {
    StopSwitching();
}

void FunctionIconsView::Init() {
    // Running tweens go first; otherwise one could overwrite the scales set below.
    KillTweens(functionIconMiniPack.get());
    KillTweens(functionIconAdFree.get());
    SetScale(functionIconMiniPack.get(), 1.0f);
    SetScale(functionIconAdFree.get(), 0.0f);
    _iconShowIndex = 0;
}

FunctionIconView* FunctionIconsView::Shown() const {
    return _iconShowIndex == 0 ? functionIconMiniPack.get() : functionIconAdFree.get();
}

FunctionIconView* FunctionIconsView::Other() const {
    return _iconShowIndex == 0 ? functionIconAdFree.get() : functionIconMiniPack.get();
}

void FunctionIconsView::SwitchIcon() {
    // Asked again at each turn, so a privilege gained while the loop runs takes effect at the next
    // switch.
    if (HoldsNoMandatoryAds()) {
        Init();
        StopSwitching();
        return;
    }
    FunctionIconView* shown = Shown();
    FunctionIconView* other = Other();
    // An icon its entry hid leaves no empty turn: the other one keeps the slot.
    if (!InSight(other)) {
        // A running tween is left to finish its growth; the scale is set directly only when
        // nothing is moving the icon.
        if (InSight(shown) && !IsTweening(shown)) SetScale(shown, 1.0f);
        return;
    }
    // The icon whose turn it is has been hidden, so there is nothing to shrink: the index flips at
    // once and the other icon grows directly.
    if (!InSight(shown)) {
        KillTweens(shown);
        SetScale(shown, 0.0f);
        _iconShowIndex = 1 - _iconShowIndex;
        KillTweens(other);
        engine::DOScale(other->transform(), 1.0f, kTurnSeconds).SetEase(engine::Ease::OutBack);
        return;
    }
    KillTweens(shown);
    // The tween may finish after this component is gone, so the callback holds a Ref and checks it
    // before use.
    engine::Ref<FunctionIconsView> self = this;
    engine::DOScale(shown->transform(), 0.0f, kTurnSeconds).SetEase(engine::Ease::InBack).OnComplete([self] {
        FunctionIconsView* view = self.get();
        if (!view) return;
        // The index flips between the two halves of the turn. Each half takes 1 second, so a turn
        // lasts about 2 seconds and ends well within the 5-second wait.
        view->_iconShowIndex = 1 - view->_iconShowIndex;
        if (FunctionIconView* next = view->Shown())
            engine::DOScale(next->transform(), 1.0f, kTurnSeconds).SetEase(engine::Ease::OutBack);
    });
}

void FunctionIconsView::StopSwitching() {
    if (repeating_) {
        repeating_->Cancel();
        repeating_.reset();
    }
}

bool FunctionIconsView::IsTweening(const FunctionIconView* icon) {
    return icon && engine::Tweens::IsTweening(icon->transform());
}

void FunctionIconsView::KillTweens(FunctionIconView* icon) {
    if (icon) engine::Tweens::Kill(icon->transform());
}

engine::Task<void> FunctionIconsView::SwitchLoop(engine::CancellationToken token) {
    double wait = kFirstSwitchSeconds;
    while (true) {
        try {
            auto delay = engine::Delay(wait, engine::Clock::Game, token);
            co_await delay;
        } catch (const engine::OperationCanceledException&) {
            co_return;
        }
        wait = kSwitchSeconds;
        try {
            SwitchIcon();
        } catch (...) {
            // A turn that throws is logged, and the loop carries on with the next one.
            engine::Debug::LogException(std::current_exception());
        }
        // SwitchIcon may have stopped the turns itself; the loop then ends without another wait.
        if (!repeating_) co_return;
    }
}

}  // namespace game
