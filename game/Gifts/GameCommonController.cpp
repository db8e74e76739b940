#include "game/Gifts/GameCommonController.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/UnlockManager.h"
#include "game/Gifts/UserLevelController.h"
#include "game/LiveFeatures/ActivityController.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

namespace {

constexpr int kFallbackRuleId = 100000;

std::string Localised(const std::optional<std::string>& key) {
    if (!key || key->empty()) return {};
    return LocaleManager::Text(*key);
}

// The text with {0} filled; a text the formatter cannot read is shown as it stands.
template <class... Args>
std::string Fill(const std::string& text, const Args&... args) {
    try {
        return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error& e) {
        engine::Debug::LogWarning("[GameCommonController] Unlock text \"" + text +
                                  "\" not formatted: " + e.what());
        return text;
    }
}

template <class... Args>
void FillTexts(UnlockDetail& detail, const UnlockModel& rule, const Args&... args) {
    detail.UnlockDesc = Fill(Localised(rule.UnlockDesc), args...);
    detail.UnlockSimpleDesc = Fill(Localised(rule.UnlockSimpleDesc), args...);
}

int VipLevelOfPlayer() {
    for (const UserAssetsServiceModel& service : UserAssetsManager::Instance().serviceData()) {
        if (service.serviceType == ServiceType::VIP) return service.serviceLevel;
    }
    return 0;
}

int VipExpireDays(int serviceLevel) {
    const auto& data = AppConfig::Data().GameCommonConfig.Data();
    if (data && data->serviceLevelConfig) {
        for (const ServiceLevelModel& level : *data->serviceLevelConfig) {
            if (level.ServiceType == ServiceType::VIP && level.ServiceLevel == serviceLevel)
                return level.ExpireDays;
        }
    }
    return 0;
}

int SumOfGiftLevels() {
    int sum = 0;
    for (const UserElementModel& gift : ElementController::GetUserElements()) sum += gift.Level;
    return sum;
}

}  // namespace

const UnlockModel* GameCommonController::GetUnlockConfig(int id) {
    return UnlockManager::Instance().GetUnlockConfig(id);
}

const std::vector<UnlockModel>& GameCommonController::GetAllUnlockConfigs() {
    return UnlockManager::Instance().LoadUnlockDatas();
}

const UnlockModel* GameCommonController::GetUnlockDetailByUserLevel(UnlockType unlockType, int value) {
    return UnlockManager::Instance().GetUnlockDetailByUserLevel(unlockType, value);
}

std::shared_ptr<UnlockDetail> GameCommonController::GetUnlockDetail(const UnlockModel& rule,
                                                                    engine::DateTime startTime) {
    return GetUnlockDetail(rule.Id, startTime, &rule);
}

std::shared_ptr<UnlockDetail> GameCommonController::GetUnlockDetail(int unlockId, engine::DateTime startTime,
                                                                    const UnlockModel* rule) {
    if (!rule) rule = GetUnlockConfig(unlockId);
    if (!rule) {
        engine::Debug::LogWarning(
            fmt::format("[GameCommonController] Unlock rule {0} is not configured", unlockId));
        return nullptr;
    }
    auto detail = std::make_shared<UnlockDetail>();
    detail->Id = unlockId;
    detail->UnlockType = rule->Type;
    const int value = rule->Value;

    switch (rule->Type) {
        case UnlockType::None:
            detail->IsUnlock = true;
            break;
        case UnlockType::Manual:
        case UnlockType::BizEventManual:
            FillTexts(*detail, *rule);
            break;
        case UnlockType::Coin:
        case UnlockType::Gem:
            detail->Value = value;
            FillTexts(*detail, *rule, value);
            detail->Sprite = LocalResController::GetRewardSprite(
                PrizeType::CURRENCY, rule->Type == UnlockType::Coin ? "COIN" : "GEM", value);
            break;
        case UnlockType::RoleShard:
            detail->Value = value;
            FillTexts(*detail, *rule, value);
            detail->Sprite = LocalResController::GetRewardSprite(PrizeType::ROLESHARDS, "", 0);
            break;
        case UnlockType::Activity: {
            const std::string id = rule->AssociatedCondition.value_or("");
            detail->AssociatedCondition = rule->AssociatedCondition;
            detail->IsUnlock = ActivityController::IsEventCompleted(id);
            std::shared_ptr<ActivitySO> activity = ActivityController::GetActivityConfigByID(id);
            if (activity) {
                FillTexts(*detail, *rule, activity->eventDetail.eventTitle);
            } else {
                FillTexts(*detail, *rule);
            }
            break;
        }
        case UnlockType::VIP:
            detail->Value = value;
            detail->CurrentValue = VipLevelOfPlayer();
            detail->IsUnlock = detail->CurrentValue >= value;
            FillTexts(*detail, *rule, VipExpireDays(value));
            detail->Sprite = LocalResController::GetRewardSprite(PrizeType::SERVICE, "VIP", value);
            break;
        case UnlockType::UserLevel:
            detail->Value = value;
            detail->CurrentValue = std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false));
            detail->IsUnlock = detail->CurrentValue >= value;
            FillTexts(*detail, *rule, value);
            break;
        case UnlockType::ElementLevel:
            detail->Value = value;
            detail->CurrentValue = SumOfGiftLevels();
            detail->IsUnlock = detail->CurrentValue >= value;
            FillTexts(*detail, *rule, value);
            break;
        case UnlockType::Openbox:
        case UnlockType::SignIn:
        case UnlockType::StayTuned:
            detail->Value = value;
            FillTexts(*detail, *rule);
            break;
        case UnlockType::USER_STATISTICS_DATA: {
            double sum = sources.SumUserActions
                             ? sources.SumUserActions(rule->Key.value_or(""),
                                                      rule->AssociatedCondition.value_or(""), startTime)
                             : 0.0;
            detail->Value = value;
            detail->CurrentValue = static_cast<int>(std::trunc(sum));
            detail->IsUnlock = sum >= value;
            FillTexts(*detail, *rule, value);
            break;
        }
        case UnlockType::CompleteStageTask:
            detail->Value = value;
            detail->UnlockDesc = Fill(Localised(rule->UnlockDesc));
            break;
        case UnlockType::BizEventComplete: {
            const std::string id = rule->AssociatedCondition.value_or("");
            detail->IsUnlock = BizEventController::IsEventCompleted(id);
            std::shared_ptr<BizEventSO> event = BizEventController::GetBizEventConfigByID(id);
            detail->UnlockDesc = event ? Fill(Localised(rule->UnlockDesc), event->eventTitle)
                                       : Fill(Localised(rule->UnlockDesc));
            detail->UnlockSimpleDesc = Fill(Localised(rule->UnlockSimpleDesc));
            break;
        }
        default:
            // Kinds the game does not evaluate show the fallback rule's texts and stay locked.
            if (const UnlockModel* fallback = GetUnlockConfig(kFallbackRuleId)) {
                FillTexts(*detail, *fallback);
            } else {
                engine::Debug::LogWarning(
                    "[GameCommonController] Fallback unlock rule 100000 is not configured");
            }
            break;
    }
    return detail;
}

}  // namespace game
