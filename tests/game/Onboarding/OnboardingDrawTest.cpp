// The tutorial's free draws and their payout journal: a draw is stored before it is paid, paid with its
// box-history record in one claim of ".onboarding-growth-payout", and a stop anywhere in the payout is
// put back at the next start so that the next draw pays exactly the same lines once.
#include "game/Core/ClaimJournal.h"
#include "game/Core/EventManager.h"
#include "game/Core/LocalKeyData.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/ElementController.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingDrawEntitlements.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/Onboarding/OnboardingRewardJournal.h"
#include "tests/game/Economy/RewardFixture.h"
#include "tests/support/OnboardingFakes.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "engine/crypto/Base64.h"
#include "engine/storage/Storage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using game::CURRENCY;
using game::OnboardingDrawEntitlements;
using game::OnboardingDrawSource;
using game::OnboardingFailureGrowth;
using game::OnboardingRewardJournal;
using game::UserAssetsController;

// 50: the four-line gem box (coins, gems, a gift card, role shards, which pool in one counter); 51: another
// gem box; 52: a box without lines.
constexpr const char* kBoxes = R"([
  {"Id":50,"BoxLevel":2,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"10"}},
    {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"GEM","Value":"5"}},
    {"IsGuaranteed":true,"Reward":{"Type":5,"Key":"1004","Value":"0"}},
    {"IsGuaranteed":true,"Reward":{"Type":3,"Key":"RSR","Value":"7"}}]},
  {"Id":51,"BoxLevel":2,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"3"}}]},
  {"Id":52,"BoxLevel":2,"IsOpen":true,"BoxRewardModels":[]}])";

// Runs the draws against real save files and the boxes above. The helpers read the player's
// holdings through the controllers, and NextStart imitates a restart, so a test can tell what was
// stored from what was merely cached.
class OnboardingDrawTest : public economy_testing::RewardTest {
  protected:
    // The base fixture comes first, since Boot and the resets build on it. The growth and
    // controller state is static and would otherwise carry over from the test before.
    void SetUp() override {
        RewardTest::SetUp();
        Boot(kBoxes);
        game::OnboardingGrowth::Reset();
        OnboardingFailureGrowth::Reset();
        game::OnboardingController::Reset();
    }
    // The static growth state is dropped while the base fixture is still up, in the reverse order
    // of SetUp.
    void TearDown() override {
        game::OnboardingGrowth::Reset();
        OnboardingFailureGrowth::Reset();
        RewardTest::TearDown();
    }
    static game::OnboardingProgress& Progress() { return testing_support::Progress(); }
    static int Coins() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN); }
    static int Gems() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM); }
    // Read with an empty role because shards share one pool: the 7 that box 50 pays for RSR show
    // up here.
    static int Shards() { return UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount; }
    // Counts the openings recorded under one transaction key: 0 means never paid, 1 paid once, and
    // more would mean a repeated payout.
    static std::size_t History(const std::string& key) {
        std::size_t n = 0;
        for (const auto& opening : game::RewardController::GetUserOpenBoxDatas()) n += opening.Key == key;
        return n;
    }
    // A new process on the same folder: every cache read afresh, both journals put back first.
    static void NextStart() {
        // The storage is closed and the caches are dropped before the journals recover, so the
        // first read afterwards sees the records as they were put back.
        engine::Storage::Close();
        game::UserAssetsManager::Instance().ResetCacheForTests();
        ForgetRewards();
        // Both recoveries must succeed, also when no journal waits. A test that expects a refused
        // recovery therefore has to go through these steps by hand.
        EXPECT_TRUE(game::UserAssetsClaimJournal::Recover());
        EXPECT_TRUE(OnboardingRewardJournal::Recover());
    }
    // Matches by prefix, so it finds the journal itself as well as a copy set aside with a longer
    // name. An empty set means that nothing is left of either.
    std::set<std::string> JournalLeftovers() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(engine::Storage::SaveGames().folder()))
            if (entry.path().filename().string().starts_with(OnboardingRewardJournal::kFileName))
                found.insert(entry.path().filename().string());
        return found;
    }
};

// ---- the journal ------------------------------------------------------------------------------------

