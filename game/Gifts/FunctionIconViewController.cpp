#include "game/Gifts/FunctionIconViewController.h"

#include "game/Config/AppConfig.h"
#include "game/Core/Utils.h"
#include "game/Gifts/FunctionController.h"
#include "game/Locale/LocaleManager.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Roles/DialogueAddressableManager.h"
#include "game/UI/Pages.h"
#include "game/UI/ToastsManager.h"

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
    if (!function || function->ComingSoon || !DialogueAddressableManager::IsLoaded()) return false;
    auto config = BizEventController::GetBizEventEnterConfig(function->BizId);
    if (!config) return false;

    Pages* pages = Pages::Instance();
    if (!pages) {
        if (showLoadingMessage) ToastsManager::ShowInfo("活动未开放");
        return false;
    }
    auto entry = BizEventController::GetUserBizEventEnter(config->id);
    const bool roleChosen = entry && entry->version == config->version && !entry->selectedRoleId.empty();
    const LAYERS page = roleChosen ? LAYERS::BizEventPanel : LAYERS::BizEventEnterPanel;
    pages->Open(page);
    if (!pages->IsLayerActive(page)) return false;
    if (!entry || entry->version != config->version) {
        auto fresh = std::make_shared<UserBizEventEnterModel>();
        fresh->id = config->id;
        fresh->version = config->version;
        fresh->startDate = Utils::ServerDateTime();
        fresh->resourceReadyPopupShown = true;
        BizEventController::PutUserBizEventEnter(std::move(fresh));
    } else if (!entry->resourceReadyPopupShown) {
        entry->resourceReadyPopupShown = true;
        BizEventController::SaveUserBizEventEnters();
    }
    return true;
}

}  // namespace game
