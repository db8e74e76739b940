/*
 * Gives the game one entry point to the common configuration and works out the answers that need
 * more than one source. Lookups by id or kind go to the section managers, while the gift-to-coin,
 * photo discount and substitute reward sections are fetched through AppConfig at each call. The
 * methods ending in Values never answer null: they fall back to the record's defaults and warn
 * once through g_defaultsWarned. GetUnlockDetail joins a rule with the player's present state into
 * a new UnlockDetail, using the helpers at the top to localise and fill its texts.
 */
#include "game/Gifts/GameCommonController.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsServiceUtils.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/GameInitManager.h"
#include "game/Gifts/GiftManager.h"
#include "game/Gifts/ItemRuleManager.h"
#include "game/Gifts/ServiceRuleManager.h"
#include "game/Gifts/UnlockManager.h"
#include "game/Gifts/UpgradeManager.h"
#include "game/Gifts/UserLevelController.h"
#include "game/LiveFeatures/ActivityController.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/UserActionsController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game {

namespace {

// The rule whose texts GetUnlockDetail borrows for kinds its switch does not list. The warning
// there spells the number out, so the two have to change together.
constexpr int kFallbackRuleId = 100000;

// A key that is absent and a key that is empty both give an empty text, without asking
// LocaleManager.
std::string Localised(const std::optional<std::string>& key) {
    if (!key || key->empty()) return {};
    return LocaleManager::Text(*key);
}

// The text with {0} filled; a text the formatter cannot read is shown as it stands.
template <class... Args>
std::string Fill(const std::string& text, const Args&... args) {
    // The text is known only at run time, so fmt::runtime turns off the compile-time check and a
    // bad text throws here instead. "Level {0}" with 5 gives "Level 5"; "Level {1}" with the same
    // single argument throws and comes back unchanged. Arguments the text does not use are no
    // error.
    try {
        return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error& e) {
        engine::Debug::LogWarning("[GameCommonController] Unlock text \"" + text +
                                  "\" not formatted: " + e.what());
        return text;
    }
}

// Both texts get the same arguments in the same order, so {0} means the same thing in each. With
// no arguments, a text that still holds {0} fails in Fill and is shown with the placeholder in it.
template <class... Args>
void FillTexts(UnlockDetail& detail, const UnlockModel& rule, const Args&... args) {
    detail.UnlockDesc = Fill(Localised(rule.UnlockDesc), args...);
    detail.UnlockSimpleDesc = Fill(Localised(rule.UnlockSimpleDesc), args...);
}

int VipLevelOfPlayer() {
    return UserAssetsServiceUtils::GetVipLevel(
        UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP));
}

// A level that is not configured counts as 0 days, and that 0 is then what the VIP unlock text
// shows.
int VipExpireDays(int serviceLevel) {
    const ServiceLevelModel* level =
        GameCommonController::GetServiceLevelDetail(ServiceType::VIP, serviceLevel);
    return level ? level->ExpireDays : 0;
}

// Warnings already given for sections read on their defaults: one per section and process.
struct DefaultsWarned {
    bool gameInit = false;
    bool giftTurnToCoin = false;
    bool photoStoreDiscount = false;
};
// Each Values method hands its own flag to ValuesOrDefaults by reference, so a warning about one
// section does not silence the others. ResetForTests clears all of them.
DefaultsWarned g_defaultsWarned;

// The result is a copy, so callers hold no pointer into the configuration. T{} takes the member
// initialisers: without its section, GameInitModel answers 5 for HpValueForNewUser and 20 for
// CoinForNewUser. The choice is made again at each call, so configured values take over as soon as
// the section is there. Only the warning is remembered.
template <class T>
T ValuesOrDefaults(const T* configured, bool& warned, const char* section) {
    if (configured) return *configured;
    if (!warned) {
        warned = true;
        engine::Debug::LogWarning(fmt::format(
            "[GameCommonController] The common configuration has no \"{0}\"; using its defaults", section));
    }
    return T{};
}