TEST_F(OnboardingDrawTest, OnboardingRewardJournalIsASecondClaimJournalOverEveryCoveredSaveFile) {
    EXPECT_EQ(OnboardingRewardJournal::Journal().filename(), ".onboarding-growth-payout");
    EXPECT_EQ(OnboardingRewardJournal::Journal().parent_path(), engine::Storage::SaveGames().folder());
    EXPECT_EQ(OnboardingRewardJournal::Keys(), game::ClaimJournal::Keys());
    // An ordered_json keeps the members as the file has them; the plain json type would sort them
    // and hide the order compared below.
    nlohmann::ordered_json seen;
    EXPECT_TRUE(OnboardingRewardJournal::Apply([&] {
        // The journal is read from inside the claim, because it is on disk only while the claim
        // runs: it is written before the body starts and gone once Apply has returned.
        seen = nlohmann::ordered_json::parse(std::ifstream(OnboardingRewardJournal::Journal()));
        EXPECT_TRUE(game::ClaimJournal::InClaim());
    }));
    std::vector<std::string> members;
    for (auto it = seen.begin(); it != seen.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, game::ClaimJournal::Keys());
    EXPECT_EQ(members.front(), "LocalUserImagePackGameDatas");
    EXPECT_EQ(members.back(), "UserData");
    EXPECT_TRUE(JournalLeftovers().empty());
}

TEST_F(OnboardingDrawTest, OnboardingRewardJournalRefusesKeysThatAreNoCoveredFileAndKeepsTheJournalAside) {
    // None of the three is a plain file name: "." and ".." name folders, and "a/b" lies in a
    // subfolder.
    for (const char* key : {"..", ".", "a/b"}) {
        SCOPED_TRACE(key);
        const int coins = Coins();
        nlohmann::ordered_json journal;
        // A valid member stands before the bad one. Applied, it would turn the currency record
        // into an empty list, so unchanged coins show that the keys are checked before anything is
        // written.
        journal[game::LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey] =
            engine::Base64::Encode(std::string_view("[]"));
        journal[key] = nullptr;
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk when Recover reads it.
        std::ofstream(OnboardingRewardJournal::Journal()) << journal.dump();
        log_->Clear();
        EXPECT_FALSE(OnboardingRewardJournal::Recover()) << "logged, not raised";
        EXPECT_EQ(log_->Count("Invalid onboarding journal save key.", engine::LogLevel::Error), 1);
        EXPECT_EQ(Coins(), coins) << "not one member applied";
        const std::set<std::string> left = JournalLeftovers();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(left.begin()->starts_with(".onboarding-growth-payout.corrupt-")) << *left.begin();
        // Removed so that the next key again finds exactly one leftover.
        std::filesystem::remove(engine::Storage::SaveGames().folder() / *left.begin());
        // Kept aside, it never blocks nor comes back.
        EXPECT_TRUE(OnboardingRewardJournal::Apply([] {}));
    }
}

TEST_F(OnboardingDrawTest, OnboardingRewardJournalAndTheAssetsJournalRefuseWhileEitherWaits) {
    // A journal written by hand stands for an interrupted payout. While it waits, both Apply calls
    // refuse before running their body, which would otherwise change records that recovery is
    // about to put back.
    std::ofstream(OnboardingRewardJournal::Journal()) << R"({"UserData":null})";
    bool ran = false;
    EXPECT_FALSE(game::UserAssetsClaimJournal::Apply([&] { ran = true; }));
    EXPECT_FALSE(OnboardingRewardJournal::Apply([&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_GE(
        log_->Count("An interrupted onboarding payout must recover on restart.", engine::LogLevel::Error), 2);
    // Recovery takes the waiting journal away, and claims run again from here on.
    EXPECT_TRUE(OnboardingRewardJournal::Recover());
    EXPECT_TRUE(game::UserAssetsClaimJournal::Apply([&] { ran = true; }));
    EXPECT_TRUE(ran);

    // The other way round.
    std::ofstream(game::UserAssetsClaimJournal::Journal().Journal()) << R"({"UserData":null})";
    // The draw is granted first, so its refusal comes from the waiting assets journal and not from
    // a missing entitlement. It stays unsettled and can still be drawn later.
    testing_support::GrantFailureGrowthDraw(50);
    EXPECT_FALSE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50));
    EXPECT_FALSE(Progress().FailureGrowthDrawSettled);
    EXPECT_TRUE(game::UserAssetsClaimJournal::Recover());
}

TEST_F(OnboardingDrawTest, OnboardingRewardJournalPutsAThrowingPayoutBackAtOnceWithItsBadges) {
    const int coins = Coins();
    int shown = 0;
    // The 40 coins are added before the throw. Apply catches the exception, restores the records
    // and answers false, so the caller sees neither the exception nor the coins.
    EXPECT_FALSE(OnboardingRewardJournal::Apply([&] {
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 40, game::GetRewardWay::BOX);
        game::ClaimJournal::AfterCommit([&] { ++shown; });
        throw std::runtime_error("half way");
    }));
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(shown, 0) << "what a put-back claim would have shown is dropped";
    EXPECT_TRUE(JournalLeftovers().empty());
    // The count reaches 1 and not 2: the callback queued by the failed claim was dropped, not
    // carried over into this one.
    EXPECT_TRUE(OnboardingRewardJournal::Apply([&] { game::ClaimJournal::AfterCommit([&] { ++shown; }); }));
    EXPECT_EQ(shown, 1) << "and shown once a claim commits";
}

