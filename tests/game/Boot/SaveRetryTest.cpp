// A full disk during play: records whose write failed are saved again once space returns (every few
// seconds, at a scene change, at exit), each as its owner holds it then, and the player is told once.
#include "tests/game/Economy/EconomyFixture.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "game/Boot/SaveRetry.h"
#include "game/Core/ClaimJournal.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Core/UnsavedRecords.h"
#include "game/Core/UserGameDataController.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/LiveFeatures/UserActionsManager.h"
#include "game/LiveFeatures/UserLocalChestDataManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingRewardJournal.h"
#include "game/Store/AFManager.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "platform/attribution/AttributionService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::CURRENCY;
using game::GetRewardWay;
using game::LocalKeyData;
using game::LocalUserSGFKey;
using game::SaveRetry;
using game::UnsavedRecords;
using game::UserAssetsController;

class SaveRetryTest : public economy_testing::EconomyTest {
  protected:
    // State that lives as long as the process is reset before the owners load, so nothing waiting
    // from an earlier test is retried here. The toast layer exists before the retry is installed,
    // so the first failure already has a place to be shown.
    void SetUp() override {
        EconomyTest::SetUp();
        UnsavedRecords::ResetForTests();
        game::UserActionsManager::Instance().ResetForTests();
        game::PlayerGameDataManager::ResetCacheForTests();
        LoadCommonConfig("{}");
        UserAssetsController::Init();  // 20 coins
        game::UserGameDataController::InitUserGameData();
        engine::Screen::SetSize(720, 1280);
        engine::Screen::SetSafeArea({0, 0, 720, 1280});
        {
            engine::ConstructionScope scope;
            auto* canvas = engine::UIFactory::CreateCanvas("Canvas");
            toasts_ = game::BuildToastLayer(canvas->transform());
        }
        // Hidden toasts are collected here, as the layer counts only those still on screen. The
        // handler holds this, which is why TearDown clears the event.
        game::ToastsManager::OnToastHidden.Subscribe(
            [this](game::ToastMessage m) { shown_.push_back(m.Content); });
        SaveRetry::Install();
        StepFrames(2);
    }
    // Writing is allowed again first, so that neither the rest of the clean-up nor the next test
    // meets a full disk.
    void TearDown() override {
        FailWrites(false);
        game::ToastsManager::OnToastHidden.Clear();
        UnsavedRecords::ResetForTests();
        game::UserActionsManager::Instance().ResetForTests();
        game::PlayerGameDataManager::ResetCacheForTests();
        EconomyTest::TearDown();
    }
    // Reads the file and not the owner's memory; the tests depend on telling the two apart while
    // the disk is full. An unreadable or missing profile gives an empty name.
    static std::string StoredName() {
        auto profile = nlohmann::json::parse(StoredText(LocalKeyData::UserData), nullptr, false);
        return profile.is_object() ? profile.value("Name", "") : "";
    }
    // Answers -1 when there is no list or no coin entry in it, which keeps a missing record apart
    // from a balance of 0.
    static int StoredCoins() {
        for (const auto& r :
             Stored<game::UserAssetsCurrencyModel>(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey)
                 .value_or(std::vector<game::UserAssetsCurrencyModel>{}))
            if (r.currencyType == CURRENCY::COIN) return r.currencyCount;
        return -1;
    }
    // Seconds of online time in the stored action log.
    static double StoredOnlineSeconds() {
        double seconds = 0;
        for (const auto& r : Stored<game::UserActionsModel>(LocalUserSGFKey::LocalUserActionsDatas_SGFkey)
                                 .value_or(std::vector<game::UserActionsModel>{}))
            if (r.type == game::UserActionsType::OnlineTime) seconds += r.Count.ToDouble();
        return seconds;
    }
    // A missing record or field counts as on, so false means that a change to off has really
    // reached the disk.
    static bool StoredAudioOn() {
        auto data = nlohmann::json::parse(StoredText(LocalKeyData::UserGameData), nullptr, false);
        return !data.is_object() || data.value("isAudioOn", true);
    }
    // A new process on the same folder: the journals put back first, then the owners read again.
    static void NextStart() {
        // The order is that of a start: memory is dropped, the journals put unfinished claims back
        // on the disk, and only then do the owners register and read. Owners that read earlier
        // could hold values which the journal is about to replace.
        Restart();
        game::PlayerGameDataManager::ResetCacheForTests();
        game::UserActionsManager::Instance().ResetForTests();
        UnsavedRecords::ResetForTests();
        EXPECT_TRUE(game::UserAssetsClaimJournal::Recover());
        EXPECT_TRUE(game::OnboardingRewardJournal::Recover());
        SaveRetry::RegisterOwners();
    }
    // A claim that writes the coins, then meets a full disk: its undo cannot put the coins back.
    static bool ClaimThatFillsTheDisk() {
        // The gain raises the stored coins from 20 to 120 while writing still works. The throw
        // then makes the journal undo the claim, but writing back 20 fails, so 120 stays on the
        // disk and the journal file is kept. The result is false.
        return game::UserAssetsClaimJournal::Apply([] {
            UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::TEST);
            FailWrites();
            throw std::runtime_error("the next write failed");
        });
    }
    // Toasts on screen now, and shown and gone.
    int Toasts() const { return toasts_->visibleCount() + static_cast<int>(shown_.size()); }

    game::ToastsManager* toasts_ = nullptr;
    std::vector<std::string> shown_;
};

