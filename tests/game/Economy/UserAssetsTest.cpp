/*
 * Checks how a player's balances are created, changed, saved and announced. Changes go through
 * UserAssetsController into the lists cached by UserAssetsManager, and the tests compare these
 * with the text in storage. A gain made inside a RewardPresentation scope is saved at once, but
 * its announcement waits and the displayed value stays behind until the batch plays or finishes
 * silently. The manager and the presentation state are shared by the whole process, so the fixture
 * resets both around each test, and resetting the cache alone stands for a new run of the game.
 */
#include "game/Core/EventManager.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/Utils.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using game::CURRENCY;
using game::GetRewardWay;
using game::LocalUserSGFKey;
using game::RewardPresentation;
using game::UserAssetsController;
using game::UserAssetsManager;

class UserAssetsTest : public testing_support::RuntimeTest {
  protected:
    // The base fixture comes first. Then batches and cached lists left by an earlier test are
    // dropped before the handler is added, so the test records just its own events.
    void SetUp() override {
        RuntimeTest::SetUp();
        RewardPresentation::Reset();
        UserAssetsManager::Instance().ResetCacheForTests();
        game::EventManager::OnUserAssetsCurrencyUpdate.Subscribe(
            [this](int amount, CURRENCY c, std::string way) {
                // Currency, signed amount and way are joined without separators: a gain reads
                // "COIN100TASK" and a spend "COIN-15UPGRADE_ELEMENT".
                events_.push_back(std::string(engine::json::EnumName(c)) + std::to_string(amount) + way);
            });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must go before the fixture is destroyed. The
        // resets follow, while the runtime of the base fixture still exists.
        game::EventManager::OnUserAssetsCurrencyUpdate.Clear();
        RewardPresentation::Reset();
        UserAssetsManager::Instance().ResetCacheForTests();
        RuntimeTest::TearDown();
    }
    // The stored currency list, read the way the next process would.
    std::vector<game::UserAssetsCurrencyModel> StoredCurrencies() {
        // Reads the text past the manager's cache, so a change that was made but not saved does
        // not show. Missing or unreadable text gives an empty list.
        auto text = engine::Storage::SaveGames().ReadText(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey);
        return game::Utils::ParseAs1<std::vector<game::UserAssetsCurrencyModel>>(text).value_or(
            std::vector<game::UserAssetsCurrencyModel>{});
    }
    // Returns -1 when no coin record is stored, which keeps "not saved" apart from a saved balance
    // of 0.
    int StoredCoins() {
        for (const auto& r : StoredCurrencies())
            if (r.currencyType == CURRENCY::COIN) return r.currencyCount;
        return -1;
    }
    std::vector<std::string> events_;
    std::string trace_;
};

TEST_F(UserAssetsTest, FirstBootCreatesEveryKeyButTheBoxesWithTheNewPlayerValues) {
    UserAssetsController::Init();
    auto& store = engine::Storage::SaveGames();
    auto currencies = StoredCurrencies();
    // The order matters as well as the values: later tests reach gems at index 1 and AdSkipTicket
    // at index 2 of the cached list.
    ASSERT_EQ(currencies.size(), 3u);
    EXPECT_EQ(currencies[0].currencyType, CURRENCY::COIN);
    EXPECT_EQ(currencies[0].currencyCount, 20);
    EXPECT_EQ(currencies[1].currencyType, CURRENCY::GEM);
    EXPECT_EQ(currencies[1].currencyCount, 0);
    EXPECT_EQ(currencies[2].currencyType, CURRENCY::AdSkipTicket);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5);
    for (const char* key : {LocalUserSGFKey::LocalUserAssetsItemDatas_SGFkey,
                            LocalUserSGFKey::LocalUserAssetsRoleShardsDatas_SGFkey,
                            LocalUserSGFKey::LocalUserAssetsServiceDatas_SGFkey,
                            LocalUserSGFKey::LocalUserPrivilegeDatas_SGFkey}) {
        EXPECT_EQ(store.ReadText(key).value_or("missing"), "[]") << key;
    }
    // This check has to come before boxData() is called, since reading the list is what creates
    // its key.
    EXPECT_FALSE(store.Exists(LocalUserSGFKey::LocalUserAssetsBoxDatas_SGFkey));
    EXPECT_TRUE(UserAssetsManager::Instance().boxData().empty());
    EXPECT_TRUE(store.Exists(LocalUserSGFKey::LocalUserAssetsBoxDatas_SGFkey)) << "created on first use";
    EXPECT_EQ(log_->Count("[UserAssetsManager] 初始化完成"), 1);
}

