// The store's catalogue, the delivery of a paid pack, the desktop payment service, and a delivery
// killed at every write: no transaction is delivered twice or lost.
#include "tests/game/Economy/EconomyFixture.h"
#include "tests/support/level/KilledAfterWrite.h"

#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Store/ProductConfiguration.h"
#include "game/Store/ShopManager.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/billing/PurchaseService.h"

#include "engine/core/Application.h"
#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::CURRENCY;
using game::ProductConfiguration;
using game::ServiceType;
using game::ShopManager;
using game::UserAssetsController;
using platform::PurchaseOutcome;
using platform::PurchaseService;

// The smallest configuration a delivery needs: levels for the service types the packs grant, and
// the two privileges those levels name. NoMandatoryAds is listed under ServiceType 1 alone, so
// when a test finds that privilege, the ads bundle must have granted it and not a VIP tier.
constexpr const char* kServices = R"({
  "ItemRule":[{"Key":0},{"Key":1},{"Key":2},{"Key":3}],
  "serviceLevelConfig":[
    {"ServiceType":0,"ServiceLevel":1,"ExpireDays":7,"PrivilegeDetailIds":["DailyCoins"]},
    {"ServiceType":0,"ServiceLevel":2,"ExpireDays":30,"PrivilegeDetailIds":["DailyCoins"]},
    {"ServiceType":0,"ServiceLevel":3,"ExpireDays":0,"PrivilegeDetailIds":["DailyCoins"]},
    {"ServiceType":1,"ServiceLevel":1,"ExpireDays":0,"PrivilegeDetailIds":["NoMandatoryAds"]},
    {"ServiceType":2,"ServiceLevel":1,"ExpireDays":0,"PrivilegeDetailIds":[]}],
  "privilegeDetailsConfig":[
    {"PrivilegeId":"NoMandatoryAds","PrivilegeType":2,"PrivilegeLevel":1},
    {"PrivilegeId":"DailyCoins","PrivilegeType":1,"PrivilegeLevel":1,"MaxUseTimes":1,
     "Reward":{"Type":1,"Value":"100","Key":"COIN"}}]})";

// The lookup accepts either a store identifier or an enumeration name, and both spellings must
// reach the same entry. This is wider than what a delivery accepts: OnDeliverySuccess refuses
// "Coins300" although FindGoodById resolves it.
TEST(ProductConfigurationTest, LooksPacksUpByIdentifierOrEnumerationName) {
    const auto& catalog = ProductConfiguration::GetProductCatalog();
    ASSERT_EQ(catalog.size(), 18u);
    // Comparing addresses proves that the catalogue is one shared object and not a copy built for
    // each call.
    EXPECT_EQ(&catalog, &ProductConfiguration::GetProductCatalog());
    struct Row {
        const char* text;
        // An empty optional is the expectation that the lookup returns null.
        std::optional<game::ProductPackageIdEnum> found;
    };
    using P = game::ProductPackageIdEnum;
    // The identifier and the enumeration name need not resemble each other: viplifetime maps to
    // VipPermanent, so neither can be computed from the other. HeartEnergyPackage is an enumerator
    // without an identifier, and even its own name finds nothing.
    for (const Row& row : std::vector<Row>{{"quorvel_brindles_coin300", P::Coins300},
                                           {"Coins300", P::Coins300},
                                           {"MiniPack", P::MiniPack},
                                           {"quorvel_brindles_viplifetime", P::VipPermanent},
                                           {"HeartEnergyPackage", std::nullopt},
                                           {"quorvel_brindles_nothing", std::nullopt}}) {
        SCOPED_TRACE(row.text);
        const game::DigitalProduct* p = ProductConfiguration::FindGoodById(row.text);
        EXPECT_EQ(p ? std::optional(p->Id) : std::nullopt, row.found);
    }
    EXPECT_FALSE(ProductConfiguration::GetProductId(P::HeartEnergyPackage));
    EXPECT_EQ(ProductConfiguration::GetProductId(P::Gems550), "quorvel_brindles_gems550");
    // The bundles hold the shared lists themselves.
    EXPECT_EQ(ProductConfiguration::FindGoodById("AdsBundlePack")->Packages,
              ProductConfiguration::PackageNoAdsItems());
    // A plain currency pack still carries a list, only an empty one, so this dereference of
    // Packages is valid for it.
    EXPECT_EQ(ProductConfiguration::FindGoodById("Coins800")->Packages->size(), 0u);
    EXPECT_EQ(ProductConfiguration::DescribeContents(*ProductConfiguration::PackageNoAdsItems()),
              "RemoveAdx1, COINx500");
    EXPECT_EQ(ProductConfiguration::FindGoodById("Vip30Days")->DisplayName, "VIP 30 Days");
}