// A decimal integer, allowing a sign and surrounding blanks, as amounts are written in rewards.
std::optional<int> DecimalInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus, so the plus is dropped first: "+12"
    // reads as 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text. "12.5" and "12 coins" stop early, "3000000000" does
    // not fit an int, and a blank text has nothing to read; all of them give none rather than a
    // partial value.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// ---- new-player and tuning values, props, gifts ---------------------------------------------------

const GameInitModel* GameCommonController::GetGameInitModel() {
    return GameInitManager::Instance().GetGameInitModel();
}

GameInitModel GameCommonController::GetGameInitValues() {
    return ValuesOrDefaults(GetGameInitModel(), g_defaultsWarned.gameInit, "gameInitConfig");
}

const ItemRuleModel* GameCommonController::GetItemRuleConfig(PROP propType) {
    return ItemRuleManager::Instance().GetItemRuleConfig(propType);
}

const GiftModel* GameCommonController::GetGiftDetail(int id) {
    return GiftManager::Instance().GetGiftDetail(id);
}

GameCommonController::Section<std::vector<GiftModel>> GameCommonController::GetAllGiftConfig() {
    return GiftManager::Instance().GetAllGiftConfig();
}

// ---- the gifts' upgrade curves ----------------------------------------------------------------------

const UpgradeModel* GameCommonController::GetUpgradeConfig(int id) {
    return UpgradeManager::Instance().GetUpgradeConfig(id);
}

GameCommonController::Section<std::vector<UpgradeModel>> GameCommonController::GetAllUpgradeConfigs() {
    return UpgradeManager::Instance().LoadUpgradeDatas();
}

// The curve's cost side, with the multiplier fixed at 1 because combos apply to experience only.
// An id without a curve costs 0, which callers cannot tell from a real cost of 0.
int GameCommonController::GetCost(int id, int level) {
    const UpgradeModel* curve = GetUpgradeConfig(id);
    if (!curve) return 0;
    return UpgradeManager::GetExpOrCost(curve->InitialCost, curve->CostIncrementStepValue, level, 1.0f);
}

// Same formula as GetCost, fed with the curve's experience start and step, and scaled by the
// caller's combo multiplier. An unknown id gives 0.
int GameCommonController::GetExp(int id, int level, float comboMultiplier) {
    const UpgradeModel* curve = GetUpgradeConfig(id);
    if (!curve) return 0;
    return UpgradeManager::GetExpOrCost(curve->InitialExp, curve->ExpIncrementStepValue, level,
                                        comboMultiplier);
}

int GameCommonController::GetRarity(int id) {
    const UpgradeModel* curve = GetUpgradeConfig(id);
    return curve ? curve->Rarity : 0;
}

int GameCommonController::GetLevelStage(int id, int level) {
    return UpgradeManager::GetLevelStage(id, level);
}

// The limit itself counts as reached: with a MaxLevel of 10, levels 10 and 11 answer true and 9
// answers false. An id without a curve is held to kMaxElementLevel, so it still has an upper end.
bool GameCommonController::IsMaxLevel(int id, int elementLevel) {
    const UpgradeModel* curve = GetUpgradeConfig(id);
    return elementLevel >= (curve ? curve->MaxLevel : kMaxElementLevel);
}

// ---- services and privileges ----------------------------------------------------------------------

std::vector<ServiceLevelModel> GameCommonController::GetServiceLevelDetail(ServiceType serviceType) {
    return ServiceRuleManager::Instance().GetServiceLevelDetail(serviceType);
}

const ServiceLevelModel* GameCommonController::GetServiceLevelDetail(ServiceType serviceType,
                                                                     int serviceLevel) {
    return ServiceRuleManager::Instance().GetServiceLevelDetail(serviceType, serviceLevel);
}

const ServiceLevelModel* GameCommonController::GetMaxServiceLevelDetail(ServiceType serviceType) {
    return ServiceRuleManager::Instance().GetMaxServiceLevelDetail(serviceType);
}

GameCommonController::Section<std::vector<ServiceLevelModel>>
GameCommonController::GetAllServiceLevelConfig() {
    return ServiceRuleManager::Instance().GetAllServiceLevelConfig();
}