// ---- the draws --------------------------------------------------------------------------------------

TEST_F(OnboardingDrawTest, OnboardingDrawPaysTheStoredLinesOnceAndOnlyForItsBox) {
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(50), OnboardingDrawSource::None) << "not granted yet";
    testing_support::GrantFailureGrowthDraw(50);
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(50), OnboardingDrawSource::FailureGrowth);
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(51), OnboardingDrawSource::None) << "another gem box";
    EXPECT_FALSE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 51));
    // An entitlement is tied to both its source and its box: the right source with box 51 fails,
    // and so does the right box with the growth source.
    EXPECT_FALSE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::Growth, 50)) << "not the growth draw";

    // Taken before the draw, since the checks compare differences: box 50 adds 10 coins and 5 gems
    // to whatever the player already holds.
    const int coins = Coins(), gems = Gems();
    std::vector<std::string> shardActions;
    game::EventManager::OnUserActionsEvent.Subscribe(
        [&](game::UserActionsType type, engine::Decimal, std::string key, std::string, bool) {
            if (type == game::UserActionsType::GetRoleShards) shardActions.push_back(key);
        });
    const auto lines = OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50);
    // Cleared before the ASSERT, which leaves the test when it fails: the handler refers to a
    // local list that would then be gone.
    game::EventManager::OnUserActionsEvent.Clear();
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 4u);
    EXPECT_EQ(Coins(), coins + 10);
    EXPECT_EQ(Gems(), gems + 5);
    // The gift card's line has the value "0", yet drawing it gives the player the element.
    EXPECT_TRUE(game::ElementController::GetUserElementConfig(1004));
    EXPECT_EQ(Shards(), 7) << "in the one pool every role draws on";
    EXPECT_EQ(shardActions, std::vector<std::string>{"RSR"}) << "reported for the role they came for";
    EXPECT_EQ(History("onboarding-failure-growth-diamond-v1"), 1u);
    EXPECT_TRUE(Progress().FailureGrowthDrawSettled);
    // The settled mark and the pending step after the draw are both set by the time Draw returns.
    // The first makes Resolve answer None from then on.
    EXPECT_TRUE(Progress().FailureGrowthAfterDrawPending);
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(50), OnboardingDrawSource::None);
    EXPECT_FALSE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50)) << "once";
    EXPECT_EQ(Coins(), coins + 10);
}

TEST_F(OnboardingDrawTest, OnboardingDrawRefusesASecondDrawWhileOneIsBeingPaid) {
    testing_support::GrantFailureGrowthDraw(50);
    // The outer optional tells whether the handler ran, the inner one what Draw answered. With a
    // single level, a handler that was never called would look like a refusal.
    std::optional<std::optional<std::vector<game::IsHasRewardModel>>> inner;
    // A badge of the payout that asks for the draw again (as a tap on the page would) gets nothing.
    game::EventManager::OnUserAssetsCurrencyUpdate.Subscribe([&](auto&&...) {
        // Asks once and keeps the first answer, because a payout with coins and gems can raise the
        // currency event more than once.
        if (!inner) inner = OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50);
    });
    const int coins = Coins();
    ASSERT_TRUE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50));
    ASSERT_TRUE(inner.has_value());
    EXPECT_FALSE(*inner);
    EXPECT_EQ(Coins(), coins + 10) << "paid once";
    EXPECT_EQ(History("onboarding-failure-growth-diamond-v1"), 1u);
    EXPECT_FALSE(OnboardingFailureGrowth::Drawing()) << "the mark is cleared when the draw ends";
}

