// The image-pack store: prices in single precision, purchases of single packs and bundles with what
// they record and charge, owned records made by unlocks, and the packs' chapter-package summaries.
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/ImagePacks/ImagePackInStoreController.h"
#include "tests/support/level/KilledAfterWrite.h"

#include <functional>

namespace game {
namespace {

using testing_image_packs::ImagePackTest;

using Store = ImagePackInStoreController;

// B4 and B5 are sold alone (GEM and COIN); BUN bundles them with a pack that has no entry of its own.
constexpr const char* kStore = R"({"imagePackInStore":[
  {"Id":"S1","CurrencyType":1,"CurrencyAmount":99,"IsPromotion":true,"Discount":5},
  {"Id":"S2","CurrencyType":1,"CurrencyAmount":99,"IsPromotion":false,"Discount":5},
  {"Id":"S3","CurrencyType":"COIN","CurrencyAmount":150,"IsPromotion":true,"Discount":7},
  {"Id":"B2","SaleType":1,"CurrencyType":1,"CurrencyAmount":80},
  null,
  {"Id":"B4","SaleType":1,"CurrencyType":1,"CurrencyAmount":60,"IsPromotion":true,"Discount":5},
  {"Id":"B5","SaleType":1,"CurrencyType":0,"CurrencyAmount":70},
  {"Id":"BUN","SaleType":3,"CurrencyType":1,"CurrencyAmount":500,"ImagePackIds":["B4","B5","NP"]}]})";

// Buys and unlocks packs from the small store table above and follows what each step does to the
// balances, the ownership records and the saved files. SetUp boots the player, loads the table and
// grants both currencies, so the tests start from known gems. The failure tests go further: they
// refuse a write or stop the purchase between writes, restart, and expect the saved state to hold
// all of the purchase or none of it. Restart keeps the loaded table and grants no currency, so
// balances after it come from the store.
class ImagePackStoreTest : public ImagePackTest {
  protected:
    void SetUp() override {
        ImagePackTest::SetUp();
        UserAssetsManager::Instance().ResetCacheForTests();
        Boot();
        Load(AppConfig::Data().ImagePackInStoreConfig, kStore);
        // The tests count on exactly 1000 gems after this grant, for example 920 after a purchase
        // of 80. The coin balance is read where it is needed.
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, 1000, GetRewardWay::TEST);
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 1000, GetRewardWay::TEST);
    }
    void TearDown() override {
        // The currency manager is shared between tests, so its cached balances are dropped here as
        // well as before Boot.
        UserAssetsManager::Instance().ResetCacheForTests();
        ImagePackTest::TearDown();
    }
    // A new process on the same folder: the store and the saved lists read again.
    static void Restart() {
        engine::Storage::Close();
        UserAssetsManager::Instance().ResetCacheForTests();
        UserImagePackManager::Instance().ResetForTests();
        UserImagePackGameManager::Instance().ResetCacheForTests();
    }
    static int Gems() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM); }
};

TEST_F(ImagePackStoreTest, ThePriceIsTheListPriceTimesTheDiscountWhileOnPromotion) {
    struct Case {
        const char* id;
        int price;
    };
    // The discount is in tenths and fractions are cut off: S1 is 99 x 0.5 = 49.5, so 49. S2 has a
    // discount but is not on promotion and stays at 99. S3 is 150 x 0.7 and must give 105, not
    // 104, though a binary 0.7 lies slightly below the true value. An unknown id costs 0.
    const Case cases[] = {{"S1", 49}, {"S2", 99}, {"S3", 105}, {"B2", 80}, {"XX", 0}};
    for (const Case& c : cases) EXPECT_EQ(Store::GetImagePackInStorePrice(c.id), c.price) << c.id;
    EXPECT_EQ(Store::GetAllImagePackInStoreConfigs().size(), 7u);  // the null entry costs only itself
    EXPECT_FALSE(Store::GetImagePackInStoreConfig(""));
    // The expected text is Chinese for "failed to get the image pack configuration: the ID is
    // empty" and has to match what the controller logs.
    EXPECT_TRUE(log_->Contains("获取图片包配置失败：ID为空"));
}

