// The daily free chest: the chain of the UTC day (first chest open, each claim opening the next id),
// the free chest paid at once and the advert chests after a completed advert, a fresh chain on any
// later day, the badge, and the screen opened from the home's chest icon.
#include "tests/game/LiveFeatures/LiveFeaturesFixture.h"

#include "game/LiveFeatures/ChestItem.h"
#include "game/LiveFeatures/FreeChestPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace live_testing {
namespace {

using game::UserLocalChestDataManager;
using Claim = game::UserLocalChestDataManager::ClaimResult;

// The chain lives in the manager's static userChestData, which the fixture clears before and after
// each test. Chain, OpenScreenAsTheHomeWould and AnswerAdverts work without a scene; Rows and Row
// read the panel and need BuildHome first.
class FreeChestTest : public LiveFeaturesTest {
  protected:
    // Each configured chest as open/done, e.g. "1:open 2:locked 4:locked".
    static std::string Chain() {
        std::string out;
        if (!UserLocalChestDataManager::userChestData) return "none";
        // isDone is tested first, so a chest carrying both flags reads as done. The order is that
        // of the record, not a sorted one.
        for (const auto& c : UserLocalChestDataManager::userChestData->userLocalChestData)
            out += (out.empty() ? "" : " ") + std::to_string(c.id) + ":" +
                   (c.isDone      ? "done"
                    : c.isReceive ? "open"
                                  : "locked");
        return out;
    }
    static void OpenScreenAsTheHomeWould() {
        UserLocalChestDataManager::InitLocalData();
        // On 2 the saved chain is dropped, and the second InitLocalData begins the current day's
        // chain with chest 1 open. Any other answer keeps what was loaded, which is how a saved
        // day ahead of the clock survives the opening.
        if (UserLocalChestDataManager::CompareTime() == 2) {
            UserLocalChestDataManager::DeleteData();
            UserLocalChestDataManager::InitLocalData();
        }
    }
    void AnswerAdverts(game::AdStatus status) {
        // The hook answers inside the show call, so no advert has to be waited for, and it stays
        // in place until replaced or reset.
        game::RewardedAdManager::SetShowHookForTests(
            [status](game::RewardedAdManager::AdResultCallback done) { done(status, "", 1); });
    }
    // The rows of the open screen: id and whether its button takes a tap.
    std::vector<std::pair<int, bool>> Rows() {
        std::vector<std::pair<int, bool>> out;
        auto* panel = Screen("FreeChestPanel")->GetComponent<game::FreeChestPanel>();
        engine::Transform* list = panel->content.get();
        for (int i = 0; i < list->childCount(); ++i) {
            engine::GameObject* go = list->GetChild(i)->gameObject();
            // Hidden children and children without a ChestItem are left out; the rest keep their
            // list order, which the expected vectors rely on.
            if (auto* row = go->GetComponent<game::ChestItem>(); row && go->activeSelf())
                out.emplace_back(row->id, row->cilckButton->interactable());
        }
        return out;
    }
    game::ChestItem* Row(int id) {
        auto* panel = Screen("FreeChestPanel")->GetComponent<game::FreeChestPanel>();
        engine::Transform* list = panel->content.get();
        for (int i = 0; i < list->childCount(); ++i)
            if (auto* row = list->GetChild(i)->gameObject()->GetComponent<game::ChestItem>();
                row && row->gameObject()->activeSelf() && row->id == id)
                return row;
        return nullptr;
    }
};

TEST_F(FreeChestTest, TheChainOpensOneChestAfterTheOtherAndAGapEndsIt) {
    EXPECT_EQ(UserLocalChestDataManager::CheckRewardNeedReceive(), 0) << "nothing loaded in this process yet";
    OpenScreenAsTheHomeWould();
    EXPECT_EQ(Chain(), "1:open 2:locked 4:locked");
    EXPECT_EQ(UserLocalChestDataManager::CheckRewardNeedReceive(), 3);
    const int coins = Coins();
    struct Step {
        int id;
        Claim result;
        const char* chain;
    };
    // The steps share one chain, so their order matters: each starts from what the one before
    // left. Claiming 1 opens id 2; claiming 2 finds no id 3 and opens nothing, so the last step is
    // refused.
    const Step steps[] = {
        {2, Claim::NotClaimable, "1:open 2:locked 4:locked"}, {1, Claim::Paid, "1:done 2:open 4:locked"},
        {1, Claim::NotClaimable, "1:done 2:open 4:locked"},  // a double tap pays once
        {2, Claim::Paid, "1:done 2:done 4:locked"},          // no chest 3: 4 stays locked
        {4, Claim::NotClaimable, "1:done 2:done 4:locked"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        EXPECT_EQ(UserLocalChestDataManager::ClaimChest(step.id), step.result);
        EXPECT_EQ(Chain(), step.chain);
    }
    EXPECT_EQ(Coins() - coins, 30);
    EXPECT_EQ(game::UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 1);
    EXPECT_EQ(UserLocalChestDataManager::CheckRewardNeedReceive(), 1);
    int logged = 0;
    for (const auto& r : game::UserActionsManager::Instance().UserActionsDatas())
        if (r.type == game::UserActionsType::GetDailyBox) ++logged;
    // Five calls leave two entries: refused claims are not logged.
    EXPECT_EQ(logged, 2);
}

TEST_F(FreeChestTest, AnyLaterDayStartsAFreshChainAndASavedDayAheadShowsAllClaimed) {
    struct Case {
        const char* name;
        int daysLater;
        const char* chain;  // after opening the screen that day
        bool claimable;
    };
    const Case cases[] = {
        {"the same day", 0, "1:done 2:open 4:locked", false},
        {"the next day", 1, "1:open 2:locked 4:locked", true},
        {"three days later", 3, "1:open 2:locked 4:locked", true},
        {"a saved day ahead of the clock", -2, "1:done 2:open 4:locked", false},
    };
    const DateTime first(2030, 3, 4, 10, 0, 0, DateTimeKind::Utc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a case would begin from the chain the previous one saved, and the first
        // claim of chest 1 could be refused.
        engine::Storage::SaveGames().Delete(UserLocalChestDataManager::kSaveKey);
        SetNow(first);
        OpenScreenAsTheHomeWould();
        ASSERT_EQ(UserLocalChestDataManager::ClaimChest(1), Claim::Paid);
        // Drops the chain held in memory, so the next opening has to read the saved one.
        NextStart();
        SetNow(first.AddDays(c.daysLater));
        OpenScreenAsTheHomeWould();
        // A later day has already been renewed by the opening, so it compares as 0 like the same
        // day. Only the case at -2, saved on 4 March and opened on 2 March, still gives 1.
        EXPECT_EQ(UserLocalChestDataManager::CompareTime(), c.daysLater == 0 ? 0 : c.daysLater > 0 ? 0 : 1);
        EXPECT_EQ(Chain(), c.chain);
        EXPECT_EQ(UserLocalChestDataManager::ClaimChest(1) == Claim::Paid, c.claimable);
    }
}

TEST_F(FreeChestTest, TheChestIconOpensTheChainTheFreeChestPaysAndTheAdvertChestAfterItsAdvert) {
    BuildHome();
    StepSeconds(1);
    if (Screen("DAO")->activeSelf()) {
        ASSERT_TRUE(CloseBack("DAO"));
    }
    TapHomeIcon("FreeChest");
    ASSERT_TRUE(Screen("FreeChestPanel")->activeSelf());
    EXPECT_EQ(Rows(), (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {4, false}}));
    const int coins = Coins();
    Row(1)->cilckButton->onClick().Invoke();
    StepSeconds(0.5);
    EXPECT_EQ(Coins() - coins, 30);
    EXPECT_EQ(Rows(), (std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {4, false}}));
    // The payment brings up the rewards view, which is put away before the next tap.
    pages_->Hide(game::LAYERS::ShowRewardsView);
    StepSeconds(0.5);

    // The skipped advert comes first because chest 2 must stay open after it for the completed one
    // to pay.
    AnswerAdverts(game::AdStatus::Skipped);
    Row(2)->cilckButton->onClick().Invoke();
    StepSeconds(0.5);
    EXPECT_EQ(game::UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 0)
        << "a skipped advert pays nothing";
    EXPECT_EQ(Rows(), (std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {4, false}}));
    AnswerAdverts(game::AdStatus::Completed);
    Row(2)->cilckButton->onClick().Invoke();
    StepSeconds(0.5);
    EXPECT_EQ(game::UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO1), 1);
    // No button is left: 1 and 2 are done and 4 stays locked, since there is no id 3 to lead to
    // it.
    EXPECT_EQ(Rows(), (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {4, false}}));
    pages_->Hide(game::LAYERS::ShowRewardsView);
    StepSeconds(0.5);
    EXPECT_TRUE(CloseBack("FreeChestPanel"));
}

}  // namespace
}  // namespace live_testing