TEST_F(OnboardingDrawTest, OnboardingDrawOfAnEmptyBoxStoresNothingAndStaysFree) {
    testing_support::GrantFailureGrowthDraw(52);
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(52), OnboardingDrawSource::FailureGrowth);
    // With no lines to pay, the draw ends before anything is stored or settled. The grant is not
    // used up, so Resolve still offers the box afterwards.
    EXPECT_FALSE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 52));
    EXPECT_TRUE(Progress().FailureGrowthDrawRewards.empty());
    EXPECT_FALSE(Progress().FailureGrowthDrawSettled);
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(52), OnboardingDrawSource::FailureGrowth);
    EXPECT_FALSE(OnboardingFailureGrowth::Drawing());
}

TEST_F(OnboardingDrawTest, OnboardingDrawWhosePayoutIsNotSavedIsPutBackAndPaysTheSameLinesLater) {
    testing_support::GrantFailureGrowthDraw(50);
    const int coins = Coins();
    // The box history refuses its write: the whole payout is put back at once.
    engine::Storage::SaveGames().Protect(game::LocalUserSGFKey::LocalUserOpenBoxDatas_SGFkey);
    // One refused record is enough to undo the claim, including the coins, even though the
    // currency record itself can be written.
    EXPECT_FALSE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50));
    EXPECT_EQ(Coins(), coins) << "put back in this run";
    // Restarting shows that the files were put back too, not just the values in memory. It also
    // lifts the protection, so the draw below can succeed.
    NextStart();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Shards(), 0);
    EXPECT_FALSE(Progress().FailureGrowthDrawSettled);
    // A copy, so the comparison below does not depend on what the second draw does to the stored
    // list.
    const auto stored = Progress().FailureGrowthDrawRewards;
    ASSERT_EQ(stored.size(), 4u) << "the draw itself stays stored";
    const auto lines = OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50);
    ASSERT_TRUE(lines);
    // Equal text means that the second draw paid the stored lines and did not roll new ones.
    EXPECT_EQ(engine::json::ToJson(*lines), engine::json::ToJson(stored));
    EXPECT_EQ(Coins(), coins + 10);
}

// A grant the store refuses (its record protected, as a full disk refuses it) undoes the whole payout:
// the draw is not marked paid, nothing is kept, and the next draw pays the same lines once.
TEST_F(OnboardingDrawTest, OnboardingDrawRefusedGrantUndoesThePayoutAndTheDrawStaysFree) {
    testing_support::GrantFailureGrowthDraw(50);
    // The grant has to be on disk before the snapshot is taken, otherwise each round would restore
    // files without it and there would be nothing to draw.
    ASSERT_TRUE(game::OnboardingController::Save());
    NextStart();
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    const int coins = Coins(), gems = Gems();
    // The payout writes coins, gems, gift card and shards in that order, so the three records
    // refuse at different depths: at the first line, after both currencies, and after the gift
    // card.
    for (const char* refused : {game::LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey, "LocalUserElementData",
                                game::LocalUserSGFKey::LocalUserAssetsRoleShardsDatas_SGFkey}) {
        SCOPED_TRACE(refused);
        // Restores the snapshot. A key without bytes had no file, so it is deleted rather than
        // written empty; otherwise the files would not match the starting state.
        for (const auto& [key, bytes] : before) {
            if (bytes)
                engine::Storage::SaveGames().WriteText(key, *bytes);
            else
                engine::Storage::SaveGames().Delete(key);
        }
        // The restart makes the caches read the restored files. It has to come before Protect,
        // since reopening the store lifts the protection.
        NextStart();
        engine::Storage::SaveGames().Protect(refused);
        // Cleared so that the count below covers this round alone.
        log_->Clear();
        EXPECT_FALSE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50));
        EXPECT_GE(log_->Count("could not be saved", engine::LogLevel::Error), 1);
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(Gems(), gems);
        EXPECT_EQ(Shards(), 0);
        EXPECT_FALSE(game::ElementController::GetUserElementConfig(1004));
        EXPECT_EQ(History(OnboardingFailureGrowth::DrawTransactionId), 0u);
        EXPECT_FALSE(Progress().FailureGrowthDrawSettled);
        // A payout undone in the same run leaves no journal behind, so it does not block later
        // claims.
        EXPECT_TRUE(JournalLeftovers().empty());
        EXPECT_EQ(OnboardingDrawEntitlements::Resolve(50), OnboardingDrawSource::FailureGrowth)
            << "still free";
        NextStart();  // the store takes the record again
        ASSERT_EQ(Progress().FailureGrowthDrawRewards.size(), 4u) << "the draw stays stored";
        // Taken before the draw, so the paid lines are compared with what was stored while the
        // payout was still refused.
        const std::string stored = engine::json::ToJson(Progress().FailureGrowthDrawRewards);
        const auto lines = OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50);
        ASSERT_TRUE(lines);
        EXPECT_EQ(engine::json::ToJson(*lines), stored);
        EXPECT_EQ(Coins(), coins + 10);
        EXPECT_EQ(Shards(), 7);
        EXPECT_EQ(History(OnboardingFailureGrowth::DrawTransactionId), 1u);
    }
}