const PrivilegeDetailModel* GameCommonController::GetPrivilegeDetail(std::string_view id) {
    return ServiceRuleManager::Instance().GetPrivilegeDetail(id);
}

const PrivilegeDetailModel* GameCommonController::GetPrivilegeDetail(std::string_view id,
                                                                     Privilege privilegeType) {
    return ServiceRuleManager::Instance().GetPrivilegeDetail(id, privilegeType);
}

GameCommonController::Section<std::vector<PrivilegeDetailModel>>
GameCommonController::GetAllPrivilegeDetailConfig() {
    return ServiceRuleManager::Instance().GetAllPrivilegeDetailConfig();
}

// None means the level is not configured; an empty list means it is configured but grants nothing
// that can be found.
std::optional<std::vector<PrivilegeDetailModel>> GameCommonController::GetPrivilegeDetails(
    ServiceType serviceType, int serviceLevel) {
    const ServiceLevelModel* level = GetServiceLevelDetail(serviceType, serviceLevel);
    if (!level) return std::nullopt;
    std::vector<PrivilegeDetailModel> privileges;
    if (level->PrivilegeDetailIds) {
        for (const std::string& id : *level->PrivilegeDetailIds) {
            // An id without a privilege record is skipped, so the result can be shorter than
            // PrivilegeDetailIds and positions in the two lists need not match.
            if (const PrivilegeDetailModel* privilege = GetPrivilegeDetail(id))
                privileges.push_back(*privilege);
        }
    }
    return privileges;
}

// Finds the highest configured level of the service, not the level the player holds, and resolves
// its privileges through the overload above.
std::optional<std::vector<PrivilegeDetailModel>> GameCommonController::GetPrivilegeDetails(
    ServiceType serviceType) {
    const ServiceLevelModel* highest = GetMaxServiceLevelDetail(serviceType);
    if (!highest) return std::nullopt;
    return GetPrivilegeDetails(serviceType, highest->ServiceLevel);
}

// ---- sections read from the loaded file at each call ----------------------------------------------

GameCommonController::Section<GiftTurnToCoinModel> GameCommonController::GetGiftTurnToCoinConfig() {
    return AppConfig::Data().GameCommonConfig.GetGiftTurnToCoinConfig();
}

GameCommonController::Section<PhotoStoreDiscountConfig> GameCommonController::GetPhotoStoreDiscountConfig() {
    return AppConfig::Data().GameCommonConfig.GetPhotoStoreDiscountConfig();
}

GiftTurnToCoinModel GameCommonController::GetGiftTurnToCoinValues() {
    // The temporary section lives until the end of this full expression, so the raw pointer stays
    // valid while ValuesOrDefaults copies from it. Storing the result of get() in a variable first
    // would lose that protection.
    return ValuesOrDefaults(GetGiftTurnToCoinConfig().get(), g_defaultsWarned.giftTurnToCoin,
                            "giftTurnToCoinConfig");
}

PhotoStoreDiscountConfig GameCommonController::GetPhotoStoreDiscountValues() {
    return ValuesOrDefaults(GetPhotoStoreDiscountConfig().get(), g_defaultsWarned.photoStoreDiscount,
                            "photoStoreDiscountConfig");
}

GameCommonController::Section<std::vector<OnceRewardTurnOtherRewardConfig>>
GameCommonController::GetOnceRewardTurnOtherRewardConfig() {
    return AppConfig::Data().GameCommonConfig.GetOnceRewardTurnOtherRewardConfig();
}

