// A process killed inside a photo or illustration purchase: a child process buys and is killed right
// after one of the store's writes; after the next start the price is paid and the purchase owned, or
// neither.
#include "tests/game/Roles/PhotoStoreFixture.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "game/Core/LocalKeyData.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/Roles/RolePhotoRewardView.h"
#include "game/Roles/RoleRewardView.h"

#include <gtest/gtest.h>

#include <functional>

namespace game::testing_photo_store {
namespace {

class PhotoPurchaseKillTest : public PhotoStoreTest {
  protected:
    void SetUp() override {
        PhotoStoreTest::SetUp();
        Roles({{"so/M1", RoleRecord("M1", {{"SR", 301, 1, 0}}, {{"IG", 301}, {"IC", 303}, {"IS", 302}})}});
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, GetRewardWay::NONE);
        GiveGems(500);
        GiveShards(20);
        NextStart();
    }
    // Kills the purchase after each of its writes in turn, then lets it run to its end; `state` reads
    // the next start: 0 neither paid nor owned, 1 both, anything else a mix.
    void KillAfterEachWrite(const std::function<bool()>& purchase, const std::function<int()>& state) {
        int killAfter = 1;
        for (; testing_support::RunKilledAfterWrite(purchase, killAfter); ++killAfter) {
            SCOPED_TRACE(killAfter);
            NextStart();
            EXPECT_EQ(state(), 0) << "killed before the claim committed";
            ASSERT_LT(killAfter, 40);
        }
        EXPECT_GT(killAfter, 2) << "the purchase writes more than one record";
        NextStart();
        EXPECT_EQ(state(), 1);
    }
    static int Mix(bool paid, bool untouched, bool owned) {
        return paid && owned ? 1 : untouched && !owned ? 0 : 2;
    }
};

TEST_F(PhotoPurchaseKillTest, APhotoPurchaseKilledAfterAnyWriteIsWholeOrAbsent) {
    struct Case {
        const char* what;
        bool shards;
        int price;
        std::function<int()> balance;
    };
    const Case cases[] = {{"gems", false, 180, Gems}, {"shards", true, 9, Shards}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = c.balance();
        const CharacterPhoto photo = ImagePackGameController::GetUserCharacterPhotoList().front();
        KillAfterEachWrite(
            [&] {
                return RolePhotoRewardView::PayAndRecord(photo, c.shards, c.price) ==
                       RolePhotoRewardView::PaymentResult::Paid;
            },
            [&] {
                return Mix(c.balance() == before - c.price, c.balance() == before, OwnsPhoto("M1", "SR"));
            });
        // The next case buys the photo again from nothing.
        engine::Storage::SaveGames().Delete(LocalUserSGFKey::LocalUserCharacterPhotoDatas_SGFkey);
        NextStart();
    }
}

TEST_F(PhotoPurchaseKillTest, AnIllustrationPurchaseKilledAfterAnyWriteIsWholeOrAbsent) {
    struct Case {
        const char* id;
        int rule;
        std::function<int()> balance;
    };
    const Case cases[] = {{"IC", 303, Coins}, {"IG", 301, Gems}, {"IS", 302, Shards}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int before = c.balance();
        const std::shared_ptr<UnlockDetail> rule = GameCommonController::GetUnlockDetail(c.rule);
        ASSERT_TRUE(rule);
        const int price = rule->Value;
        KillAfterEachWrite(
            [&] {
                return RoleRewardView::PayAndRecord("M1", c.id, *rule) == RoleRewardView::PaymentResult::Paid;
            },
            [&] {
                const bool owned =
                    ImagePackGameController::GetUserCharacterIllustration("M1", c.id) != nullptr;
                return Mix(c.balance() == before - price, c.balance() == before, owned);
            });
    }
}

}  // namespace
}  // namespace game::testing_photo_store