// A payout stopped half way leaves its journal; at the next start the records are put back all together
// or, when the disk cannot take them, not at all: the journal then stays for the start after (never
// kept aside with the records half restored), claims wait, and that start puts them back whole.
TEST_F(OnboardingDrawTest, OnboardingJournalPutBackIsWholeOrTheJournalStaysForTheNextStart) {
    testing_support::GrantFailureGrowthDraw(50);
    // The draw as its first step stores it, before the journal is written.
    Progress().FailureGrowthDrawRewards = game::RewardController::OpenBoxReward(
        50, game::GetBoxWay::BOXBLIND, OnboardingFailureGrowth::DrawTransactionId, false);
    // With the lines already saved, the draw goes straight to its payout, so the first three
    // writes counted below are the coins, the gems and the gift card.
    ASSERT_TRUE(game::OnboardingController::Save());
    NextStart();
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    const int coins = Coins();
    auto pay = [] {
        return OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50).has_value();
    };
    struct Case {
        const char* name;
        // Called only after the storage has been closed and the caches dropped, since closing it
        // later would lift the refusal before recovery meets it.
        std::function<void()> refuse;  // what the disk refuses at the start
    };
    const Case cases[] = {
        {"a full disk",
         [] {
             // Fails writes with ENOSPC, as a full disk does. The other case refuses a single
             // record, where a careless recovery could restore the rest and leave a mix.
             engine::Storage::SaveGames().InjectFaults({0, ENOSPC, 0});
         }},
        {"one record refused",
         [] { engine::Storage::SaveGames().Protect(game::LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [key, bytes] : before) {
            if (bytes)
                engine::Storage::SaveGames().WriteText(key, *bytes);
            else
                engine::Storage::SaveGames().Delete(key);
        }
        NextStart();
        // Stopped after the coins, the gems and the gift card were written, before the rest.
        ASSERT_TRUE(testing_support::RunKilledAfterWrite(pay, 3));
        // The steps of NextStart without its two recoveries, because the onboarding journal is
        // expected to fail here and NextStart demands success.
        engine::Storage::Close();
        game::UserAssetsManager::Instance().ResetCacheForTests();
        ForgetRewards();
        const testing_support::SavedFiles stopped = testing_support::ClaimJournalFiles();
        // The stopped payout must have changed something, otherwise finding the files equal to
        // this snapshot later would prove nothing.
        ASSERT_NE(stopped, before);
        c.refuse();
        log_->Clear();
        // The assets journal recovers even now, since this payout left it nothing to put back.
        EXPECT_TRUE(game::UserAssetsClaimJournal::Recover());
        EXPECT_FALSE(OnboardingRewardJournal::Recover());
        EXPECT_EQ(log_->Count("stays for the next start", engine::LogLevel::Error), 1);
        // The injected faults end here, so on the full disk case the refusals below come from the
        // waiting journal and not from failing writes.
        engine::Storage::SaveGames().InjectFaults({});
        EXPECT_EQ(testing_support::ClaimJournalFiles(), stopped) << "not one record put back";
        EXPECT_EQ(JournalLeftovers(), std::set<std::string>{OnboardingRewardJournal::kFileName})
            << "not aside";
        EXPECT_FALSE(game::UserAssetsClaimJournal::Apply([] {})) << "claims wait for it";
        EXPECT_FALSE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50));
        // A second recovery in the same run is refused and leaves the files as they were; the
        // journal has to wait for a real restart.
        EXPECT_FALSE(OnboardingRewardJournal::Recover()) << "not in this run, once it read the records";
        EXPECT_EQ(testing_support::ClaimJournalFiles(), stopped);

        // The next start puts everything back, and the draw pays its stored lines once.
        NextStart();
        EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
        EXPECT_TRUE(JournalLeftovers().empty());
        ASSERT_TRUE(OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50));
        // The stopped payout had already written its coins once. A total of 10 and not 20 shows
        // that they were taken back before the draw paid again.
        EXPECT_EQ(Coins(), coins + 10);
        EXPECT_EQ(Shards(), 7);
        EXPECT_EQ(History(OnboardingFailureGrowth::DrawTransactionId), 1u);
    }
}

