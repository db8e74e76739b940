/*
 * Runs a sign-in claim against the user's saved round and pays its rewards. The two managers are
 * fetched on first use and their pointers kept. ClaimDay is the main path: it brings the round up
 * to date, turns away stale or repeated claims, checks that the rewards can be paid, and only then
 * opens a journal claim in which SignIn records the day and PayOrThrow grants the prizes. A throw
 * inside that claim abandons it, so the record and the payment stand or fall together.
 */
#include "game/LiveFeatures/SignInController.h"

#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/ElementController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LiveFeatures/SignInManager.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

namespace game {

UserSignInManager& SignInController::Users() {
    if (!_userSignInManager) _userSignInManager = &UserSignInManager::Instance();
    return *_userSignInManager;
}

bool SignInController::CheckAndResetForNewRound() {
    const std::string round = Utils::GenerateSignInRoundId();
    // Calling this again within the same round changes nothing, which lets GetUserSignInData and
    // ClaimDay both run it first.
    if (Users().UserSignInDatas().SignInRound == round) return false;
    engine::Debug::Log("[SignInController] New sign-in round " + round);
    (void)Users().InitUserSignInDatas(round);
    return true;
}

bool SignInController::SignIn(int day, const std::string& signRoundId) {
    if (!Users().AddUserSignInData(day, signRoundId)) return false;
    EventManager::UserActionsEvent(UserActionsType::SignIn, 1, "", "", false);
    // The toast waits for the commit, since SignIn runs inside ClaimDay's journal claim and a
    // prize paid after it can still undo the record.
    UserAssetsClaimJournal::AfterCommit(
        [] { ToastsManager::ShowSuccess(LocaleManager::Text("Claimed_successfully")); });
    return true;
}

SignInModel SignInController::GetCurrentSignInConfig() {
    if (!_baseManager) _baseManager = &SignInManager::Instance();
    return _baseManager->GetSignInDatas();
}

UserSignInModel SignInController::GetUserSignInData() {
    (void)CheckAndResetForNewRound();
    return Users().GetUserSignInData();
}

Reward SignInController::PrepareBonus(const Reward& earnedReward7) {
    Reward bonus;
    bonus.Type = earnedReward7.Type;
    bonus.Value = earnedReward7.Value;
    bonus.Key = earnedReward7.Key;
    bonus.ImageKey = earnedReward7.ImageKey;
    bonus.RewardLevel = earnedReward7.RewardLevel;
    bonus.ImageType = "PrizeSprite";
    if (bonus.Type == PrizeType::ROLE && ImagePackGameController::GetUserRoleOrTheme(bonus.Key)) {
        // Key is left as the role's own; only the type, the amount and the picture change.
        bonus.Type = PrizeType::ROLESHARDS;
        bonus.Value = "3";
        bonus.ImageKey = "ROLESHARDSSMALL_1";
    } else if (bonus.Type == PrizeType::ELEMENT) {
        int id = 0;
        try {
            // Key holds the element's id as text; one that does not parse leaves the bonus as
            // configured.
            id = RewardController::ParseAmount(bonus.Key);
        } catch (...) {
            return bonus;  // CanPrize refuses it at the claim
        }
        if (ElementController::GetUserElementConfig(id)) {
            bonus.Type = PrizeType::CURRENCY;
            bonus.Key = "COIN";
            bonus.Value = "200";
            bonus.ImageKey = "COINSMALL_2";
        }
    }
    return bonus;
}

namespace {

// Pays one prize inside the running claim; a grant the store refused undoes the claim.
void PayOrThrow(const Reward& reward, int amount) {
    std::optional<bool> answer;
    RewardController::Prize(reward.Type, amount, reward.Key, GetRewardWay::QIANDAO,
                            [&answer](bool ok, int) { answer = ok; });
    // Only an explicit false fails the claim; an answer still empty here passes.
    if (answer == false) throw std::runtime_error("the sign-in's prize could not be saved");
}

bool Payable(const Reward& reward, const char* what) {
    std::string why;
    if (RewardController::CanPrize(reward, &why)) return true;
    engine::Debug::LogError(
        fmt::format("[SignIn] The {0} cannot be paid ({1}); the claim is refused", what, why));
    return false;
}

}  // namespace

SignInController::Paid SignInController::ClaimDay(const Claim& claim) {
    Paid paid;
    // The reset goes first because a new round drops the claims that the checks below rely on. A
    // reset made here ends the claim even if the round ids now agree, as the offered index was
    // chosen before it.
    if (CheckAndResetForNewRound() || Users().UserSignInDatas().SignInRound != claim.roundId) {
        paid.result = ClaimResult::RoundChanged;
        return paid;
    }
    if (IsSignInToday() || IsSignInAllDay()) {
        paid.result = ClaimResult::AlreadyClaimed;
        return paid;
    }
    // The offered cell must be the next unclaimed one: with two claims made only index 2 passes,
    // and it is recorded as day 3.
    if (claim.index != GetSignInDays() || claim.index < 0 || claim.index > 6) {
        paid.result = ClaimResult::RoundChanged;
        return paid;
    }
    const bool seventh = claim.index == 6;
    // The rewards are checked before anything is written; a seventh claim without a bonus is
    // refused as well.
    if (!Payable(claim.dayReward, "day's reward") ||
        (seventh && (!claim.bonus || !Payable(*claim.bonus, "bonus")))) {
        paid.result = ClaimResult::Refused;
        return paid;
    }
    paid.day = claim.index + 1;
    // A Value of 50 with multiple 2 pays 100; only the day's reward is scaled.
    paid.amount = RewardController::ParseAmount(claim.dayReward.Value) * claim.multiple;
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        // Recording comes first, so a refused record throws before a prize is granted.
        if (!SignIn(paid.day, claim.roundId)) throw std::runtime_error("the sign-in could not be recorded");
        PayOrThrow(claim.dayReward, paid.amount);
        if (seventh) PayOrThrow(*claim.bonus, RewardController::ParseAmount(claim.bonus->Value));
    });
    if (!committed) {
        engine::Debug::LogError(
            fmt::format("[SignIn] The claim of day {0} was not saved; nothing is paid", paid.day));
        paid.result = ClaimResult::NotSaved;
        return paid;
    }
    EventManager::UnlockEvent();
    paid.result = ClaimResult::Paid;
    return paid;
}

}  // namespace game