// Fixture for everything that touches the account, the payment service or the delivery record.
// These live in statics and in files under the data root, so SetUp and TearDown both reset the
// statics, and a test simulates a new start by resetting them again while the files stay.
class ShopManagerTest : public economy_testing::EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The service levels have to be in place before any pack that grants a service is
        // delivered.
        LoadCommonConfig(kServices);
        UserAssetsController::Init();  // 20 coins
        // A fixed server time keeps the services with an ExpireDays of 7 or 30 independent of the
        // day the tests run.
        game::Utils::SetServerDateTime(engine::DateTime(2026, 5, 4, 10, 0, 0, engine::DateTimeKind::Utc));
        ShopManager::ResetForTests();
        PurchaseService::ResetForTests();
        platform::AnalyticsService::Reset();
        // Records each popup line as key, "x" and number, so a delivered monthly VIP appears as
        // "VIPx2". Tests compare the whole vector, which also catches a popup that should not have
        // been shown.
        game::EventManager::OnShowRewardsView.Subscribe(
            [this](std::vector<std::shared_ptr<game::NormalRewardModel>> lines, bool, bool, game::LAYERS) {
                for (const auto& l : lines)
                    popups_.push_back(l->childKey + "x" + std::to_string(l->rewardNumber));
            });
    }
    // The resets run before the base class tears down what they rest on. ZEPHRIN_PURCHASE_FAIL is
    // cleared here as well, because the environment belongs to the whole process and would
    // otherwise cancel purchases in later tests.
    void TearDown() override {
        PurchaseService::ResetForTests();
        ShopManager::ResetForTests();
        ::unsetenv("ZEPHRIN_PURCHASE_FAIL");
        EconomyTest::TearDown();
    }
    static int Coins() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN); }
    static int Gems() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM); }
    // Collects the messages of the info records in the order they were tracked. Other events are
    // passed over, and one without a code or msg property reads as an empty text instead of
    // throwing.
    static std::vector<std::string> InfoTexts() {
        std::vector<std::string> texts;
        for (const auto& e : platform::AnalyticsService::TrackedEvents())
            if (e.name == "LogInfo" && e.properties.value("code", "") == ShopManager::kLogInfoCode)
                texts.push_back(e.properties.value("msg", ""));
        return texts;
    }
    // Makes writes to the save games fail as on a full disk until it is called again with false. A
    // test has to lift the fault before it expects anything to be saved.
    static void FailWrites(bool fail = true) {
        engine::Storage::SaveGames().InjectFaults({0, fail ? 28 /* ENOSPC */ : 0, 0});
    }
    // The payment service keeps its pending file in this folder, so a test can place a file here
    // before Initialize and have it read as if left by an earlier run.
    std::filesystem::path Folder() { return std::filesystem::path(engine::Application::dataRoot()); }
    // A paid transaction the payment service holds, not delivered.
    platform::PurchaseTransaction Paid(const std::string& productId) {
        // Initializes the service only when needed, so that a test may call this after setting the
        // service up itself.
        PurchaseService& service = PurchaseService::Instance();
        if (!service.IsInitialized()) service.Initialize(ProductConfiguration::ProductIds(), Folder());
        // The callback writes to this local by reference, so it must have run before the function
        // returns. If it has not, the transaction identifier stays empty, which is why callers
        // assert on it first.
        platform::PurchaseTransaction paid;
        EXPECT_TRUE(
            service.Purchase(productId, [&](PurchaseOutcome o, const platform::PurchaseTransaction& tx) {
                EXPECT_EQ(o, PurchaseOutcome::Purchased);
                paid = tx;
            }));
        // The payment answers after one second; 1.1 seconds steps just past that.
        StepSeconds(1.1);
        return paid;
    }
    std::vector<std::string> popups_;
};