TEST_F(UserAssetsTest, ADeletedKeyIsRecreatedAloneAndABrokenOneFallsBack) {
    UserAssetsController::Init();
    // Gems and energy are moved off their new-player values, so a list that was kept can be told
    // from one that was created again: gems must stay at 7, while energy falls from 8 back to 5.
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, 7, GetRewardWay::TEST);
    UserAssetsController::AddUserAssetsEnergyDatas(3, GetRewardWay::TEST);
    auto& store = engine::Storage::SaveGames();
    ASSERT_TRUE(store.Delete(LocalUserSGFKey::LocalUserEnergyDatas_SGFkey));

    UserAssetsManager::Instance().ResetCacheForTests();  // the next run
    UserAssetsController::Init();
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), 7);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), 20);

    const std::string torn = "[{\"propType\":";
    // The text breaks off in the middle of a record, as after an interrupted write. The cache is
    // dropped afterwards because a list already loaded would hide the damage.
    store.WriteText(LocalUserSGFKey::LocalUserAssetsItemDatas_SGFkey, torn);
    UserAssetsManager::Instance().ResetCacheForTests();
    // No Init is needed here: the read itself loads the list, finds it unusable and falls back to
    // the empty one.
    EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 0);
    EXPECT_EQ(log_->Count("[SaveRecords] LocalUserAssetsItemDatas is unusable", engine::LogLevel::Error), 1);
    // The torn list went aside untouched before the new-player list took its key.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(store.folder())) {
        // The name of the copy has a changing end, so it is found by its beginning. Exactly one
        // copy is expected, with the damaged text unchanged in it.
        if (!entry.path().filename().string().starts_with("LocalUserAssetsItemDatas.corrupt-")) continue;
        ++kept;
        EXPECT_EQ(store.ReadText(entry.path().filename().string()), torn);
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(store.ReadText(LocalUserSGFKey::LocalUserAssetsItemDatas_SGFkey), "[]");
}

TEST_F(UserAssetsTest, ASpendSavesThenAnswersAnnouncesAndLogsAndAShortOneChangesNothing) {
    UserAssetsController::Init();
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, 2, GetRewardWay::TEST);
    game::EventManager::OnUserActionsEvent.Subscribe(
        [this](game::UserActionsType type, engine::Decimal count, std::string key, std::string value, bool) {
            // The last value is the balance after the spend: "SpendGold15UPGRADE_ELEMENT5" reports
            // 15 coins spent with 5 left.
            trace_ += std::string(engine::json::EnumName(type)) + count.ToString() + key + value + ";";
        });
    events_.clear();
    // The rows build on each other. Coins go from 20 to 5, then 3 gems are refused with 2 in hand,
    // then exactly 2 are spent, which shows that a balance may be used up to 0.
    struct Case {
        CURRENCY currency;
        int amount;
        bool spent;
        int left;
        const char* trace;  // the answer with the coins saved when it comes, then the action
    } cases[] = {
        // Saved before the answer: a spend is answered only once it is on disk.
        {CURRENCY::COIN, 15, true, 5, "answer1 stored5;SpendGold15UPGRADE_ELEMENT5;"},
        {CURRENCY::GEM, 3, false, 2, "answer0 stored5;"},
        {CURRENCY::GEM, 2, true, 0, "answer1 stored5;SpendDiamond2UPGRADE_ELEMENT0;"},
    };
    std::vector<std::string> expectedEvents;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::json::EnumName(c.currency)) + std::to_string(c.amount));
        trace_.clear();
        UserAssetsController::UseUserAssetsCurrencyDatas(
            c.currency, c.amount, game::UseRewardWay::UPGRADE_ELEMENT, [this](bool ok) {
                // Storage is read inside the callback, so "answer1 stored5" proves that the new
                // balance was on disk before the answer came.
                trace_ += "answer" + std::to_string(ok) + " stored" + std::to_string(StoredCoins()) + ";";
            });
        EXPECT_EQ(trace_, c.trace);
        EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(c.currency), c.left);
        if (c.spent)
            expectedEvents.push_back(std::string(engine::json::EnumName(c.currency)) + "-" +
                                     std::to_string(c.amount) + "UPGRADE_ELEMENT");
    }
    EXPECT_EQ(events_, expectedEvents) << "a short spend announces nothing";
    EXPECT_EQ(StoredCoins(), 5);

    // A currency without a record: false, and a record of 0 that waits for the next save.
    auto& list = UserAssetsManager::Instance().currencyData();
    list.erase(list.begin() + 2);  // AdSkipTicket
    // Starts as true so that the check below also fails if the callback does not come.
    bool answer = true;
    UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::AdSkipTicket, 1, game::UseRewardWay::NONE,
                                                     [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].currencyType, CURRENCY::AdSkipTicket);
    EXPECT_EQ(list[2].currencyCount, 0);
    EXPECT_EQ(log_->Count("尝试使用不存在的货币类型：AdSkipTicket,已修正为0个", engine::LogLevel::Warning),
              1);
    // TearDown clears the currency event but not this one, and the handler captures the fixture.
    game::EventManager::OnUserActionsEvent.Clear();
}

