/*
 * Drives one feature icon on the home screen: whether it is visible, locked or badged, and what
 * its caption and picture show. Enabling runs InitData, which may hide the object and otherwise
 * sets the lock state and starts at most one repeating coroutine, a role picture cycle or a
 * countdown. The shared token source repeating_ stops that coroutine on disable, on destroy and
 * before each new setup.
 */
#include "game/Gifts/FunctionIconView.h"

#include "game/Core/Utils.h"
#include "game/Economy/AssetTypes.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconViewController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Core/EventManager.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/BizEventView.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingEntryView.h"
#include "game/Roles/DialogueAddressableManager.h"
#include "game/Roles/RolePictures.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/HomeRoot.h"

#include "engine/async/Async.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/meta/EnumNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

std::string FunctionIconView::Key() const {
    // The key depends on the feature alone, so two icons of one feature share a badge count.
    return HongdianKeyController::GetFunctionIconKey(functionEnum);
}

void FunctionIconView::Awake() {
    // An entry the tutorial has not revealed yet stays out of sight from the start.
    if (!OnboardingController::Enabled() || !HomeRoot::IsUnder(this)) return;
    OnboardingEntryView* entry = OnboardingEntryView::Bind(gameObject(), functionEnum);
    if (!entry->ShouldShow()) gameObject()->SetActive(false);
}

void FunctionIconView::Start() {
    if (bound_) return;
    if (engine::Button* b = button.get()) {
        b->onClick().AddListener(engine::Bind<&FunctionIconView::OpenFunction>(this));
        // Set only when a listener was really added; it prevents a second one here and tells
        // OnDestroy whether there is one to remove.
        bound_ = true;
    }
}

void FunctionIconView::OnEnable() {
    // Subscribed before InitData because that call may deactivate the object; the OnDisable that
    // follows then has the subscription to remove.
    if (functionEnum == FunctionEnum::BizEventIcon)
        EventManager::OnSelectGroup.Subscribe(engine::Bind<&FunctionIconView::SelectGroup>(this));
    // A hidden icon gets no badge or listener work.
    if (!InitData()) return;
    RedDot::OnEnable();
    FunctionController::FunctionCheckIfRedDot(functionEnum);
    ReAddListener();
}

void FunctionIconView::OnDisable() {
    EventManager::OnSelectGroup.Unsubscribe(engine::Bind<&FunctionIconView::SelectGroup>(this));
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
    // A loop from an earlier setup ends first, otherwise two loops would write the same caption or
    // picture.
    StopRepeating();
    const auto function = FunctionController::GetFunctionByEnum(functionEnum);
    // The lookup returns open features only, so a closed feature is hidden here as null; IsShow
    // can hide one that is open.
    if (!function || !function->IsShow) {
        gameObject()->SetActive(false);
        return false;
    }
    // Asked again on every enable, since the check in Awake ran once and the tutorial's progress
    // may have changed.
    if (OnboardingController::Enabled() && HomeRoot::IsUnder(this)) {
        OnboardingEntryView* entry = OnboardingEntryView::Bind(gameObject(), functionEnum);
        if (!entry->ShouldShow()) {
            gameObject()->SetActive(false);
            return false;
        }
    }
    // Once the player owns the privilege there is nothing left to offer, so the icon disappears.
    if (functionEnum == FunctionEnum::AdFreeIcon &&
        UserAssetsController::HasPrivilege(std::string(engine::EnumName(Privilege::NoMandatoryAds)))) {
        gameObject()->SetActive(false);
        return false;
    }

    const std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(function->UnlockId);
    if (UnlockView* lock = unlockView.get()) lock->SetData(detail, ShowUnlockInfo::All);
    // A feature without unlock detail counts as unlocked.
    const bool unlocked = !detail || detail->IsUnlock;
    if (engine::Button* b = button.get()) {
        b->SetInteractable(unlocked);
        // The button's own target graphic is dimmed, or the Image on its object if none is set.
        // The unlocked case writes 1 explicitly to undo an earlier dimming.
        engine::Graphic* graphic = b->targetGraphic();
        if (!graphic) graphic = b->gameObject()->GetComponent<engine::Image>();
        if (graphic) graphic->SetAlpha(unlocked ? 1.0f : kLockedAlpha);
    }

    // The business event's icon shows its roles once the event's content is ready.
    if (functionEnum == FunctionEnum::BizEventIcon) {
        if (engine::Text* caption = nameDesc.get()) caption->SetText(LocaleManager::Text(function->LangKey));
        repeating_ = std::make_shared<engine::CancellationTokenSource>();
        EventIconLoop(function->BizId, repeating_->Token()).BindTo(this).Forget();
        return true;
    }
    if (engine::Text* caption = nameDesc.get()) caption->SetText(LocaleManager::Text(function->LangKey));
    if (functionEnum == FunctionEnum::DailyBoxIcon) {
        repeating_ = std::make_shared<engine::CancellationTokenSource>();
        CountdownLoop(repeating_->Token()).BindTo(this).Forget();
    }
    return true;
}

