// Services and their privileges on the server clock: grants, extensions and refusals, renewals, the
// top record, the daily claim with its prize, the two sweeps and the days left.
#include "tests/game/Economy/EconomyFixture.h"

#include "game/Core/LocalKeyData.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/UserAssetsServiceUtils.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/json/DateTime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <string>
#include <vector>

namespace {

using engine::DateTime;
using game::CURRENCY;
using game::LocalUserSGFKey;
using game::Privilege;
using game::ServiceType;
using game::UserAssetsController;
using game::Utils;

// VIP 1 for 7 days, 2 for 30, 3 for ever; level 1 also names a privilege nobody configured.
constexpr const char* kServices = R"({
  "serviceLevelConfig":[
    {"ServiceType":0,"ServiceLevel":1,"ExpireDays":7,"PrivilegeDetailIds":["InfiniteEnergy","DailyCoins","Nobody"]},
    {"ServiceType":0,"ServiceLevel":2,"ExpireDays":30,"PrivilegeDetailIds":["InfiniteEnergy","DailyCoins"]},
    {"ServiceType":0,"ServiceLevel":3,"ExpireDays":0,"PrivilegeDetailIds":["InfiniteEnergy","DailyCoins"]},
    {"ServiceType":1,"ServiceLevel":1,"ExpireDays":3}],
  "privilegeDetailsConfig":[
    {"PrivilegeId":"InfiniteEnergy","PrivilegeType":5,"PrivilegeLevel":1},
    {"PrivilegeId":"DailyCoins","PrivilegeType":1,"PrivilegeLevel":1,"MaxUseTimes":1,
     "Reward":{"Type":1,"Value":"100","Key":"COIN"}},
    {"PrivilegeId":"DailyCoins2","PrivilegeType":1,"PrivilegeLevel":2,"MaxUseTimes":1,
     "Reward":{"Type":1,"Value":"300","Key":"COIN"}}]})";

// Dates run from 1 March 2026 in UTC, so Day(14) is 15 March at 10:00 and Day(-3) is 26 February.
// Two calls that leave the hour out lie whole days apart; tests pass an hour when the time of day
// decides the result.
DateTime Day(int day, int hour = 10) {
    return DateTime(2026, 3, 1, hour, 0, 0, engine::DateTimeKind::Utc).AddDays(day);
}

class ServicesAndPrivilegesTest : public economy_testing::EconomyTest {
  protected:
    // The configuration is loaded before Init, and the clock stands at day 0, 10:00, before a test
    // grants anything. Expiry times in the tests are counted from that moment unless the test
    // moves the clock first.
    void SetUp() override {
        EconomyTest::SetUp();
        LoadCommonConfig(kServices);
        UserAssetsController::Init();  // 20 coins
        Utils::SetServerDateTime(Day(0));
        // Shown prizes go into the same string as the answers, so one comparison checks both the
        // content and the order: "show PRIVILEGE COIN 100;claimed 0;" means that the prize was
        // shown before the claim was answered.
        game::EventManager::OnShowRewardsView.Subscribe(
            [this](std::vector<std::shared_ptr<game::NormalRewardModel>> lines, bool, bool, game::LAYERS) {
                for (const auto& l : lines)
                    trace_ += "show " + std::string(engine::json::EnumName(l->getRewardWay)) + " " +
                              l->childKey + " " + std::to_string(l->rewardNumber) + ";";
            });
    }
    // Each call of the callback appends its own piece, so a grant that answered twice would read
    // "true;true;" and one that stayed silent would leave the trace empty.
    void Grant(ServiceType type, int level) {
        UserAssetsController::UpdateUserAssetsServiceDatas(
            type, level, [this](bool ok) { trace_ += ok ? "true;" : "false;"; });
    }
    // Both arguments of the answer are recorded, which lets the tests tell "claimed 0;" from
    // "refused 0;" although the number is the same.
    void Claim(const std::string& id) {
        UserAssetsController::ClaimUserAssetsPrivilege(id, [this](bool ok, int count) {
            trace_ += (ok ? "claimed " : "refused ") + std::to_string(count) + ";";
        });
    }
    // value() throws when no VIP service is held, so call this after a successful grant. Tests
    // that expect the service to be gone look at the optional itself.
    game::UserAssetsServiceModel Vip() {
        return UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP).value();
    }
    // Searches the raw record list instead of asking the controller, because the controller hides
    // records that have ended and answers with the top one of a type. A missing id fails the test,
    // and the empty record returned then lets the remaining checks run.
    game::UserAssetsPrivilegeModel Record(const std::string& id) {
        for (const auto& r : game::UserAssetsManager::Instance().privilegeData())
            if (r.id == id) return r;
        ADD_FAILURE() << "no record " << id;
        return {};
    }
    int Coins() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN); }
    // Grows over the whole test. Tests clear it after their preparation so that a comparison
    // covers just the step under test.
    std::string trace_;
};