// All rows are delivered to one account, one after the other, so amounts are checked as
// differences from the values read before each delivery and not as totals.
TEST_F(ShopManagerTest, EachPackGrantsItsContentsWithOneInfoRecord) {
    struct Row {
        const char* productId;
        int coins, gems;
        // Empty for packs that grant no service; the service check is then skipped and
        // serviceLevel has no meaning.
        std::optional<ServiceType> service;
        int serviceLevel;
        const char* info;
        // Expected lines of the rewards popup. Only the VIP row has one, so for every other pack
        // the test demands that delivery stays silent.
        std::vector<std::string> popup;
    };
    const std::vector<Row> rows = {
        {"quorvel_brindles_adsbundlepack",
         500,
         0,
         ServiceType::FreeAd,
         1,
         "Product ID: quorvel_brindles_adsbundlepack, Quantity: RemoveAdx1, COINx500",
         {}},
        {"quorvel_brindles_coin800",
         800,
         0,
         std::nullopt,
         0,
         "Product ID: quorvel_brindles_coin800, Coin Quantity: 800",
         {}},
        {"quorvel_brindles_gems550",
         0,
         550,
         std::nullopt,
         0,
         "Product ID: quorvel_brindles_gems550, Gem Quantity: 550",
         {}},
        {"quorvel_brindles_minipack",
         500,
         0,
         std::nullopt,
         0,
         "Product ID: quorvel_brindles_minipack, PackageGiftNormal Quantity: COINx500, GO1x1, GO3x1, "
         "SHUFFLEx1",
         {}},
        {"quorvel_brindles_starterpack",
         200,
         0,
         ServiceType::StarterPack,
         1,
         "Product ID: quorvel_brindles_starterpack, PackageGiftStarter Quantity: COINx200, GO1x1, GO3x1, "
         "SHUFFLEx1",
         {}},
        {"quorvel_brindles_vipmonthly",
         0,
         0,
         ServiceType::VIP,
         2,
         "Product ID: quorvel_brindles_vipmonthly, VIP Level: 2",
         {"VIPx2"}},
    };
    // Gives each row its own transaction identifier, "tx-1" to "tx-6". With a repeated one, the
    // later row would count as already delivered and grant nothing.
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.productId);
        const int coins = Coins(), gems = Gems();
        const int props = UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO3);
        // Both recorders are emptied for each row, so the comparisons below prove exactly one info
        // record per delivery and not merely that one exists.
        platform::AnalyticsService::Reset();
        popups_.clear();
        EXPECT_TRUE(ShopManager::Instance().OnDeliverySuccess(row.productId, "tx-" + std::to_string(++n)));
        EXPECT_EQ(Coins() - coins, row.coins);
        EXPECT_EQ(Gems() - gems, row.gems);
        if (row.service) {
            auto held = UserAssetsController::GetUserAssetsServiceDatas(*row.service);
            // Stops the test before the dereference below if the service is missing.
            ASSERT_TRUE(held);
            EXPECT_EQ(held->serviceLevel, row.serviceLevel);
        }
        // The two gift packs are recognised by the "PackageGift" in their expected text. Their
        // lists hold GO3x1, so GO3 must rise by 1 for them and by 0 for the rest.
        const bool giftPack = std::string(row.info).find("PackageGift") != std::string::npos;
        EXPECT_EQ(UserAssetsController::GetUserAssetsPropDatas(game::PROP::GO3) - props, giftPack ? 1 : 0);
        EXPECT_EQ(InfoTexts(), std::vector<std::string>{row.info});
        EXPECT_EQ(popups_, row.popup);
    }
    EXPECT_TRUE(UserAssetsController::HasPrivilege("NoMandatoryAds"));
}

