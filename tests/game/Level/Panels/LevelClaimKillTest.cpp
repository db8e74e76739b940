// The level's claims killed between their writes: a child process pays a coin revive or buys a prop
// for coins from the level's panels and is killed right after one of the store's writes; after the
// next start the saved records are those from before the claim, or (when it ran to its end) those
// after it, never a mix.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "game/Core/ClaimJournal.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Level/Panels/GameoverPanel.h"
#include "game/Level/Panels/PurchasePanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace game {
namespace {

using Files = testing_support::SavedFiles;

class LevelClaimKillTest : public level_panels_testing::LevelPanelsTest {
  protected:
    static Files Saved() { return testing_support::ClaimJournalFiles(); }
    // Runs the claim in a child killed right after the store's killAfter-th write (0: to its end).
    // Answers whether it was killed.
    static bool RunInChild(const std::function<void()>& claim, int killAfter) {
        return testing_support::RunKilledAfterWrite(
            [&] {
                claim();
                return true;
            },
            killAfter);
    }
    // The next start: the journal put back, then the store reads its lists again.
    static void NextStart() {
        engine::Storage::Close();
        UserAssetsManager::Instance().ResetCacheForTests();
        EXPECT_TRUE(UserAssetsClaimJournal::Recover());
        EXPECT_FALSE(std::filesystem::exists(UserAssetsClaimJournal::Journal().Journal()));
    }
    // Kills the claim after each of its writes in turn, then lets it run to its end.
    void KillAtEveryWrite(const std::function<void()>& claim, const std::function<void(bool done)>& check) {
        const Files before = Saved();
        int killAfter = 1;
        for (; killAfter < 10; ++killAfter) {
            SCOPED_TRACE(killAfter);
            if (!RunInChild(claim, killAfter)) break;
            NextStart();
            EXPECT_EQ(Saved(), before);
            check(false);
        }
        EXPECT_GE(killAfter, 3) << "the claim writes at least two records";
        NextStart();
        EXPECT_NE(Saved(), before);
        check(true);
    }
};

TEST_F(LevelClaimKillTest, ACoinReviveKilledBetweenItsWritesNeitherPaysNorGrants) {
    Start();
    SetCoins(500);
    UserAssetsController::AddUserAssetsPropDatas(PROP::GO3, 2, GetRewardWay::NONE);
    Open(LAYERS::GameoverPanel);
    ASSERT_TRUE(Shown(LAYERS::GameoverPanel));
    auto* panel = Screen<GameoverPanel>(LAYERS::GameoverPanel);
    const int price = panel->price;
    ASSERT_GT(price, 0);
    KillAtEveryWrite([panel] { panel->OnClickclearResurrection("reviveCoinButtonAddBlock"); },
                     [price](bool done) {
                         EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN),
                                   done ? 500 - price : 500);
                         EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(PROP::GO3), 2);
                     });
}

TEST_F(LevelClaimKillTest, APropBoughtForCoinsKilledBetweenItsWritesNeitherPaysNorGrants) {
    Start();
    SetCoins(200);
    Layers().Open(LAYERS::PurchasePanel, true, false, {}, [](engine::Transform* layer) {
        layer->gameObject()->GetComponent<PurchasePanel>()->SetData(PROP::SHUFFLE);
    });
    Step(2);
    auto* sale = Screen<PurchasePanel>(LAYERS::PurchasePanel);
    KillAtEveryWrite([sale] { sale->OnClickcurrencybtnbtn(); },
                     [](bool done) {
                         EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN),
                                   done ? 120 : 200);
                         EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(PROP::SHUFFLE), done ? 1 : 0);
                     });
}

}  // namespace
}  // namespace game
