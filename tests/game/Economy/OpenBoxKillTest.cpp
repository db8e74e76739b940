// Every way the box-opening screen pays for openings is one claim: a child process settles it and is
// killed right after one of its writes; after the next start the saved records hold the whole
// opening (price, prizes and records) or none of it.
#include "game/Core/ClaimJournal.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/OpenBoxView.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardManager.h"
#include "game/Economy/UserOpenBoxManager.h"
#include "game/Onboarding/OnboardingDrawEntitlements.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "tests/game/Economy/EconomyFixture.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace game {
namespace {

// Every prize is marked guaranteed, so an opening in these tests does not come out empty; an empty
// draw writes no record and would break the expected counts.
constexpr const char* kBoxes = R"({"boxConfig":[
  {"Id":10001,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"10"}},
    {"IsGuaranteed":true,"Reward":{"Type":2,"Key":"GO1","Value":"1"}}]},
  {"Id":10002,"BoxLevel":2,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"10"}},
    {"IsGuaranteed":true,"Reward":{"Type":8,"Key":"","Value":"2"}}]},
  {"Id":10003,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"Reward":{"Type":2,"Key":"GO3","Value":"1"}}]}]})";

using Files = testing_support::SavedFiles;

// One row per way of paying, fed to the single test below.
struct Path {
    const char* name;
    LotteryType lottery;
    int boxId;
    int times;
    CURRENCY pay;  // None: free (the day's first opening, an earned advert, an announcement)
    // The total for the whole request, not per opening: the ten coin draws carry 1000.
    int price;
    bool announcement;
    // Log entries expected once the request settles, one per opening: 10 for the ten draws.
    std::size_t records;
};

// The screen alone, without its layout: the claim needs none of its parts.
class OpenBoxKillTest : public economy_testing::EconomyTest, public testing::WithParamInterface<Path> {
  protected:
    // The singletons outlive a test, so they are emptied before the box table is loaded. The
    // object is switched off before the view joins it, as the test calls the settlement directly.
    void SetUp() override {
        EconomyTest::SetUp();
        RewardManager::Instance().ResetForTests();
        UserOpenBoxManager::Instance().ResetForTests();
        OnboardingGrowth::Reset();
        OnboardingFailureGrowth::Reset();
        LoadCommonConfig(kBoxes);
        UserAssetsController::Init();
        engine::GameObject* go = engine::GameObject::Create("OpenBoxView");
        go->SetActive(false);
        view_ = go->AddComponent<OpenBoxView>();
    }
    void TearDown() override {
        RewardManager::Instance().ResetForTests();
        UserOpenBoxManager::Instance().ResetForTests();
        EconomyTest::TearDown();
    }
    OpenBoxView* Opener() { return view_; }
    static void Give(CURRENCY currency, int amount) {
        UserAssetsController::AddUserAssetsCurrencyDatas(currency, amount, GetRewardWay::NONE);
    }
    static int Balance(CURRENCY currency) {
        return UserAssetsController::GetUserAssetsCurrencyDatas(currency);
    }
    static std::size_t Openings() { return RewardController::GetUserOpenBoxDatas().size(); }
    // Belongs to its GameObject; nothing here deletes it.
    OpenBoxView* view_ = nullptr;
    static Files Saved() { return testing_support::ClaimJournalFiles(); }
    // Plays the next launch in the parent process. The log manager is a singleton and needs its
    // own reset, or it could answer from memory. Recovery must succeed both after a kill and after
    // a child that ran to its end.
    static void NextStart() {
        Restart();
        UserOpenBoxManager::Instance().ResetForTests();
        EXPECT_TRUE(UserAssetsClaimJournal::Recover());
    }
    // Settles the opening in a child killed right after the store's killAfter-th write (0: it runs
    // to its end). Answers whether it was killed.
    bool SettleInChild(int killAfter) {
        // The child's memory is its own, so the parent learns of the opening only from the saved
        // files, and the view prepared once serves each attempt.
        return testing_support::RunKilledAfterWrite(
            [&] {
                const Path& p = GetParam();
                return Opener()->SettleOpenings(p.times, p.pay, p.price).outcome ==
                       OpenBoxView::Settlement::Settled;
            },
            killAfter);
    }
};

TEST_P(OpenBoxKillTest, KilledBetweenItsWritesTheOpeningIsWholeOrAbsentAfterARestart) {
    const Path& p = GetParam();
    if (p.pay != CURRENCY::None) Give(p.pay, p.price);
    auto announcement = std::make_shared<GameAnnouncementModel>();
    announcement->AnnouncementId = "news-1";
    announcement->RewardBoxId = std::to_string(p.boxId);
    if (p.announcement)
        Opener()->SetDataFromAnnouncement(LotteryType::Announcement, announcement);
    else
        Opener()->SetData(p.lottery, p.boxId, p.times);
    (void)RewardController::GetUserOpenBoxDatas();  // the empty log exists before
    // The gift and the empty log come before the snapshot, so neither shows up later as a
    // difference.
    Restart();
    const Files before = Saved();
    const int balance = p.pay == CURRENCY::None ? 0 : Balance(p.pay);

    int killAfter = 1;
    // Moves the kill one write further each time until a child survives. With five writes,
    // attempts 1 to 5 are killed and attempt 6 completes. Each killed attempt must recover to the
    // snapshot exactly, which also gives the next one the same start.
    for (; SettleInChild(killAfter); ++killAfter) {
        SCOPED_TRACE(killAfter);
        NextStart();
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(Openings(), 0u);
        if (p.pay != CURRENCY::None) {
            EXPECT_EQ(Balance(p.pay), balance);
        }
        // Ends the test if the children never stop being killed.
        ASSERT_LT(killAfter, 200);
    }
    // Stopping at 3 means two writes were made: kills after the first and second, then a complete
    // run.
    EXPECT_GE(killAfter, 3) << "the opening writes its prizes and its record";
    NextStart();
    EXPECT_EQ(Openings(), p.records);
    // Gems must fall by exactly 100 and tickets by 1. The coin row is checked through its ten
    // records instead.
    if (p.pay != CURRENCY::None && p.pay != CURRENCY::COIN) {
        EXPECT_EQ(Balance(p.pay), balance - p.price);
    }
    if (p.announcement) {
        // This record is what marks the announcement as used, so it has to survive together with
        // the prizes.
        EXPECT_TRUE(RewardController::GetUserOpenBoxDetail(GetBoxWay::ANNOUNCEMENT, "news-1", p.boxId));
    }
}

// Advert and FreeOpening settle with the same arguments, as neither takes a currency. The last
// argument turns each row's name into the test's suffix, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    EveryPath, OpenBoxKillTest,
    testing::Values(Path{"OneGemDraw", LotteryType::GEM, 10002, 1, CURRENCY::GEM, 100, false, 1},
                    Path{"TenCoinDraws", LotteryType::COIN, 10003, 10, CURRENCY::COIN, 1000, false, 10},
                    Path{"Ticket", LotteryType::ADS, 10001, 1, CURRENCY::AdSkipTicket, 1, false, 1},
                    Path{"Advert", LotteryType::ADS, 10001, 1, CURRENCY::None, 0, false, 1},
                    Path{"FreeOpening", LotteryType::ADS, 10001, 1, CURRENCY::None, 0, false, 1},
                    Path{"Announcement", LotteryType::Announcement, 10001, 1, CURRENCY::None, 0, true, 1}),
    [](const testing::TestParamInfo<Path>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