TEST_F(SaveRetryTest, AFullDiskIsSavedAgainOnceSpaceReturnsWithOneToastAndOnlyWhatTheOwnersHold) {
    // Taken before the change, because the check at the end compares the growth and not a fixed
    // total.
    const double online = StoredOnlineSeconds();
    FailWrites();
    game::UserGameDataController::SetUserData("Mira");  // kept in memory by its owner
    game::UserActionsManager::Instance().UpdateOnlineTime(30);
    // Starts as true, so that only a callback reporting a refusal can make the check below pass.
    bool added = true;
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::TEST,
                                                     [&](bool ok) { added = ok; });
    EXPECT_FALSE(added) << "a gain not saved is refused and put back in memory";
    // The keys do not come in the order of failure: UserData failed first and is listed last. The
    // refused gain leaves the currency key waiting too, although its owner is back at 20 coins.
    EXPECT_EQ(
        UnsavedRecords::Keys(),
        (std::vector<std::string>{LocalUserSGFKey::LocalUserActionsDatas_SGFkey,
                                  LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey, LocalKeyData::UserData}));
    StepFrames(1);
    EXPECT_EQ(Toasts(), 1) << "one toast for the first failure, none for the next ones";

    // Still full: every try fails, nothing changes on disk, no second toast.
    StepSeconds(4 * SaveRetry::kIntervalSeconds);
    EXPECT_EQ(UnsavedRecords::Keys().size(), 3u);
    EXPECT_NE(StoredName(), "Mira");
    EXPECT_EQ(shown_, std::vector<std::string>{game::LocaleManager::Text(SaveRetry::kToastKey)});
    EXPECT_EQ(toasts_->visibleCount(), 0);

    // Space returns: the next try saves each record as its owner holds it.
    FailWrites(false);
    // The extra tenth of a second makes sure that a full interval has passed, whatever the time
    // since the last failed try.
    StepSeconds(SaveRetry::kIntervalSeconds + 0.1);
    EXPECT_TRUE(UnsavedRecords::Keys().empty());
    EXPECT_EQ(StoredName(), "Mira");
    EXPECT_EQ(StoredOnlineSeconds(), online + 30);
    EXPECT_EQ(StoredCoins(), 20) << "the refused gain is not written by the retry";
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);
    // Exactly one line: once saved, the record has left the waiting list and is not written again
    // by later tries.
    EXPECT_EQ(log_->Count("[SaveRecords] UserData is saved again after"), 1);

    // A new spell of failures tells the player again.
    FailWrites();
    game::UserGameDataController::SetUserData("Noor");
    StepFrames(1);
    // One toast from the first spell and one from this one. The count of waiting records fell to
    // zero in between, which is what separates two spells.
    EXPECT_EQ(Toasts(), 2);
}