TEST_F(ServicesAndPrivilegesTest, TheSameLevelExtendsFromItsEndAndDaysBoughtAfterAnUnsweptEndCountFromNow) {
    Grant(ServiceType::VIP, 1);
    Utils::SetServerDateTime(Day(3));
    // Four days of the first purchase are still left here. The new 7 days are added to the old
    // end, 7 + 7 = 14; counting from the purchase would give day 10 and lose the paid days.
    Grant(ServiceType::VIP, 1);
    EXPECT_EQ(trace_, "true;true;");
    EXPECT_EQ(Vip().serviceLevel, 1);
    EXPECT_EQ(Vip().serviceExpireTime, Day(14)) << "7 days from day 0, then 7 more from day 7";
    // The purchase time moves to the latest grant even though the end is counted from the previous
    // end.
    EXPECT_EQ(Vip().servicePurchaseTime, Day(3));
    EXPECT_EQ(Record("DailyCoins").privilegeExpireTime, Day(14)) << "renewed to the new end";
    // Level 1 names "Nobody", which has no details. Each of the two grants reports it once and
    // still succeeds with its other privileges.
    EXPECT_EQ(log_->Count("[UserAssetsManager] The privilege \"Nobody\" of VIP is not configured",
                          engine::LogLevel::Error),
              2);

    // Ended on day 14 and not swept yet: the days bought on day 20 count from day 20, not from day 14.
    Utils::SetServerDateTime(Day(20));
    // 20 + 7 = 27. Extending from the old end would give day 21 and charge the player for six days
    // that had already passed.
    Grant(ServiceType::VIP, 1);
    EXPECT_EQ(Vip().serviceExpireTime, Day(27));
}

TEST_F(ServicesAndPrivilegesTest, AHigherLevelStartsAfreshAndALowerOneIsRefusedWithAWarning) {
    game::ToastsManager* toasts = nullptr;
    {
        // The toast layer has to exist before the refusal, since the test counts the toast on it.
        // The scope closes before the first frame is stepped.
        engine::ConstructionScope scope;
        toasts = game::BuildToastLayer(engine::UIFactory::CreateCanvas("Canvas")->transform());
    }
    StepFrames(1);
    Grant(ServiceType::VIP, 1);
    Utils::SetServerDateTime(Day(2));
    // An upgrade replaces the old term: 2 + 30 = 32. The five days left of level 1 are not carried
    // over, which would give day 37.
    Grant(ServiceType::VIP, 2);
    EXPECT_EQ(Vip().serviceLevel, 2);
    EXPECT_EQ(Vip().serviceExpireTime, Day(32));
    // Taken after the upgrade, so the comparison below shows that the refused grant left the saved
    // level, purchase time and end exactly as they were.
    const std::string stored = StoredText(LocalUserSGFKey::LocalUserAssetsServiceDatas_SGFkey);
    trace_.clear();
    Grant(ServiceType::VIP, 1);
    EXPECT_EQ(trace_, "false;") << "a refusal calls back once, with false";
    EXPECT_EQ(toasts->visibleCount(), 1);
    EXPECT_EQ(StoredText(LocalUserSGFKey::LocalUserAssetsServiceDatas_SGFkey), stored);
    // The held level 2 satisfies a request for 2 but not for 3. A service that was not granted
    // fails even for level 1.
    EXPECT_TRUE(UserAssetsController::HasServiceLevelOrHigher(ServiceType::VIP, 2));
    EXPECT_FALSE(UserAssetsController::HasServiceLevelOrHigher(ServiceType::VIP, 3));
    EXPECT_FALSE(UserAssetsController::HasServiceLevelOrHigher(ServiceType::FreeAd, 1));
    // Works on the optional that the controller returns, so a player without VIP maps to level 0
    // and needs no check by the caller.
    EXPECT_EQ(game::UserAssetsServiceUtils::GetVipLevel(
                  UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP)),
              2);
    EXPECT_EQ(game::UserAssetsServiceUtils::GetVipLevel(std::nullopt), 0);

    // A level the configuration does not have changes nothing and also answers.
    trace_.clear();
    Grant(ServiceType::VIP, 4);
    EXPECT_EQ(trace_, "false;");
    EXPECT_EQ(Vip().serviceLevel, 2);
}