TEST_F(ImagePackStoreTest, ASinglePackIsChargedAndRecordedAsBoughtWhileItsRuleDecidesItsProgress) {
    EXPECT_TRUE(Store::AddUserImagePackOnBuy(*Store::GetImagePackInStoreConfig("B2")));
    EXPECT_EQ(Gems(), 920);
    const UserImagePackModel* owned = Store::GetUserImagePackConfig("B2");
    ASSERT_TRUE(owned);
    // The unlock kind follows the currency paid: an entry with currency type 1 is recorded as Gem.
    EXPECT_EQ(owned->UnlockType, UnlockType::Gem);
    EXPECT_EQ(owned->CurrencyTypeOnBuy, 1);
    EXPECT_EQ(owned->CurrencyAmountOnBuy, 80);
    // -1 means that no currency is recorded; the field is filled when a pack is withdrawn, as
    // HandleInvalidImagePack does for B5 further down.
    EXPECT_EQ(owned->CurrencyTypeOnInvalid, -1);
    EXPECT_EQ(Store::GetImagePackInStorePrice("B2"), 80);
    EXPECT_FALSE(ImagePackGameController::GetUserImagePackGameConfig("B2"));  // its own rule is not met

    // Bought again: the first record stays, the charge is made.
    EXPECT_TRUE(Store::AddUserImagePackOnBuy(*Store::GetImagePackInStoreConfig("B2")));
    EXPECT_EQ(Gems(), 840);
    // Four packs come from the boot (M1, B1, NP and CUT) and B2 is the fifth, so the second
    // purchase added no duplicate.
    EXPECT_EQ(UserImagePackManager::Instance().ImagePackDatas().size(), 5u);
}

TEST_F(ImagePackStoreTest, ABundleChargesItsPacksOwnPricesOnceInItsCurrency) {
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    EXPECT_TRUE(Store::AddUserImagePackOnBuy(*Store::GetImagePackInStoreConfig("BUN")));
    // The bundle's own amount of 500 is not charged. B4 costs 60 x 0.5 = 30 and B5 costs 70, and
    // the sum of 100 is taken in gems, the bundle's currency, although B5 alone is sold for coins.
    EXPECT_EQ(Gems(), 1000 - 30 - 70);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins);
    struct Row {
        const char* id;
        UnlockType type;
        int currency, amount;
    };
    // The records keep the packs' own terms and not the bundle's: B5 is written down as bought for
    // 70 coins even though gems paid for it.
    const Row rows[] = {{"B4", UnlockType::Gem, 1, 30}, {"B5", UnlockType::Coin, 0, 70}};
    for (const Row& r : rows) {
        const UserImagePackModel* owned = Store::GetUserImagePackConfig(r.id);
        ASSERT_TRUE(owned) << r.id;
        EXPECT_EQ(owned->UnlockType, r.type) << r.id;
        EXPECT_EQ(owned->CurrencyTypeOnBuy, r.currency) << r.id;
        EXPECT_EQ(owned->CurrencyAmountOnBuy, r.amount) << r.id;
    }
    EXPECT_TRUE(
        log_->Contains("[ImagePackInStoreController] Bundle BUN: pack NP has no store entry of its own"));
    EXPECT_EQ(Store::GetUserImagePackConfig("NP")->UnlockType, UnlockType::None);  // owned by its role, kept
    // A bundle is only a way to sell its packs, so it gets no ownership record under its own id.
    EXPECT_FALSE(Store::GetUserImagePackConfig("BUN"));
}