TEST_F(SaveRetryTest, AtASceneChangeAndAtExitTheWaitingRecordsAreSavedAtOnce) {
    // An empty scene is enough, as only the change itself matters here.
    engine::SceneManager::RegisterScene("SaveRetryEmpty", [](engine::Scene&) {});
    struct Case {
        const char* name;
        void (*when)();
    };
    const Case cases[] = {
        {"scene change", [] { engine::SceneManager::LoadScene("SaveRetryEmpty"); }},
        {"exit", [] { engine::Application::NotifyQuitting(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing fails just for the length of the change. By the time the event comes there is
        // space again, but no try has been made yet, so the record is still waiting.
        FailWrites();
        // The case's own name serves as the player name, so the second case cannot pass on what
        // the first one saved.
        game::UserGameDataController::SetUserData(c.name);
        FailWrites(false);
        c.when();
        StepFrames(1);  // far less than the interval
        EXPECT_TRUE(UnsavedRecords::Keys().empty());
        EXPECT_EQ(StoredName(), c.name);
    }
}

TEST_F(SaveRetryTest, AClaimWhoseUndoFoundTheDiskFullIsPutBackOnceSpaceReturnsAndClaimsRunAgain) {
    // The path of the journal file; its presence on the disk is what tells that a claim is not
    // settled.
    const auto journal = game::UserAssetsClaimJournal::Journal().Journal();
    const bool committed = game::UserAssetsClaimJournal::Apply([] {
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::TEST);
        FailWrites();  // the disk fills before the claim's next write
        throw std::runtime_error("the next write failed");
    });
    EXPECT_FALSE(committed);
    ASSERT_TRUE(std::filesystem::exists(journal)) << "the undo could not put the coins back";
    // The claim's coins were written before the disk filled, 20 + 100, and the undo could not
    // write 20 over them.
    EXPECT_EQ(StoredCoins(), 120);
    // Even a claim that does nothing is refused: a new one would need the journal that still
    // describes the unfinished undo.
    EXPECT_FALSE(game::UserAssetsClaimJournal::Apply([] {})) << "claims wait for it";

    StepSeconds(2 * SaveRetry::kIntervalSeconds);
    EXPECT_TRUE(std::filesystem::exists(journal)) << "still full";
    FailWrites(false);
    // One try now has to put the coins back and remove the journal file, after which an empty
    // claim is accepted again.
    StepSeconds(SaveRetry::kIntervalSeconds + 0.1);
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_EQ(StoredCoins(), 20);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);
    EXPECT_TRUE(game::UserAssetsClaimJournal::Apply([] {}));
}

// The save retry beside a claim whose undo found the disk full: the undo puts back only what the claim
// changed, as it was when the claim began, and keeps every change the owners made since.
using SaveRetryBesideAnUndo = SaveRetryTest;

TEST_F(SaveRetryBesideAnUndo, ChangesRefusedBesideAnUnfinishedUndoAreSavedOnceItIsPutBack) {
    // Kept so that each round can end with the name it began with.
    const std::string name = StoredName();
    // std::function and not a function pointer, because the first case captures this to move the
    // clock.
    struct Case {
        const char* name;
        // What brings the changes to the disk once space returns.
        std::function<void()> saving;
    } cases[] = {
        {"the retry", [this] { StepSeconds(SaveRetry::kIntervalSeconds + 0.1); }},
        {"the next change, before the retry",
         [] {
             EXPECT_TRUE(game::UserGameDataController::SetUserData("Mira"));
             EXPECT_TRUE(game::PlayerGameDataManager::Instance().SetAudioOn(false));
         }},
    };
    // Each round goes through the same states: an undo that is stuck, two changes refused beside
    // it, and then space. The rounds differ in what comes first afterwards, a try of the retry or
    // another change by the player. No time passes in the second, so the change itself has to
    // finish the undo before it is saved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto journal = game::UserAssetsClaimJournal::Journal().Journal();
        EXPECT_FALSE(ClaimThatFillsTheDisk());
        ASSERT_TRUE(std::filesystem::exists(journal));
        EXPECT_EQ(StoredCoins(), 120) << "the claim's coins are still on the disk";
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20)
            << "the game shows the records as they were before the claim";
        EXPECT_TRUE(UnsavedRecords::Keys().empty()) << "the claim's own failed writes are not retried";

        // False means not on the disk; the owner still holds the new value, which is what the
        // retry writes later.
        EXPECT_FALSE(game::UserGameDataController::SetUserData("Mira"));
        EXPECT_FALSE(game::PlayerGameDataManager::Instance().SetAudioOn(false));
        EXPECT_EQ(UnsavedRecords::Keys(),
                  (std::vector<std::string>{LocalKeyData::UserData, LocalKeyData::UserGameData}));
        StepSeconds(2 * SaveRetry::kIntervalSeconds);
        EXPECT_TRUE(std::filesystem::exists(journal)) << "still full";

        FailWrites(false);
        // Emptied so that the count of 1 below belongs to this round alone.
        log_->Clear();
        c.saving();
        EXPECT_FALSE(std::filesystem::exists(journal));
        // Both halves matter here: the coins go back to the state before the claim, while the name
        // and the audio setting, changed after it began, stay as the player left them.
        EXPECT_EQ(StoredCoins(), 20);
        EXPECT_EQ(StoredName(), "Mira");
        EXPECT_FALSE(StoredAudioOn());
        EXPECT_EQ(game::UserGameDataController::GetUserData()->Name, "Mira");
        EXPECT_TRUE(UnsavedRecords::Keys().empty());
        EXPECT_EQ(log_->Count("[UserAssetsClaimJournal] The undone claim is put back whole"), 1);
        EXPECT_TRUE(game::UserAssetsClaimJournal::Apply([] {})) << "claims run again";

        // The next start finds what the player left.
        NextStart();
        EXPECT_EQ(game::UserGameDataController::GetUserData()->Name, "Mira");
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);
        // The next round needs another name and audio switched on again; otherwise "Mira" and the
        // audio setting would already be on the disk, and its checks would hold without any
        // saving.
        EXPECT_TRUE(game::UserGameDataController::SetUserData(name));
        EXPECT_TRUE(game::PlayerGameDataManager::Instance().SetAudioOn(true));
    }
}