TEST_F(UserAssetsTest, GainsInABatchAreSavedAtOnceAndAnnouncedWhenItPlays) {
    UserAssetsController::Init();
    {
        auto outer = RewardPresentation::Begin();
        {
            auto inner = RewardPresentation::Begin();
            EXPECT_EQ(RewardPresentation::Current(), outer->owner()) << "nested scopes share one batch";
            // The storage holds 20 + 100 = 120 from here on, while the displayed value leaves out
            // the 100 still held by the batch and stays at 20.
            UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::TASK);
        }
        EXPECT_EQ(StoredCoins(), 120) << "saved at once";
        EXPECT_EQ(RewardPresentation::Currency(CURRENCY::COIN), 20) << "the counter keeps the old value";
        EXPECT_TRUE(events_.empty()) << "closing the inner scope completes nothing";
    }
    // The batch plays when the outermost scope closes, because no view has taken it over. The
    // counter catches up at the same time.
    EXPECT_EQ(events_, std::vector<std::string>{"COIN100TASK"});
    EXPECT_EQ(RewardPresentation::Currency(CURRENCY::COIN), 120);
}

TEST_F(UserAssetsTest, ABatchFinishedSilentlyRaisesOnlyTheRedrawNotice) {
    UserAssetsController::Init();
    RewardPresentation::OnSilentRefresh.Subscribe([this] { trace_ += "silent;"; });
    auto line = std::make_shared<game::NormalRewardModel>();
    {
        auto scope = RewardPresentation::Begin();
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, 30, GetRewardWay::TASK);
        // Attaching gives the line a share in the batch, so the end of the scope no longer
        // completes it. An empty entry in the list is passed over.
        RewardPresentation::AttachCurrent({line, nullptr});
    }
    ASSERT_TRUE(line->Presentation);
    EXPECT_FALSE(line->Presentation->completed()) << "an attached batch outlives its scope";
    EXPECT_EQ(RewardPresentation::Currency(CURRENCY::GEM), 0);
    // Releases the held 30 gems without the currency event, so counters learn about the new value
    // from the redraw notice alone.
    line->Presentation->FinishSilently();
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(trace_, "silent;");
    EXPECT_EQ(RewardPresentation::Currency(CURRENCY::GEM), 30);
}

TEST_F(UserAssetsTest, DisplayedValuesNeverGoBelowZero) {
    UserAssetsController::Init();
    std::vector<std::shared_ptr<RewardPresentation>> batches;
    for (int gems : {30, 20}) {
        auto scope = RewardPresentation::Begin();
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, gems, GetRewardWay::TASK);
        // Hold keeps the batch open after its scope ends. Both it and the pointer have to be taken
        // inside the scope, where Current() is this batch.
        RewardPresentation::Current()->Hold();
        batches.push_back(RewardPresentation::Current());
    }
    // 50 held in two batches, 30 really held after a spend elsewhere.
    UserAssetsManager::Instance().currencyData()[1].currencyCount = 30;
    // The displayed value is the balance less what is held: 30 - 50 = -20, shown as 0. Once the
    // first batch plays, just 20 are held and 30 - 20 = 10 appears.
    EXPECT_EQ(RewardPresentation::Currency(CURRENCY::GEM), 0);
    batches[0]->Play();
    EXPECT_EQ(RewardPresentation::Currency(CURRENCY::GEM), 10);
    EXPECT_EQ(events_, std::vector<std::string>{"GEM30TASK"});
    EXPECT_FALSE(RewardPresentation::DeferAssetChange(game::PrizeType::ENERGY, "", 0, [] {}))
        << "a gain of 0 is never held";
}

}  // namespace