TEST_F(ServicesAndPrivilegesTest, ANeverEndingGrantGivesPrivilegesThatLaterTimedGrantsLeaveAlone) {
    // Level 3 has ExpireDays 0, which means no end. It is stored as MinValue, so any comparison
    // with the clock has to handle that value first; taken as a plain date it would have ended
    // long ago.
    Grant(ServiceType::VIP, 3);
    EXPECT_EQ(Vip().serviceExpireTime, DateTime::MinValue());
    // -1 stands for "no end" and must be kept apart from 0, the answer when there is no service or
    // it is over.
    EXPECT_EQ(UserAssetsController::GetRemainingDays(ServiceType::VIP), -1);
    EXPECT_EQ(Record("InfiniteEnergy").privilegeExpireTime, DateTime::MinValue());
    const std::string stored = StoredText(LocalUserSGFKey::LocalUserPrivilegeDatas_SGFkey);
    // The call reports success although it stores nothing: the record without an end already
    // outlasts day 40. Writing the new end would shorten what the player has, so the saved text
    // must stay the same.
    EXPECT_TRUE(
        UserAssetsController::AddUserAssetsPrivilegeDatas("InfiniteEnergy", Day(40), ServiceType::FreeAd));
    EXPECT_EQ(StoredText(LocalUserSGFKey::LocalUserPrivilegeDatas_SGFkey), stored);
    Utils::SetServerDateTime(Day(400));
    // Both sweeps run far beyond every timed grant in the configuration, which shows that they
    // pass over MinValue ends.
    UserAssetsController::CheckUserAssetsServiceExpire();
    UserAssetsController::CheckAndRemoveExpiredPrivileges();
    EXPECT_TRUE(UserAssetsController::HasPrivilege("InfiniteEnergy"));
    EXPECT_EQ(Vip().serviceLevel, 3);
}

TEST_F(ServicesAndPrivilegesTest, AServiceGoesAtItsEndAndItsPrivilegesOnTheNextServerDate) {
    std::vector<ServiceType> expired;
    game::EventManager::OnUserAssetsServiceExpireEvent.Subscribe(
        [&](ServiceType t) { expired.push_back(t); });
    // Buying at 15:00 puts the end in the middle of a day. This separates the service, which ends
    // by the exact time, from its privileges, which end by the date.
    Utils::SetServerDateTime(Day(0, 15));
    Grant(ServiceType::VIP, 1);  // ends on day 7 at 15:00
    Utils::SetServerDateTime(Day(7, 14));
    EXPECT_EQ(UserAssetsController::GetRemainingDays(ServiceType::VIP), 1) << "ending later today";
    UserAssetsController::CheckUserAssetsServiceExpire();
    EXPECT_TRUE(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP));
    // The clock stands exactly on the end, and the service is already gone: the end itself no
    // longer belongs to the term.
    Utils::SetServerDateTime(Day(7, 15));
    UserAssetsController::CheckUserAssetsServiceExpire();
    UserAssetsController::CheckAndRemoveExpiredPrivileges();
    EXPECT_FALSE(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP));
    // The first sweep at 14:00 found nothing to remove, so the single entry comes from the sweep
    // that removed the service.
    EXPECT_EQ(expired, std::vector<ServiceType>{ServiceType::VIP});
    EXPECT_TRUE(UserAssetsController::HasPrivilege("InfiniteEnergy")) << "held until the next server date";
    // Midnight is enough. The privileges ended on day 7 at 15:00 and go as soon as the server date
    // is day 8, without waiting for 24 hours to pass.
    Utils::SetServerDateTime(Day(8, 0));
    UserAssetsController::CheckAndRemoveExpiredPrivileges();
    EXPECT_FALSE(UserAssetsController::HasPrivilege("InfiniteEnergy"));
    EXPECT_FALSE(UserAssetsController::HasPrivilege("DailyCoins"));
    // After a restart the lists come from storage, so this proves that both removals were saved
    // and not just made in the cache.
    Restart();
    EXPECT_TRUE(game::UserAssetsManager::Instance().privilegeData().empty());
    EXPECT_TRUE(game::UserAssetsManager::Instance().serviceData().empty());
}