// Fill, claim, refuse, free, in a process killed after each write in turn: the next start never finds
// the claim half kept, nor a saved change put back; run through, every change is on the disk.
TEST_F(SaveRetryBesideAnUndo, KilledAfterAnyWriteOfFillClaimRefuseFreeEveryChangeIsKept) {
    const std::string name = StoredName();
    // The answer tells whether a run that was not killed ended with every change on the disk.
    // Results of single calls are dropped because refusals are expected while the disk is full.
    auto play = [this] {
        (void)ClaimThatFillsTheDisk();
        (void)game::UserGameDataController::SetUserData("Mira");
        (void)game::PlayerGameDataManager::Instance().SetAudioOn(false);
        StepSeconds(2 * SaveRetry::kIntervalSeconds);
        FailWrites(false);
        StepSeconds(SaveRetry::kIntervalSeconds + 0.1);
        return StoredName() == "Mira" && !StoredAudioOn() && StoredCoins() == 20;
    };
    int killAfter = 1;
    // The kill moves one write further each round, and the loop ends with the first run that gets
    // to its end.
    for (; testing_support::RunKilledAfterWrite(play, killAfter); ++killAfter) {
        SCOPED_TRACE(killAfter);
        // Read before NextStart, which may rewrite records while it settles the journal; this is
        // the state the killed process really left.
        const std::string leftName = StoredName();
        const bool leftAudio = StoredAudioOn();
        // Either name is right, depending on whether the kill fell before or after the profile was
        // saved. The check after the next start is the stricter one: it must keep whichever was
        // found.
        EXPECT_TRUE(leftName == name || leftName == "Mira") << leftName;
        NextStart();
        EXPECT_EQ(StoredCoins(), 20) << "the claim is never half kept";
        EXPECT_EQ(StoredName(), leftName) << "nothing puts a saved change back";
        EXPECT_EQ(StoredAudioOn(), leftAudio);
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);
        EXPECT_EQ(game::UserGameDataController::GetUserData()->Name, leftName);
        // A bound on the rounds, so that a run which never gets through fails instead of looping
        // for ever.
        ASSERT_LT(killAfter, 20);
    }
    EXPECT_GE(killAfter, 4) << "the claim's coins, their put-back, then the two records";
    NextStart();
    EXPECT_EQ(game::UserGameDataController::GetUserData()->Name, "Mira");
    EXPECT_FALSE(StoredAudioOn());
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);
}

