#include "game/Gifts/FunctionIconViewController.h"

#include "game/Config/AppConfig.h"
#include "game/Core/Utils.h"
#include "game/Gifts/FunctionController.h"
#include "game/Locale/LocaleManager.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/BizEventEnterView.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Roles/DialogueAddressableManager.h"
#include "game/UI/Pages.h"
#include "game/UI/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <memory>

namespace game {

std::optional<LAYERS> FunctionIconViewController::RoutedScreen(FunctionEnum functionEnum) {
    switch (functionEnum) {
        case FunctionEnum::SignInIcon:
            return LAYERS::DAO;
        case FunctionEnum::WelcomePackIcon:
        case FunctionEnum::AdFreeIcon:
            return LAYERS::BUY_PACKAGE;
        case FunctionEnum::ChallengeIcon:
            return LAYERS::CHALLENGESTART;
        case FunctionEnum::BoostIcon:
            return LAYERS::ITMEMPACK;
        case FunctionEnum::ImagePackIcon:
            return LAYERS::IMGPACKS;
        case FunctionEnum::GALLERY:
            return LAYERS::GALLERY;
        case FunctionEnum::VipIcon:
            return LAYERS::VIP;
        case FunctionEnum::PiggyBankIcon:
            return LAYERS::PIGGYBANK;
        case FunctionEnum::DailyBoxIcon:
            return LAYERS::FreeChestPanel;
        case FunctionEnum::TaskIcon:
            return LAYERS::TaskPanel;
        case FunctionEnum::MysteryGiftIcon:
            return LAYERS::BoxesShowPage;
        case FunctionEnum::AchievementIcon:
            return LAYERS::AchievementPanel;
        case FunctionEnum::PhotoIcon:
            return LAYERS::RoleResStorePanel;
        default:
            return std::nullopt;
    }
}

void FunctionIconViewController::AddListener(FunctionEnum functionEnum, const std::function<void()>&) {
    auto function = FunctionController::GetFunctionByEnum(functionEnum);
    if (OnboardingController::Enabled() && !OnboardingController::CanUse(function)) return;
    if (function && function->ComingSoon) {
        ToastsManager::ShowInfo(LocaleManager::Text("OnboardingComingSoon"));
        return;
    }
    if (functionEnum == FunctionEnum::BizEventIcon) {
        if (TryOpenBizEvent(true)) OnboardingController::NotifyEntryClicked(FunctionEnum::BizEventIcon);
        return;
    }
    OnboardingController::NotifyEntryClicked(functionEnum);
    const std::optional<LAYERS> screen = RoutedScreen(functionEnum);
    if (!screen) return;
    if (Pages* pages = Pages::Instance()) pages->Open(*screen, true, false, {}, {});
}

bool FunctionIconViewController::TryOpenBizEvent(bool showLoadingMessage) {
    if (!AppConfig::IsReady() || !OnboardingController::CanUse(FunctionEnum::BizEventIcon)) return false;
    auto function = FunctionController::GetFunctionByEnum(FunctionEnum::BizEventIcon);
    if (!function || function->ComingSoon) return false;
    if (!DialogueAddressableManager::Instance()->EnsureActivityReady(showLoadingMessage)) return false;
    BizEventController::CalculateTargetReward();
    auto config = BizEventController::GetBizEventEnterConfig(function->BizId);
    if (!config) return false;

    Pages* pages = Pages::Instance();
    if (!pages) {
        if (showLoadingMessage) ToastsManager::ShowInfo("活动未开放");
        return false;
    }
    // The entry period starts with the player's first look at the entry; a new version restarts it.
    auto entry = BizEventController::GetUserBizEventEnter(config->id);
    if (!entry || entry->version != config->version) {
        auto fresh = std::make_shared<UserBizEventEnterModel>();
        fresh->id = config->id;
        fresh->version = config->version;
        fresh->startDate = Utils::ServerDateTime();
        if (entry) fresh->selectedRoleId = entry->selectedRoleId;  // the chosen role stays
        BizEventController::PutUserBizEventEnter(fresh);
        entry = fresh;
    }
    std::shared_ptr<BizEventSO> chosen;
    if (!entry->selectedRoleId.empty()) {
        for (const BizEventEnterRolesConfig& role : config->roles)
            if (role.id == entry->selectedRoleId)
                chosen = BizEventController::GetBizEventConfigByID(role.BizEventId);
        if (!chosen) return false;
    }
    const LAYERS page = chosen ? LAYERS::BizEventPanel : LAYERS::BizEventEnterPanel;
    pages->Open(page, true, false, {}, [config, entry, chosen](engine::Transform* screen) {
        if (chosen) {
            if (auto* view = screen->gameObject()->GetComponent<BizEventView>()) view->SetData(chosen);
        } else if (auto* view = screen->gameObject()->GetComponent<BizEventEnterView>()) {
            view->SetData(config, entry);
        }
    });
    if (!pages->IsLayerActive(page)) return false;
    if (!entry->resourceReadyPopupShown) {
        entry->resourceReadyPopupShown = true;
        BizEventController::SaveUserBizEventEnters();
    }
    return true;
}

}  // namespace game