// A repeated transaction must be answered with true, because true means the pack is with the
// player and may be acknowledged. Answering false would leave it owed for good.
TEST_F(ShopManagerTest, OneTransactionTwiceIsDeliveredOnce) {
    EXPECT_TRUE(ShopManager::Instance().OnDeliverySuccess("quorvel_brindles_coin300", "tx-1"));
    EXPECT_TRUE(ShopManager::Instance().OnDeliverySuccess("quorvel_brindles_coin300", "tx-1"));
    // 20 coins at the start plus 300 once; a second grant would show 620.
    EXPECT_EQ(Coins(), 320);
    EXPECT_EQ(
        log_->Count(
            "[ShopManager] Transaction tx-1 (quorvel_brindles_coin300) already delivered; nothing granted"),
        1);
    Restart();  // the record of it is saved
    EXPECT_TRUE(ShopManager::IsDelivered("tx-1"));
    // The repeated call returned true but added no second info record.
    EXPECT_TRUE(InfoTexts().size() == 1u);
}

// A refusal must leave no trace: were the transaction recorded as delivered, a later start could
// no longer pay it out.
TEST_F(ShopManagerTest, UnknownProductIsRefusedNotRecordedAndNeverAcknowledged) {
    // A pack without an identifier, enumeration names, an identifier the store does not sell, nothing.
    for (const char* productId :
         {"HeartEnergyPackage", "VipPermanent", "Coins300", "MiniPack", "quorvel_brindles_nothing", ""}) {
        SCOPED_TRACE(productId);
        // Comparing the files the claim journal covers, before and after, catches any change to
        // them, including one that the checks on single balances would miss.
        const auto before = testing_support::ClaimJournalFiles();
        popups_.clear();
        EXPECT_FALSE(ShopManager::Instance().OnDeliverySuccess(productId, std::string("tx-") + productId));
        EXPECT_EQ(testing_support::ClaimJournalFiles(), before) << "nothing granted or recorded";
        EXPECT_FALSE(ShopManager::IsDelivered(std::string("tx-") + productId));
        EXPECT_TRUE(popups_.empty());
        EXPECT_TRUE(log_->Contains(std::string("names no pack sold here (") + productId + ")"));
    }
    EXPECT_EQ(Coins(), 20);
    EXPECT_FALSE(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP));
    EXPECT_TRUE(InfoTexts().empty());

    // A transaction left with the payment service under an enumeration name stays owed, unpaid out.
    const std::filesystem::path pending = Folder() / PurchaseService::kPendingFileName;
    {
        // The inner scope closes the stream, so the whole text is on disk before Initialize reads
        // the file.
        std::ofstream out(pending);
        out << R"([{"transactionId":"tx-old","productId":"VipPermanent","purchaseTimeUtc":"2026-05-01T10:00:00Z"},
                  {"transactionId":"tx-coins","productId":"quorvel_brindles_coin300",
                   "purchaseTimeUtc":"2026-05-01T10:00:00Z"}])";
    }
    PurchaseService::Instance().Initialize(ProductConfiguration::ProductIds(), Folder());
    // Loading does not filter by product: the entry under an enumeration name is kept although it
    // cannot be delivered.
    ASSERT_EQ(PurchaseService::Instance().Pending().size(), 2u);
    // The count covers only what was delivered. The entry refused first does not stop the one
    // behind it, which pays 300 coins on top of the 20.
    EXPECT_EQ(ShopManager::Instance().DeliverPending(), 1);
    ASSERT_EQ(PurchaseService::Instance().Pending().size(), 1u);
    EXPECT_EQ(PurchaseService::Instance().Pending().front().transactionId, "tx-old");
    EXPECT_FALSE(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP));
    EXPECT_EQ(Coins(), 320);
}