// Works out what is given in place of a prize of this kind: the configured reward with its amount
// scaled by quality. A kind without a row gives none silently, while a row that cannot be used is
// logged as an error and also gives none.
std::optional<Reward> GameCommonController::GetOnceRewardTurnOtherRewardConfigByPrizeType(PrizeType prizeType,
                                                                                          int quality) {
    // Holding the section in a local keeps the loaded record alive for the row iterator and the
    // references taken from it below.
    auto rows = GetOnceRewardTurnOtherRewardConfig();
    if (!rows) return std::nullopt;
    // The first row of the kind wins; later rows with the same PrizeType are not read.
    auto row = std::find_if(rows->begin(), rows->end(), [&](const OnceRewardTurnOtherRewardConfig& r) {
        return r.PrizeType == prizeType;
    });
    if (row == rows->end()) return std::nullopt;
    const int kind = static_cast<int>(prizeType);
    if (!row->Reward) {
        engine::Debug::LogError(
            fmt::format("[GameCommonController] The substitute of prize kind {0} has no reward", kind));
        return std::nullopt;
    }
    const game::Reward& original = *row->Reward;
    // Reward amounts are stored as text, so the base has to be parsed before it can be scaled.
    std::optional<int> base = DecimalInteger(original.Value);
    if (!base) {
        engine::Debug::LogError(
            fmt::format("[GameCommonController] The substitute of prize kind {0} has the amount \"{1}\", not "
                        "a whole number",
                        kind, original.Value));
        return std::nullopt;
    }
    // Single precision, step by step, as the amounts were tuned: 0.7 x 3 + 1 times 100 gives 310 here
    // and 309 in double precision.
    const float factor = row->ConvertRate * static_cast<float>(quality) + 1.0f;
    // A quality of 0 leaves the base as it is, and each step adds ConvertRate times the base: rate
    // 0.5, quality 2 and base 10 give a factor of 2 and an amount of 20.
    const float scaled = factor * static_cast<float>(*base);
    // Converting a float outside the int range is undefined, so the range is checked before the
    // cast. 2147483520 is the largest float below 2^31. Writing the test as a negated "less than"
    // also turns away NaN, for which every ordered comparison is false.
    if (!(std::fabs(scaled) < 2147483520.0f)) {
        engine::Debug::LogError(fmt::format(
            "[GameCommonController] The substitute of prize kind {0} comes to {1}, beyond an amount", kind,
            scaled));
        return std::nullopt;
    }
    const int amount = static_cast<int>(scaled);  // toward zero

    // The substitute is built field by field from the configured reward. Only the number text, the
    // value and the sprite are worked out anew, the first two from the same amount so that what is
    // shown matches what is given.
    Reward reward;
    reward.Key = original.Key;
    reward.Type = original.Type;
    reward.ImageType = original.ImageType;
    reward.ImageKey = original.ImageKey;
    reward.RewardDesc = original.RewardDesc;
    reward.RewardNumberDesc = Fill(original.RewardNumberDesc, amount);
    reward.Value = std::to_string(amount);
    reward.RewardLevel = original.RewardLevel;
    // The picture of the kind being replaced, as the prize it stands for would have shown.
    reward.Sprite = LocalResController::RewardSpriteKey(prizeType, original.ImageKey.value_or(""), amount);
    return reward;
}

// ---- unlock rules ---------------------------------------------------------------------------------

namespace {

// The counts of every logged action of the kind the rule's Key names, with its AssociatedCondition as
// the key, from startTime (ever for the default), added exactly.
engine::Decimal SumUserActions(const UnlockModel& rule, engine::DateTime startTime) {
    // An absent Key becomes an empty name and goes through the same lookup as a misspelt one.
    const std::string kindName = rule.Key.value_or("");
    std::optional<UserActionsType> kind = engine::json::EnumFromName<UserActionsType>(kindName);
    if (!kind) {
        engine::Debug::LogWarning(fmt::format(
            "[GameCommonController] Unlock rule {0} counts \"{1}\", which is no user action; it sums to 0",
            rule.Id, kindName));
        // A zero sum keeps a rule with a Value of 1 or more locked, but a rule with a Value of 0
        // is met by it.
        return {};
    }
    engine::Decimal sum;
    for (const UserActionsModel& record : UserActionsController::GetUserActionsRecords(
             *kind, rule.AssociatedCondition.value_or(""), StatsWay::All, startTime, engine::DateTime(), 0))
        sum += record.Count;
    return sum;
}

}  // namespace

const UnlockModel* GameCommonController::GetUnlockConfig(int id) {
    return UnlockManager::Instance().GetUnlockConfig(id);
}