// The lookups have to check the end themselves, because a sweep may not have run yet. Each row
// asks every lookup at the same moment, so one that skipped the check would disagree with the
// others.
TEST_F(ServicesAndPrivilegesTest, ExpiredPrivilegeAnswersFalseEverywhereBeforeAnySweep) {
    Utils::SetServerDateTime(Day(0, 15));
    Grant(ServiceType::VIP, 1);  // its privileges end on day 7 at 15:00
    struct Row {
        DateTime at;
        bool held;
    };
    // Through the day they end, as the sweep counts; from the next server date on, not held anywhere
    // although no sweep has run.
    for (const Row& row :
         {Row{Day(7, 14), true}, Row{Day(7, 23), true}, Row{Day(8, 0), false}, Row{Day(20, 9), false}}) {
        SCOPED_TRACE(row.at.ToString());
        Utils::SetServerDateTime(row.at);
        EXPECT_EQ(UserAssetsController::HasPrivilege("InfiniteEnergy"), row.held);
        EXPECT_EQ(UserAssetsController::HasPrivilege("DailyCoins"), row.held);
        EXPECT_EQ(UserAssetsController::GetUserAssetsPrivilegeData(Privilege::DailyCoins).has_value(),
                  row.held);
        // This lookup returns a list, so an ended record shows up as a missing element instead of
        // an empty optional.
        EXPECT_EQ(
            game::UserAssetsManager::Instance().GetUserAssetsPrivilegeDatas(Privilege::DailyCoins).size(),
            row.held ? 1u : 0u);
        EXPECT_EQ(UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege::DailyCoins), row.held);
        // The opposite question to the ones above: it answers true once the privilege is over.
        EXPECT_EQ(game::UserAssetsManager::Instance().CheckUserAssetsPrivilegeExpire("InfiniteEnergy"),
                  !row.held);
    }
    const int coins = Coins();
    trace_.clear();
    // The clock is still on day 20 from the last row, well past the end on day 7, while the record
    // itself remains in the list.
    Claim("DailyCoins");
    EXPECT_EQ(trace_, "refused 0;") << "an ended daily reward pays nothing";
    EXPECT_EQ(Coins(), coins);
    // InfiniteEnergy and DailyCoins are both still stored. Lookups and the refused claim judge the
    // records without removing them.
    EXPECT_EQ(game::UserAssetsManager::Instance().privilegeData().size(), 2u) << "no sweep ran";
    // A renewal makes it held again at once.
    Grant(ServiceType::VIP, 1);
    // The grant on day 20 moves the end to day 27, and the record counts again without a sweep in
    // between.
    EXPECT_TRUE(UserAssetsController::HasPrivilege("InfiniteEnergy"));
}

TEST_F(ServicesAndPrivilegesTest, TheDaysLeftCountTodayAndNeverFallBelowZero) {
    EXPECT_EQ(UserAssetsController::GetRemainingDays(ServiceType::VIP), 0);
    struct Row {
        DateTime end;
        int days;
    };
    // The clock is at day 0, 10:00, and dates are counted with today included. An end tomorrow at
    // 15:00 gives 2, and midnight of day 7 gives 8 although fewer than seven full days remain. An
    // end three days ago would come out negative and is held at 0.
    for (Row row : {Row{Day(1, 15), 2}, Row{Day(0, 23), 1}, Row{Day(7, 0), 8}, Row{Day(-3), 0}}) {
        // The list is set directly so that the end can be any moment, including one in the past,
        // which a grant would not produce.
        game::UserAssetsManager::Instance().serviceData() = {{ServiceType::VIP, 1, Day(-10), row.end}};
        EXPECT_EQ(UserAssetsController::GetRemainingDays(ServiceType::VIP), row.days) << row.end;
    }
}

TEST_F(ServicesAndPrivilegesTest, TheDailyClaimPaysOnceADayAndARenewalGivesTheDayBack) {
    Grant(ServiceType::VIP, 1);
    trace_.clear();
    // The claim comes days after the grant, so the use time below must come from the claim and not
    // from the purchase.
    Utils::SetServerDateTime(Day(5));
    EXPECT_TRUE(UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege::DailyCoins));
    Claim("DailyCoins");
    EXPECT_EQ(trace_, "show PRIVILEGE COIN 100;claimed 0;");
    EXPECT_EQ(Coins(), 120);
    // Claimed at 10:00 but stored as midnight: the use is kept by date, so the next claim depends
    // on the calendar day and not on 24 hours having passed.
    EXPECT_EQ(Record("DailyCoins").useTime, Day(5, 0));
    EXPECT_FALSE(UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege::DailyCoins));
    trace_.clear();
    Claim("DailyCoins");
    EXPECT_EQ(trace_, "refused 0;") << "a refusal calls back once";
    EXPECT_EQ(Coins(), 120);

    Utils::SetServerDateTime(Day(6));
    // The date has changed, so yesterday's use no longer counts against MaxUseTimes 1 and another
    // 100 coins are paid: 120 + 100 = 220.
    Claim("DailyCoins");
    EXPECT_EQ(Coins(), 220);
    // A renewal clears the use count along with moving the end, so a second claim on day 6 is paid
    // and the coins reach 320.
    Grant(ServiceType::VIP, 1);  // bought again the same day
    Claim("DailyCoins");
    EXPECT_EQ(Coins(), 320) << "the renewal gave back today's use";

    // No reward, or a privilege nobody holds: false.
    trace_.clear();
    // The two refusals have different causes: InfiniteEnergy is held but has no reward configured,
    // while DailyCoins2 has a reward but was not granted.
    Claim("InfiniteEnergy");
    Claim("DailyCoins2");
    EXPECT_EQ(trace_, "refused 0;refused 0;");
    Restart();
    EXPECT_EQ(Coins(), 320);
    // Two claims were paid on day 6, yet the count is 1, because the renewal between them set it
    // back to 0. The restart shows that this count was saved.
    EXPECT_EQ(Record("DailyCoins").HasUseTimes, 1);
}