// The ads bundle grants a service and 500 coins, so a failed save could leave half of it behind.
// The test checks that both are put back and that the same transaction succeeds once writing works
// again.
TEST_F(ShopManagerTest, ADeliveryThatCannotBeSavedChangesNothingAndStaysOwed) {
    // Bought before the fault is switched on, so the pending entry exists and only the delivery
    // fails.
    const platform::PurchaseTransaction tx = Paid("quorvel_brindles_adsbundlepack");
    ASSERT_FALSE(tx.transactionId.empty());
    platform::AnalyticsService::Reset();
    FailWrites();
    EXPECT_EQ(ShopManager::Instance().DeliverPending(), 0);
    // Lifted before the restart, so what is read next is the saved state with storage working
    // normally.
    FailWrites(false);
    Restart();
    EXPECT_EQ(Coins(), 20) << "the coins are not kept without the service";
    EXPECT_FALSE(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::FreeAd));
    EXPECT_FALSE(ShopManager::IsDelivered(tx.transactionId));
    EXPECT_TRUE(InfoTexts().empty()) << "nothing is reported for a grant put back";
    ASSERT_EQ(PurchaseService::Instance().Pending().size(), 1u);

    // The retry needs no new purchase: the pending entry alone brings 20 coins to 520.
    EXPECT_EQ(ShopManager::Instance().DeliverPending(), 1);
    EXPECT_EQ(Coins(), 520);
    EXPECT_TRUE(PurchaseService::Instance().Pending().empty());
}

TEST_F(ShopManagerTest, BuyingPaysAfterASecondDeliversAndAcknowledges) {
    // An optional tells three states apart: not answered yet, refused and delivered. EXPECT_FALSE
    // on it below checks that no answer has come, not that the answer was false.
    std::optional<bool> delivered;
    ShopManager::Instance().BuyProduct("quorvel_brindles_gems200", [&](bool ok) { delivered = ok; });
    StepSeconds(0.8);
    EXPECT_FALSE(delivered) << "the payment answers after one second";
    // 0.8 and 0.4 seconds make 1.2, past the second the payment takes.
    StepSeconds(0.4);
    EXPECT_EQ(delivered, true);
    EXPECT_EQ(Gems(), 200);
    // An empty list means the purchase was acknowledged after the grant; had it only been granted,
    // it would still be here.
    EXPECT_TRUE(PurchaseService::Instance().Pending().empty());
    EXPECT_EQ(ShopManager::Deliveries().size(), 1u);

    // A cancelled purchase pays and grants nothing.
    ::setenv("ZEPHRIN_PURCHASE_FAIL", "1", 1);
    // Without this the true of the first purchase would remain, and a callback that never ran
    // would look like a successful one.
    delivered.reset();
    ShopManager::Instance().BuyProduct("quorvel_brindles_gems200", [&](bool ok) { delivered = ok; });
    StepSeconds(1.2);
    EXPECT_EQ(delivered, false);
    EXPECT_EQ(Gems(), 200);
    EXPECT_EQ(ShopManager::Deliveries().size(), 1u);
}

// A refused purchase both returns false and tells its callback why, while an accepted one returns
// true and reports later.
TEST_F(ShopManagerTest, PurchaseServiceRefusesUnknownAndConcurrentPurchasesAndKeepsWhatIsPending) {
    PurchaseService& service = PurchaseService::Instance();
    service.Initialize(ProductConfiguration::ProductIds(), Folder());
    EXPECT_EQ(service.PriceText("quorvel_brindles_coin300"), "$0.99");
    std::vector<PurchaseOutcome> heard;
    auto record = [&](PurchaseOutcome o, const platform::PurchaseTransaction&) { heard.push_back(o); };
    EXPECT_FALSE(service.Purchase("HeartEnergyPackage", record));
    EXPECT_TRUE(service.Purchase("quorvel_brindles_coin300", record));
    // The first purchase is still waiting for its second to pass, so this one is turned away as
    // Busy although the product is known.
    EXPECT_FALSE(service.Purchase("quorvel_brindles_coin800", record));
    // The refusals are heard at once, before any time has been stepped; the accepted purchase has
    // added nothing yet.
    EXPECT_EQ(heard, (std::vector{PurchaseOutcome::UnknownProduct, PurchaseOutcome::Busy}));
    StepSeconds(1.1);
    EXPECT_EQ(heard.back(), PurchaseOutcome::Purchased);
    ASSERT_EQ(service.Pending().size(), 1u);
    // Copied, because the reset below discards the service's own list.
    const std::string id = service.Pending().front().transactionId;
    // 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(id.size(), 36u) << "a GUID";

    // Not acknowledged: the next start hands it over again.
    PurchaseService::ResetForTests();
    PurchaseService::Instance().Initialize(ProductConfiguration::ProductIds(), Folder());
    ASSERT_EQ(PurchaseService::Instance().Pending().size(), 1u);
    EXPECT_EQ(PurchaseService::Instance().Pending().front().transactionId, id);
    EXPECT_TRUE(PurchaseService::Instance().Acknowledge(id));
    // The first call removed the entry, so a second finds nothing to acknowledge and says so.
    EXPECT_FALSE(PurchaseService::Instance().Acknowledge(id));
    // Starting once more shows that the removal reached the file and not only the list in memory.
    PurchaseService::ResetForTests();
    PurchaseService::Instance().Initialize(ProductConfiguration::ProductIds(), Folder());
    EXPECT_TRUE(PurchaseService::Instance().Pending().empty());
}