TEST_F(SaveRetryBesideAnUndo, AnUndoneClaimKeepsWhatTheOwnersHeldBeforeItSavedOrNot) {
    // A first run whose profile never reached the disk keeps its player id through an undo.
    engine::Storage::SaveGames().Delete(LocalKeyData::UserData);
    // With the stored profile deleted and writing refused, the owner makes up a new profile that
    // lives only in its memory. An undo that simply read the disk again would lose it and hand out
    // another id.
    game::PlayerGameDataManager::ResetCacheForTests();
    FailWrites();
    const std::optional<std::string> id = game::UserGameDataController::GetUserData()->Id;
    ASSERT_TRUE(id);
    EXPECT_FALSE(game::UserAssetsClaimJournal::Apply([] {
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::TEST);
        throw std::runtime_error("refused");
    }));
    // The undo finds no stored profile to return to, so what it keeps has to be the one in memory.
    EXPECT_EQ(game::UserGameDataController::GetUserData()->Id, id);
    FailWrites(false);
    StepSeconds(SaveRetry::kIntervalSeconds + 0.1);
    auto stored = nlohmann::json::parse(StoredText(LocalKeyData::UserData), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("Id", ""), *id);

    // A rename refused before a claim, which then touches the profile or not and is undone, is kept and
    // saved by the retry.
    const std::pair<const char*, bool> cases[] = {{"a claim of other records", false},
                                                  {"a claim that renames too", true}};
    for (const auto& [label, renames] : cases) {
        SCOPED_TRACE(label);
        // The rename is refused, yet "Mira" stays in the owner's memory. Space returns without the
        // clock moving, so the retry has not run when the claim begins: memory and disk differ at
        // that moment.
        FailWrites();
        EXPECT_FALSE(game::UserGameDataController::SetUserData("Mira"));
        FailWrites(false);
        const bool renamesToo = renames;
        EXPECT_FALSE(game::UserAssetsClaimJournal::Apply([renamesToo] {
            UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::TEST);
            // Here the claim does reach the disk with another name. Its undo must bring back
            // "Mira", the value held when the claim began, and neither "Noor" nor the older stored
            // name.
            if (renamesToo) EXPECT_TRUE(game::UserGameDataController::SetUserData("Noor"));
            throw std::runtime_error("refused");
        }));
        EXPECT_EQ(game::UserGameDataController::GetUserData()->Name, "Mira");
        // The undo must leave the key waiting, or nothing would ever bring the name from memory to
        // the disk.
        EXPECT_EQ(UnsavedRecords::Keys(), std::vector<std::string>{LocalKeyData::UserData});
        EXPECT_EQ(StoredCoins(), 20);
        StepSeconds(SaveRetry::kIntervalSeconds + 0.1);
        EXPECT_EQ(StoredName(), "Mira");
        // Leaves a saved name other than "Mira", so the next case has a change to refuse and save
        // again.
        EXPECT_TRUE(game::UserGameDataController::SetUserData("Player"));
    }
}