TEST_F(ServicesAndPrivilegesTest, TheTopRecordIsCheckedAndAnotherIdsClaimIsCountedOnIt) {
    Grant(ServiceType::VIP, 1);
    // Both records now have the type DailyCoins, at levels 1 and 2, and both are running.
    ASSERT_TRUE(UserAssetsController::AddUserAssetsPrivilegeDatas("DailyCoins2", Day(30), ServiceType::VIP));
    auto top = UserAssetsController::GetUserAssetsPrivilegeData(Privilege::DailyCoins);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->id, "DailyCoins2") << "the higher level counts";
    trace_.clear();
    // Two records take part in one claim: the claimed id decides the prize, 100 and not 300, while
    // the top record of the type is checked for uses left and takes the count.
    Claim("DailyCoins");
    EXPECT_EQ(Coins(), 120) << "the claimed id's reward";
    EXPECT_EQ(Record("DailyCoins2").HasUseTimes, 1) << "the use is counted on the checked record";
    EXPECT_EQ(Record("DailyCoins").HasUseTimes, 0);
    // The top record has used its one claim, so either id is refused. Counting on the claimed id
    // instead would let a player collect once for each id.
    Claim("DailyCoins");
    Claim("DailyCoins2");
    EXPECT_EQ(Coins(), 120) << "no second payment on the same day through either id";
    EXPECT_EQ(trace_, "show PRIVILEGE COIN 100;claimed 0;refused 0;refused 0;");
}

TEST_F(ServicesAndPrivilegesTest, AClaimWhosePrizeCannotBeSavedCountsNoUse) {
    Grant(ServiceType::VIP, 1);
    trace_.clear();
    const std::string privileges = StoredText(LocalUserSGFKey::LocalUserPrivilegeDatas_SGFkey);
    // Just the currency list is blocked. The privilege list could still be written, so its
    // unchanged text shows that the use was not kept without its prize.
    engine::Storage::SaveGames().Protect(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey);  // its writes fail
    Claim("DailyCoins");
    EXPECT_EQ(trace_, "refused 0;");
    EXPECT_EQ(StoredText(LocalUserSGFKey::LocalUserPrivilegeDatas_SGFkey), privileges);
    EXPECT_EQ(Record("DailyCoins").HasUseTimes, 0) << "the cached list was read again";
    EXPECT_EQ(Coins(), 20);
    // The failed claim did not cost the player the day: the privilege can still be claimed once
    // saving works.
    EXPECT_TRUE(UserAssetsController::CheckUserAssetsPrivilegeCanUse(Privilege::DailyCoins));
}

TEST_F(ServicesAndPrivilegesTest, AGrantWhosePrivilegesCannotBeSavedLeavesNoServiceBehind) {
    engine::Storage::SaveGames().Protect(LocalUserSGFKey::LocalUserPrivilegeDatas_SGFkey);  // its writes fail
    // The grant touches two lists, services and privileges. The service list can be written here,
    // so it has to end up without the new service when the second save fails.
    Grant(ServiceType::VIP, 2);
    EXPECT_EQ(trace_, "false;");
    EXPECT_FALSE(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP));
    EXPECT_EQ(StoredText(LocalUserSGFKey::LocalUserAssetsServiceDatas_SGFkey), "[]");

    // A service without privileges grants just the service.
    trace_.clear();
    // FreeAd level 1 lists no privileges, so it succeeds although the privilege list is still
    // blocked.
    Grant(ServiceType::FreeAd, 1);
    EXPECT_EQ(trace_, "true;");
    // Three days from day 0 end on day 3, and with today counted that makes 4.
    EXPECT_EQ(UserAssetsController::GetRemainingDays(ServiceType::FreeAd), 4);
}

}  // namespace
