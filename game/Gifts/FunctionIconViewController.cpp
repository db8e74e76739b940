#include "game/Gifts/FunctionIconViewController.h"

#include "game/Config/AppConfig.h"
#include "game/Core/Utils.h"
#include "game/Gifts/FunctionController.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Roles/DialogueAddressableManager.h"
#include "game/UI/Pages.h"
#include "game/UI/ToastsManager.h"

#include <memory>

namespace game {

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