// A record already broken before a claim is kept aside by the claim, which writes its key anew: put
// back, the key holds no record again (the broken bytes stay in their kept-aside file), and every other
// record is put back around it, whether the claim is undone in this run or its process is killed.
TEST_F(SaveRetryBesideAnUndo, AClaimIsPutBackAroundARecordThatWasBrokenBeforeIt) {
    // The store is opened again by every restart: never held across one.
    auto store = []() -> engine::SaveGameStore& { return engine::Storage::SaveGames(); };
    const char* items = LocalUserSGFKey::LocalUserAssetsItemDatas_SGFkey;
    // Two records in a fixed order: the coins first, then the item list, whose key holds the
    // broken text. That puts some kills between the two.
    auto claim = [] {
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::TEST);
        UserAssetsController::AddUserAssetsPropDatas(game::PROP::GO1, 2, GetRewardWay::TEST);
    };
    // Counts only files that hold the broken bytes exactly, each comparison adding 0 or 1. A file
    // set aside with other content would be missing from the count.
    auto brokenAside = [&] {
        int found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(store().folder())) {
            const std::string file = entry.path().filename().string();
            if (file.starts_with(std::string(items) + ".corrupt-"))
                found += testing_support::ReadWholeFile(entry.path()) == "not json";
        }
        return found;
    };
    // Files set aside in earlier rounds are removed, so the count afterwards speaks of this round.
    // The restart makes the owners drop what they hold; without it the list in memory would hide
    // the broken file.
    auto breakItems = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(store().folder()))
            if (entry.path().filename().string().starts_with(std::string(items) + ".corrupt-"))
                std::filesystem::remove(entry.path());
        store().WriteText(items, "not json");
        Restart();
    };

    breakItems();
    EXPECT_FALSE(game::UserAssetsClaimJournal::Apply([&] {
        claim();
        throw std::runtime_error("refused");
    }));
    EXPECT_EQ(StoredCoins(), 20);
    // The key held nothing readable before the claim, so putting it back means removing the list
    // which the claim wrote, while the broken bytes remain in the file beside it.
    EXPECT_FALSE(store().Exists(items));
    EXPECT_EQ(brokenAside(), 1);
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 0);

    int killAfter = 1;
    int keptAside = 0;
    // The list is broken afresh each round, since the round before may have moved it aside.
    // killAfter is taken by reference and so follows the loop.
    auto killed = [&] {
        breakItems();
        return testing_support::RunKilledAfterWrite(
            [&] { return game::UserAssetsClaimJournal::Apply(claim); }, killAfter);
    };
    for (; killed(); ++killAfter) {
        SCOPED_TRACE(killAfter);
        NextStart();
        // Every killed run, even one stopped after its last write, counts as not finished and is
        // put back to 20 coins by the journals.
        EXPECT_EQ(StoredCoins(), 20);
        // Killed before the claim read the broken list, it stands; after, it is kept aside, never lost.
        if (store().ReadText(items) == std::optional<std::string>("not json"))
            EXPECT_EQ(brokenAside(), 0);
        else
            EXPECT_TRUE(!store().Exists(items) && brokenAside() == 1 && ++keptAside);
        ASSERT_LT(killAfter, 20);
    }
    EXPECT_GE(killAfter, 3) << "the coins, the new item list and the prop";
    // Without this check the loop could pass with each kill falling before the claim read the
    // list, and the harder half of the rule would go untested.
    EXPECT_GE(keptAside, 1) << "killed after the claim kept the broken list aside";
    NextStart();
    // The last run was not killed, so its claim stands across the restart: 20 + 100 coins and 2 of
    // the prop.
    EXPECT_EQ(StoredCoins(), 120);
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 2);
}

// The attribution state also lives as long as the process, so it is reset on both sides of a test;
// events sent in one would otherwise be counted in the next.
class SaveRetryOwners : public SaveRetryTest {
  protected:
    void SetUp() override {
        SaveRetryTest::SetUp();
        game::AFManager::ResetForTests();
        platform::AttributionService::Reset();
    }
    void TearDown() override {
        game::AFManager::ResetForTests();
        platform::AttributionService::Reset();
        SaveRetryTest::TearDown();
    }
};