// ---- killed in the middle ---------------------------------------------------------------------------

TEST_F(OnboardingDrawTest, OnboardingPayoutKillLeavesTheFilesBeforeOrAfterAndTheNextDrawPaysTheSameLines) {
    testing_support::GrantFailureGrowthDraw(50);
    // The draw as the first step stores it, before any payout.
    Progress().FailureGrowthDrawRewards = game::RewardController::OpenBoxReward(
        50, game::GetBoxWay::BOXBLIND, OnboardingFailureGrowth::DrawTransactionId, false);
    ASSERT_EQ(Progress().FailureGrowthDrawRewards.size(), 4u);
    ASSERT_TRUE(game::OnboardingController::Save());
    // Kept as text outside the progress record, so it survives the restarts and can be compared
    // with the last draw.
    const std::string stored = engine::json::ToJson(Progress().FailureGrowthDrawRewards);
    (void)game::RewardController::GetUserOpenBoxDatas();
    NextStart();
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    const int coins = Coins(), gems = Gems();
    auto pay = [] {
        return OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50).has_value();
    };

    // With 0 the payout is not killed and runs to its end, hence the false.
    ASSERT_FALSE(testing_support::RunKilledAfterWrite(pay, 0));
    NextStart();
    // This snapshot and the one before the payout are the two states a stopped payout may leave
    // after a restart.
    const testing_support::SavedFiles after = testing_support::ClaimJournalFiles();
    ASSERT_NE(after, before);
    auto putBefore = [&] {
        for (const auto& [key, bytes] : before) {
            if (bytes)
                engine::Storage::SaveGames().WriteText(key, *bytes);
            else
                engine::Storage::SaveGames().Delete(key);
        }
        NextStart();
        // Checks that restoring and restarting change no file by themselves, so any difference
        // found later comes from the payout.
        ASSERT_EQ(testing_support::ClaimJournalFiles(), before);
    };

    // Kills the payout after its first write, then after its second and so on, until a run ends by
    // itself. This covers each point between two writes without knowing their number.
    int killAfter = 1;
    for (;; ++killAfter) {
        SCOPED_TRACE(killAfter);
        putBefore();
        const bool killed = testing_support::RunKilledAfterWrite(pay, killAfter);
        // The restart comes before the comparison, because the files may well be mixed right after
        // the kill; recovery is what has to bring them to one of the two states.
        NextStart();
        const testing_support::SavedFiles now = testing_support::ClaimJournalFiles();
        EXPECT_TRUE(now == before || now == after) << "a mix of the two";
        if (!killed) break;
        // Bounds the loop, so a payout that never finished would fail the test instead of hanging
        // it.
        ASSERT_LT(killAfter, 200);
    }
    EXPECT_GE(killAfter, 4) << "the payout writes each reward's file and the record";
    // Stopped half way once more: the next draw pays the same lines.
    putBefore();
    // Half of the count that no longer killed lies among those that did: if the loop ended at 6,
    // the payout stops here after its third write.
    ASSERT_TRUE(testing_support::RunKilledAfterWrite(pay, killAfter / 2));

    // Whatever stop came last, the next draw (or none, when it had committed) ends with each reward
    // held once and one history record.
    NextStart();
    // A stop before the commit leaves the draw open and it pays now; one after the commit leaves
    // it settled, and drawing again would be refused. The totals below are the same either way.
    if (!Progress().FailureGrowthDrawSettled) {
        const auto lines = OnboardingDrawEntitlements::Draw(OnboardingDrawSource::FailureGrowth, 50);
        ASSERT_TRUE(lines);
        EXPECT_EQ(engine::json::ToJson(*lines), stored);
    }
    // One more restart, so the totals are read from the files and not from what the draw left in
    // memory.
    NextStart();
    EXPECT_EQ(Coins(), coins + 10);
    EXPECT_EQ(Gems(), gems + 5);
    EXPECT_TRUE(game::ElementController::GetUserElementConfig(1004));
    EXPECT_EQ(Shards(), 7);
    EXPECT_EQ(History(OnboardingFailureGrowth::DrawTransactionId), 1u);
    EXPECT_TRUE(Progress().FailureGrowthDrawSettled);
}

}  // namespace