// Delivery commits its claim first and acknowledges afterwards. A stop before the commit must undo
// everything, and a stop between the two must not pay again; the loop covers the first case and
// the part after it the second.
TEST_F(ShopManagerTest, ADeliveryKilledAtAnyPointIsDeliveredOnceAtTheNextStart) {
    const platform::PurchaseTransaction tx = Paid("quorvel_brindles_adsbundlepack");
    ASSERT_FALSE(tx.transactionId.empty());
    const auto before = testing_support::ClaimJournalFiles();
    // Stands for a fresh process. The saved state is reloaded, the journal settles a claim that
    // was cut short, and only then is the payment service started, so that what it still owes
    // meets an account already put in order.
    auto nextStart = [&] {
        Restart();
        ShopManager::ResetForTests();
        EXPECT_TRUE(game::UserAssetsClaimJournal::Recover());
        PurchaseService::ResetForTests();
        PurchaseService::Instance().Initialize(ProductConfiguration::ProductIds(), Folder());
    };
    // Killed after each write of the delivery's claim: the records are put back and it is still owed.
    // The child delivers without telling the payment service, so the run that reaches its end is the
    // one killed after the claim committed and before the acknowledgement.
    const std::string id = tx.transactionId;
    // Captures the identifier by value and calls OnDeliverySuccess directly, since DeliverPending
    // would also acknowledge.
    auto deliver = [id] {
        return ShopManager::Instance().OnDeliverySuccess("quorvel_brindles_adsbundlepack", id);
    };
    // Declared outside the loop because its final value is checked afterwards.
    int killAfter = 1;
    for (; killAfter < 20; ++killAfter) {
        SCOPED_TRACE(killAfter);
        // False means the delivery finished before reaching that many writes, so every earlier
        // stopping point has been tried. After a kill, nextStart restores the same files, and each
        // round therefore begins from the same state.
        if (!testing_support::RunKilledAfterWrite(deliver, killAfter)) break;
        nextStart();
        EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
        ASSERT_EQ(PurchaseService::Instance().Pending().size(), 1u);
        EXPECT_EQ(Coins(), 20);
    }
    // Guards against a loop that ends too early and proves nothing: four separate records mean
    // that kills after writes 1, 2 and 3 must all have happened.
    ASSERT_GT(killAfter, 3) << "the delivery writes the service, its privilege, the coins and the record";
    nextStart();
    ASSERT_EQ(PurchaseService::Instance().Pending().size(), 1u) << "not acknowledged";
    // The last child ran to its end and its claim was committed, so the 500 coins are there
    // without any delivery in this process.
    EXPECT_EQ(Coins(), 520);
    // An already delivered transaction still counts as 1, because this call acknowledges it; the
    // coins stay at 520.
    EXPECT_EQ(ShopManager::Instance().DeliverPending(), 1);
    EXPECT_EQ(log_->Count("[ShopManager] Transaction " + tx.transactionId +
                          " (quorvel_brindles_adsbundlepack) already delivered; nothing granted"),
              1);
    EXPECT_EQ(Coins(), 520);
    EXPECT_TRUE(UserAssetsController::GetUserAssetsServiceDatas(ServiceType::FreeAd));
    // One more start confirms that the acknowledgement was saved and nothing is owed any longer.
    nextStart();
    EXPECT_TRUE(PurchaseService::Instance().Pending().empty());
    EXPECT_EQ(ShopManager::Instance().DeliverPending(), 0);
    EXPECT_EQ(Coins(), 520);
}

}  // namespace