TEST_F(SaveRetryOwners, EveryKeyTheGameWritesHasAnOwnerThatWritesItAgainFromMemory) {
    // The attribution record is added by hand because it is not among the claim journal's keys.
    // Sets are compared, so order does not matter, but a difference on either side fails: a key
    // without an owner as well as an owner for a key not listed.
    std::vector<std::string> written = game::ClaimJournal::Keys();
    written.push_back(LocalKeyData::AFLocalData);
    const std::vector<std::string> owned = UnsavedRecords::OwnedKeys();
    EXPECT_EQ(std::set<std::string>(owned.begin(), owned.end()),
              std::set<std::string>(written.begin(), written.end()));

    // Two owners write only what they read: the chest's chain (read by the home) and the box log.
    game::UserLocalChestDataManager::InitLocalData();
    (void)game::RewardController::GetUserOpenBoxDatas();
    auto& store = engine::Storage::SaveGames();
    // Nothing has to fail for real: the file is deleted and a failed write is noted by hand. If
    // the file is there after the retry, its content can only have come from the owner's memory.
    for (const std::string& key : written) {
        SCOPED_TRACE(key);
        (void)store.Delete(key);
        UnsavedRecords::NoteWrite(key, false, "No space left on device");
        log_->Clear();
        // No record may be left waiting, and the two log checks below rule out that the key was
        // dropped for want of an owner or of something to write.
        EXPECT_EQ(UnsavedRecords::Retry(), 0u);
        EXPECT_TRUE(store.Exists(key)) << "its owner wrote the record it holds";
        EXPECT_EQ(log_->Count("has no owner"), 0);
        EXPECT_EQ(log_->Count("its owner holds nothing"), 0);
    }
}

TEST_F(SaveRetryOwners, ARefusedAttributionReportIsSavedOnceSpaceReturnsAndNotSentAgainNextRun) {
    game::AFManager::SetAfConfigForTests(game::AfConfig{0, 0.5});
    auto purchases = [] {
        int sent = 0;
        for (const auto& [name, values] : platform::AttributionService::LoggedEvents())
            sent += name == "AFNewPurchase";
        return sent;
    };
    FailWrites();
    // The three reports add up to 0.6, more than the 0.5 set above, while two make 0.4. One event
    // goes out although the record of it cannot be saved, so the sent state exists only in memory
    // until the retry.
    for (int i = 0; i < 3; ++i) game::AFManager::ReportAfRevenue(0.2, {});
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(UnsavedRecords::Keys(), std::vector<std::string>{LocalKeyData::AFLocalData});
    FailWrites(false);
    StepSeconds(SaveRetry::kIntervalSeconds + 0.1);
    EXPECT_TRUE(UnsavedRecords::Keys().empty());

    // The next run reads "Reported" and sends nothing more.
    game::AFManager::ResetForTests();
    game::AFManager::SetAfConfigForTests(game::AfConfig{0, 0.5});
    EXPECT_TRUE(game::AFManager::GetAfLocalData()->Reported);
    game::AFManager::ReportAfRevenue(0.2, {});
    // The logged events were not cleared with AFManager, so the count still holds the one from
    // before; 2 would mean that it was sent again.
    EXPECT_EQ(purchases(), 1);
}

// Needs no fixture, as it reads only the content files. A locale file that is missing or broken
// parses to a discarded value and fails the ASSERT with its name.
TEST(SaveRetryLocaleTest, TheToastHasItsTextInBothLocales) {
    for (const char* locale : {"en", "zh-Hans"}) {
        std::ifstream in(engine::Resources::ContentDir() / "Locales" / (std::string(locale) + ".json"));
        const auto table = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(table.is_object()) << locale;
        EXPECT_TRUE(table.contains(SaveRetry::kToastKey) &&
                    !table[SaveRetry::kToastKey].get<std::string>().empty())
            << locale;
    }
}

}  // namespace
