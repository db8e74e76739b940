/*
 * Turns a tap on a home feature into an opened screen, and tells a feature list which icon
 * template to place. A tap passes the gates in AddListener, then either finds its screen through
 * RoutedScreen or, for the business event, goes through TryOpenBizEvent, which makes checks of its
 * own and can also be called without a tap. GenerateFunction stands apart from that path: it only
 * looks up data and leaves the placing to its caller. The class keeps no state; catalogue,
 * tutorial, locks and pages are asked at each call.
 */
#include "game/Gifts/FunctionIconViewController.h"

#include "game/Config/AppConfig.h"
#include "game/Core/Utils.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/BizEventEnterView.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Roles/DialogueAddressableManager.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/meta/EnumNames.h"

#include <fmt/format.h>

#include <memory>

namespace game {

// A value without a case yields none, and AddListener then reports the tap to the tutorial but
// opens nothing, so a new feature with a screen needs its case here.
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
    // Side entrances (the mystery box's, the store's event entry) lead here as the icons do: a feature
    // the configuration does not offer, or one still locked for this player, opens nothing.
    if (!function) {
        engine::Debug::LogWarning(
            fmt::format("[FunctionIconViewController] {0} has no open entry; nothing opens",
                        engine::EnumName(functionEnum)));
        return;
    }
    if (OnboardingController::Enabled() && !OnboardingController::CanUse(function)) return;
    // Checked ahead of the lock, so a feature that is both announced and locked gets the
    // coming-soon toast.
    if (function->ComingSoon) {
        ToastsManager::ShowInfo(LocaleManager::Text("OnboardingComingSoon"));
        return;
    }
    // A null detail counts as unlocked; only a detail that says otherwise stops the tap.
    if (const std::shared_ptr<UnlockDetail> unlock =
            GameCommonController::GetUnlockDetail(function->UnlockId);
        unlock && !unlock->IsUnlock) {
        engine::Debug::Log(
            fmt::format("[FunctionIconViewController] {0} is still locked", engine::EnumName(functionEnum)));
        // A missing description and an empty one both fall back to the general "Locked" text.
        const std::string why = unlock->UnlockDesc.value_or("");
        ToastsManager::ShowInfo(why.empty() ? LocaleManager::Text("Locked") : why);
        return;
    }
    if (functionEnum == FunctionEnum::BizEventIcon) {
        // The tutorial hears of this tap only once a page is up; the other features below are
        // reported before their screen opens.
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
    if (!pages) return false;
    // The first look at the entry starts its period; a new version restarts it.
    const BizEventController::Where where = BizEventController::ToWhere(*config);
    // Destination 0 is the entry page and 1 the event page. With another value nothing opens, and
    // the toast is left out when the caller asked for no messages.
    if (where.destination != 0 && where.destination != 1) {
        if (showLoadingMessage) ToastsManager::ShowInfo("活动未开放");
        return false;
    }
    const LAYERS page = where.destination == 1 ? LAYERS::BizEventPanel : LAYERS::BizEventEnterPanel;
    // The page's data is checked before opening, because the callback below hands it to the view
    // without another look.
    if (where.destination == 1 && (!where.record || !where.bizEvent)) return false;
    if (where.destination == 0 && !where.entry) return false;
    // config and where are captured by value, so the callback does not depend on this function's
    // locals.
    pages->Open(page, true, false, {}, [config, where](engine::Transform* screen) {
        if (where.destination == 1) {
            if (auto* view = screen->gameObject()->GetComponent<BizEventView>())
                view->SetData(where.bizEvent, where.record);
        } else if (auto* view = screen->gameObject()->GetComponent<BizEventEnterView>()) {
            view->SetData(config, where.entry);
        }
    });
    // If the page is not active after Open, the attempt must not be marked as presented.
    if (!pages->IsLayerActive(page)) return false;
    (void)BizEventController::MarkEventEnterPresented(config->id);
    return true;
}

// There are three outcomes: no open entry gives an empty result, an entry without a usable
// template gives only its unlock detail, and otherwise all the fields are filled. isShow stays
// false in the first two.
FunctionIconViewController::GeneratedFunction FunctionIconViewController::GenerateFunction(
    const std::string& functionName, engine::Transform* /*parent*/, bool /*isShow*/) {
    const auto function = FunctionController::GetFunctionByName(functionName);
    if (!function) {
        engine::Debug::LogError("ItemRuleConfig: functionData.FUNCTION_PATH " + functionName +
                                " is not defined");
        return {};
    }
    GeneratedFunction made;
    made.detail = GameCommonController::GetUnlockDetail(function->UnlockId);
    const std::optional<LocalResModel> res =
        LocalResController::GetLocalResConfig(LocalResType::FunctionIcon, functionName);
    const std::string path = res ? res->Value : std::string();
    // The path has to name a registered template, so RegisterFunctionIconTemplates must already
    // have run for the paths it provides.
    if (path.empty() || !engine::Templates::Has(path)) {
        engine::Debug::LogError("ItemRuleConfig: functionData.FUNCTION_PATH " + path + " is null");
        return made;
    }
    made.prefabPath = path;
    made.isShow = function->IsShow;
    return made;
}

}  // namespace game
