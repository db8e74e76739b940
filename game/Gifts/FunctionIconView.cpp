#include "game/Gifts/FunctionIconView.h"

#include "game/Core/Utils.h"
#include "game/Economy/AssetTypes.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconViewController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingEntryView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Home.h"

#include "engine/async/Async.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/meta/EnumNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

bool UnderHome(const engine::Component* c) {
    return c->GetComponentInParent<Home>(true) != nullptr;
}

}  // namespace

std::string FunctionIconView::Key() const {
    return HongdianKeyController::GetFunctionIconKey(functionEnum);
}

void FunctionIconView::Awake() {
    // An entry the tutorial has not revealed yet stays out of sight from the start.
    if (!OnboardingController::Enabled() || !UnderHome(this)) return;
    OnboardingEntryView* entry = OnboardingEntryView::Bind(gameObject(), functionEnum);
    if (!entry->ShouldShow()) gameObject()->SetActive(false);
}

void FunctionIconView::Start() {
    if (bound_) return;
    if (engine::Button* b = button.get()) {
        b->onClick().AddListener(engine::Bind<&FunctionIconView::OpenFunction>(this));
        bound_ = true;
    }
}

void FunctionIconView::OnEnable() {
    if (!InitData()) return;
    RedDot::OnEnable();
    FunctionController::FunctionCheckIfRedDot(functionEnum);
    ReAddListener();
}

void FunctionIconView::OnDisable() {
    StopRepeating();
    RedDot::OnDisable();
}

void FunctionIconView::OnDestroy() {
    if (engine::Button* b = button.get(); b && bound_)
        b->onClick().RemoveListener(engine::Bind<&FunctionIconView::OpenFunction>(this));
    bound_ = false;
    StopRepeating();
    RedDot::OnDestroy();
}

void FunctionIconView::OpenFunction() {
    FunctionIconViewController::AddListener(functionEnum);
}

bool FunctionIconView::InitData() {
    StopRepeating();
    const auto function = FunctionController::GetFunctionByEnum(functionEnum);
    if (!function || !function->IsShow) {
        gameObject()->SetActive(false);
        return false;
    }
    if (OnboardingController::Enabled() && UnderHome(this)) {
        OnboardingEntryView* entry = OnboardingEntryView::Bind(gameObject(), functionEnum);
        if (!entry->ShouldShow()) {
            gameObject()->SetActive(false);
            return false;
        }
    }
    if (functionEnum == FunctionEnum::AdFreeIcon &&
        UserAssetsController::HasPrivilege(std::string(engine::EnumName(Privilege::NoMandatoryAds)))) {
        gameObject()->SetActive(false);
        return false;
    }

    const std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(function->UnlockId);
    if (UnlockView* lock = unlockView.get()) lock->SetData(detail, ShowUnlockInfo::All);
    const bool unlocked = !detail || detail->IsUnlock;
    if (engine::Button* b = button.get()) {
        b->SetInteractable(unlocked);
        engine::Graphic* graphic = b->targetGraphic();
        if (!graphic) graphic = b->gameObject()->GetComponent<engine::Image>();
        if (graphic) graphic->SetAlpha(unlocked ? 1.0f : kLockedAlpha);
    }

    // The business event's caption is its own countdown, set by that icon's event set-up.
    if (functionEnum == FunctionEnum::BizEventIcon) return true;
    if (engine::Text* caption = nameDesc.get()) caption->SetText(LocaleManager::Text(function->LangKey));
    if (functionEnum == FunctionEnum::DailyBoxIcon) {
        repeating_ = std::make_shared<engine::CancellationTokenSource>();
        CountdownLoop(repeating_->Token()).BindTo(this).Forget();
    }
    return true;
}

void FunctionIconView::RestTime() {
    engine::Text* caption = nameDesc.get();
    if (!caption) return;
    const engine::DateTime now = engine::DeviceClock::UtcNow();
    const engine::DateTime midnight = now.Date().AddDays(1);
    caption->SetText(Utils::GetTimeDifference2(now.ToString(Utils::format), midnight.ToString(Utils::format),
                                               Utils::format, true));
}

engine::Task<void> FunctionIconView::CountdownLoop(engine::CancellationToken token) {
    while (true) {
        try {
            co_await engine::Delay(kCountdownSeconds, engine::Clock::Game, token);
        } catch (const engine::OperationCanceledException&) {
            co_return;
        }
        try {
            RestTime();
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }
}

void FunctionIconView::StopRepeating() {
    if (!repeating_) return;
    repeating_->Cancel();
    repeating_.reset();
}

}  // namespace game