engine::Task<void> FunctionIconView::EventIconLoop(std::string bizId, engine::CancellationToken token) {
    try {
        auto ready = engine::WaitUntil([] { return DialogueAddressableManager::IsLoaded(); }, token);
        co_await ready;
        auto config = BizEventController::GetBizEventEnterConfig(bizId);
        if (!config || config->roles.empty()) co_return;
        // The first look at the entry starts its period.
        const BizEventController::Where where = BizEventController::ToWhere(*config);
        // Stays 0 unless the chosen role is found: with roles A, B, C and C selected, shown
        // becomes 2.
        std::size_t shown = 0;
        if (where.destination == 1 && where.entry) {
            for (std::size_t i = 0; i < config->roles.size(); ++i)
                if (config->roles[i].id == where.entry->selectedRoleId) shown = i;
        }
        if (engine::Text* caption = nameDesc.get(); caption && where.entry) {
            if (auto* countdown = caption->gameObject()->GetComponent<CountdownView>())
                countdown->SetData(where.entry->startDate.AddDays(config->durationDays));
        }
        FunctionController::FunctionCheckIfRedDot(FunctionEnum::BizEventIcon);
        // Destination 1 keeps the selected role's picture and ends after one load; any other
        // destination cycles through the roles.
        bool cycle = where.destination != 1;
        // Set only now that the content is loaded; until then SelectGroup ignores its event.
        bizId_ = bizId;
        while (true) {
            LoadRolePicture(this, "FunctionIconView.EventIcon", config->roles[shown].RoleSprite, icon, {},
                            "FunctionIconView")
                .BindTo(this)
                .Forget();
            if (!cycle) co_return;
            auto wait = engine::Delay(kEventIconSeconds, engine::Clock::Game, token);
            co_await wait;
            // Wraps around: three roles show as 0, 1, 2, 0. The list is not empty, as checked
            // above, so the remainder is defined.
            shown = (shown + 1) % config->roles.size();
        }
    } catch (const engine::OperationCanceledException&) {
    }
}

void FunctionIconView::SelectGroup(std::string bizEventId) {
    if (functionEnum != FunctionEnum::BizEventIcon || bizId_.empty()) return;
    auto config = BizEventController::GetBizEventEnterConfig(bizId_);
    if (!config) return;
    // The first role with the announced event id is shown. If none matches, the cycle goes on
    // unchanged.
    for (const BizEventEnterRolesConfig& role : config->roles) {
        if (role.BizEventId != bizEventId) continue;
        StopRepeating();  // the cycling ends with the choice
        LoadRolePicture(this, "FunctionIconView.EventIcon", role.RoleSprite, icon, {}, "FunctionIconView")
            .BindTo(this)
            .Forget();
        return;
    }
}

void FunctionIconView::RestTime() {
    engine::Text* caption = nameDesc.get();
    if (!caption) return;
    const engine::DateTime now = engine::DeviceClock::UtcNow();
    // Next midnight in UTC, not local time: at 21:30 UTC the remaining time is 2 hours 30 minutes.
    // Both moments pass through the same text format, so they are compared at equal precision.
    const engine::DateTime midnight = now.Date().AddDays(1);
    caption->SetText(Utils::GetTimeDifference2(now.ToString(Utils::format), midnight.ToString(Utils::format),
                                               Utils::format, true));
}

engine::Task<void> FunctionIconView::CountdownLoop(engine::CancellationToken token) {
    // Waits before writing, so the caption keeps the feature's name until the first interval is
    // over.
    while (true) {
        try {
            co_await engine::Delay(kCountdownSeconds, engine::Clock::Game, token);
        } catch (const engine::OperationCanceledException&) {
            co_return;
        }
        // Separate from the wait above: cancellation ends the loop, while a failed caption update
        // is logged and the next tick tries again.
        try {
            RestTime();
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }
}

void FunctionIconView::StopRepeating() {
    // Does nothing when no loop is running, so callers need not check. The reset lets the next
    // setup create a source that is not yet cancelled.
    if (!repeating_) return;
    repeating_->Cancel();
    repeating_.reset();
}

}  // namespace game