GameCommonController::Section<std::vector<UnlockModel>> GameCommonController::GetAllUnlockConfigs() {
    return UnlockManager::Instance().LoadUnlockDatas();
}

const UnlockModel* GameCommonController::GetUnlockDetailByUserLevel(UnlockType unlockType, int value) {
    return UnlockManager::Instance().GetUnlockDetailByUserLevel(unlockType, value);
}

// Resets each manager this controller delegates to, then the warning flags, which live outside
// them. The sections read through AppConfig keep no copy here, so they need no step of their own.
void GameCommonController::ResetForTests() {
    GameInitManager::Instance().ResetForTests();
    ItemRuleManager::Instance().ResetForTests();
    GiftManager::Instance().ResetForTests();
    ServiceRuleManager::Instance().ResetForTests();
    UnlockManager::Instance().ResetForTests();
    UpgradeManager::Instance().ResetForTests();
    g_defaultsWarned = {};
}

// Evaluates a rule the caller already holds. Passing its address skips the lookup by id, so the
// rule need not be in the configured list.
std::shared_ptr<UnlockDetail> GameCommonController::GetUnlockDetail(const UnlockModel& rule,
                                                                    engine::DateTime startTime) {
    return GetUnlockDetail(rule.Id, startTime, &rule);
}

// Null comes back only when no rule was passed and none is configured under the id. Otherwise
// there is always a detail, even for kinds that are not evaluated. The startTime matters only to
// USER_STATISTICS_DATA rules.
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

    // Branches that do not assign IsUnlock leave it as UnlockDetail constructs it: they describe
    // the condition, and the decision is not made here. The branches that compare a CurrentValue
    // with the rule's Value treat equality as unlocked.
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
            // Value is the price, shown in the texts and passed on for the sprite. The player's
            // balance is not looked at.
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
            // Completion is asked by id and does not depend on the activity's configuration, which
            // is needed only for the title. When that is missing the state is still right and the
            // texts are filled without a title.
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
            // The texts get the number of days, not the level: a rule with Value 2, whose VIP
            // level 2 has an ExpireDays of 30, shows 30 for {0}.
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
            // Measured on the total over the elements, not on the level of a single one.
            detail->CurrentValue = ElementController::GetTotalElementLevel();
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
            const engine::Decimal sum = SumUserActions(*rule, startTime);
            detail->Value = value;
            // CurrentValue is the whole-number part for display, while the unlock test uses the
            // full sum: 9.5 against a Value of 10 shows 9 and stays locked.
            detail->CurrentValue = engine::Decimal::Truncate(sum).ToInt32();
            detail->IsUnlock = sum >= engine::Decimal(value);
            FillTexts(*detail, *rule, value);
            break;
        }
        case UnlockType::CompleteStageTask:
            detail->Value = value;
            // Only the long text is filled for this kind; UnlockSimpleDesc is left untouched.
            detail->UnlockDesc = Fill(Localised(rule->UnlockDesc));
            break;
        case UnlockType::BizEventComplete: {
            const std::string id = rule->AssociatedCondition.value_or("");
            detail->IsUnlock = BizEventController::IsEventCompleted(id);
            // The event's record may not have arrived yet (it loads with the content update too).
            std::shared_ptr<BizEventSO> event = BizEventController::HasBizEventConfig(id)
                                                    ? BizEventController::GetBizEventConfigByID(id)
                                                    : nullptr;
            // Only the long text takes the event's title. Without the event's record it is filled
            // with no argument, so a {0} in it stays visible until the record is there.
            detail->UnlockDesc = event ? Fill(Localised(rule->UnlockDesc), event->eventTitle)
                                       : Fill(Localised(rule->UnlockDesc));
            detail->UnlockSimpleDesc = Fill(Localised(rule->UnlockSimpleDesc));
            break;
        }
        default:
            // Kinds the game does not evaluate show the fallback rule's texts and stay locked.
            if (const UnlockModel* fallback = GetUnlockConfig(kFallbackRuleId)) {
                // Only the texts come from the fallback rule; Id and UnlockType remain those of
                // the rule asked for. If the fallback is not configured either, the detail is
                // returned with its texts unset.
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