TEST_F(ImagePackStoreTest, APurchaseNotChargedOrNotSavedRecordsNothingSavedAnswer) {
    const auto gems = Gems();
    const auto coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    // The store of the current run (a restart opens a new one).
    auto store = []() -> engine::SaveGameStore& { return engine::Storage::SaveGames(); };
    struct Case {
        const char* what;
        const char* entry;
        std::function<void()> fault;
    };
    const Case cases[] = {
        {"every write refused", "B2",
         [&] {
             store().InjectFaults({0, 28 /* ENOSPC */, 0});
         }},
        {"the charge refused", "B4",
         [&] { store().Protect(LocalUserSGFKey::LocalUserCurrencyDatas_SGFkey); }},
        {"a bundle's ownership records refused", "BUN",
         [&] { store().Protect(LocalUserSGFKey::LocalUserImagePackDatas_SGFkey); }},
        {"a balance short of the price", "S3",
         [&] {
             // Leaves 10 coins, too few for S3's price of 105. This case spends through the
             // working store, so it changes the saved files itself.
             UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::COIN, coins - 10, UseRewardWay::NONE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        c.fault();
        // The snapshot comes after the fault because the short-balance case has just written a
        // lower balance. Taken earlier, it would blame that spending on the purchase.
        const testing_support::SavedFiles faulted = testing_support::ClaimJournalFiles();
        EXPECT_FALSE(Store::AddUserImagePackOnBuy(*Store::GetImagePackInStoreConfig(c.entry)));
        store().InjectFaults({});
        EXPECT_EQ(testing_support::ClaimJournalFiles(), faulted);
        EXPECT_FALSE(Store::GetUserImagePackConfig(c.entry));
        // For the bundle this is the check that counts, since BUN has no record even after a
        // successful purchase; B4 is one of the packs it would have granted.
        EXPECT_FALSE(Store::GetUserImagePackConfig("B4"));
        EXPECT_FALSE(ImagePackGameController::GetUserImagePackGameConfig("B4"));
        // No case spends gems on purpose, so the balance read before the loop holds for all of
        // them.
        EXPECT_EQ(Gems(), gems);
        Restart();
        EXPECT_EQ(testing_support::ClaimJournalFiles(), faulted) << "and so the next run finds them";
    }
}

TEST_F(ImagePackStoreTest, AnImagePackPurchaseKilledBetweenItsWritesIsWholeOrNotMadeAtAll) {
    Restart();
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    auto buy = [] { return Store::AddUserImagePackOnBuy(*Store::GetImagePackInStoreConfig("BUN")); };
    // Recovery runs after the caches are dropped and before anything is read, so ownership and
    // balance are loaded from the recovered files.
    auto nextStart = [] {
        Restart();
        ASSERT_TRUE(UserAssetsClaimJournal::Recover());
    };
    // Declared outside the loop because its last value is checked afterwards. The purchase is
    // stopped after 1 write, then after 2, and so on; the first limit it finishes under ends the
    // loop with the purchase made.
    int killAfter = 1;
    for (; testing_support::RunKilledAfterWrite(buy, killAfter); ++killAfter) {
        SCOPED_TRACE(killAfter);
        nextStart();
        EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
        EXPECT_FALSE(Store::GetUserImagePackConfig("B4"));
        EXPECT_EQ(Gems(), 1000);
        // Ends the test if the purchase is still being killed at this limit, so the loop cannot
        // run forever.
        ASSERT_LT(killAfter, 20);
    }
    // With three writes the kills come at 1, 2 and 3 and the purchase completes at 4. A smaller
    // number would mean that the loop did not stop between all of those writes.
    EXPECT_GE(killAfter, 4) << "at least the two ownership records and the charge";
    nextStart();
    EXPECT_EQ(Gems(), 1000 - 30 - 70);
    EXPECT_TRUE(Store::GetUserImagePackConfig("B4"));
    EXPECT_TRUE(Store::GetUserImagePackConfig("B5"));
}

TEST_F(ImagePackStoreTest, AnUnlockedPackIsOwnedOnceWithItsRulesKindAndTheRecordsAreKept) {
    // The boot gave the player the main packs of the free roles and the free branch.
    for (const char* id : {"M1", "B1", "NP", "CUT"}) {
        ASSERT_TRUE(Store::GetUserImagePackConfig(id)) << id;
        EXPECT_EQ(Store::GetUserImagePackConfig(id)->UnlockType, UnlockType::None) << id;
        EXPECT_EQ(Store::GetUserImagePackConfig(id)->CurrencyTypeOnBuy, -1) << id;
    }
    const ImagePackGameModel* b5 = ImagePackGameController::GetImagePackGameConfig("B5");
    Store::AddUserImagePackOnUnlock(*b5, UnlockType::UserLevel);
    Store::AddUserImagePackOnUnlock(*b5, UnlockType::Gem);
    // The second unlock, as Gem, changes nothing: the first record keeps its kind.
    EXPECT_EQ(Store::GetUserImagePackConfig("B5")->UnlockType, UnlockType::UserLevel);
    // This id has no configured pack, so the unlock must leave no record.
    ImagePackGameModel unknown;
    unknown.Id = "XX";
    Store::AddUserImagePackOnUnlock(unknown, UnlockType::None);
    EXPECT_FALSE(Store::GetUserImagePackConfig("XX"));

    Store::AddUserImagePackOpenTime("B5");
    Store::AddUserImagePackRating("B5", 4);
    Store::AddUserImagePackRating("B5", 3);
    Store::HandleInvalidImagePack("B5", 1, 20);
    Store::AddUserImagePackOpenTime("XX");             // not owned: nothing
    // Only the manager's memory is dropped, so the values below are right only if the calls above
    // saved their changes.
    UserImagePackManager::Instance().ResetForTests();  // the next run reads what is stored
    const UserImagePackModel* read = Store::GetUserImagePackConfig("B5");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->OpenTimes, 1);
    // Ratings add up: 4 and then 3 give 7.
    EXPECT_EQ(read->ImagePackRating, 7);
    EXPECT_TRUE(read->IsInvalid);
    EXPECT_EQ(read->CurrencyTypeOnInvalid, 1);
    EXPECT_EQ(read->CurrencyAmountOnInvalid, 20);
    EXPECT_NE(read->InvalidDate, engine::DateTime::MinValue());
}

TEST_F(ImagePackStoreTest, APacksSummaryNeedsBothThePackAndItsChapterPackage) {
    auto m1 = Store::GetImagePackConfigs("M1");
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->PackageId, "M1");
    EXPECT_EQ(m1->Detail.PkgType, PkgType::Role);
    EXPECT_EQ(m1->Detail.ImageCount, 7);
    EXPECT_EQ(m1->Detail.BgCoverUrl, "m1.png");
    EXPECT_FALSE(m1->Cover());
    EXPECT_FALSE(Store::GetImagePackConfigs("LONE"));  // a package without a pack
    EXPECT_FALSE(Store::GetImagePackConfigs("NP"));    // a pack without a package
    // LONE's package can be found on its own, so the missing summary above is due to the missing
    // pack.
    EXPECT_TRUE(ImagePackGameController::GetPackageInfoById("LONE"));
}

}  // namespace
}  // namespace game
