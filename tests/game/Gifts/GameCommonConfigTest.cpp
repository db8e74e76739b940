// The common configuration's own sections through GameCommonController: the new-player values and
// their defaults, the gift-to-coin lists across the cache, services and privileges, the substitutes of
// one-time prizes, sections asked for again until the file has them, and the developer texts.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/GetUnlockDesc.h"

#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Reads the sections through the same path as the game: a text in the loader's storage, the
// loader, then GameCommonController on top. The controller is reset on both sides of each test
// because it keeps its answers in statics.
class GameCommonConfigTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GameCommonController::ResetForTests();
    }
    void TearDown() override {
        GameCommonController::ResetForTests();
        RuntimeTest::TearDown();
    }
    // The file as a cached copy, loaded as the boot loads it.
    void Load(const std::string& text) {
        // The text must be stored before InitializeAsync, which is given no other source here. A
        // test may ask the controller first and call this later, as some do to see how a missing
        // section is handled.
        engine::Storage::Prefs().SetString(Loader().StorageKey(), text);
        auto task = Loader().InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    static GameCommonConfiguratioLoader& Loader() { return AppConfig::Data().GameCommonConfig; }
};

TEST_F(GameCommonConfigTest, AGivenInitialValueKeepsTheOtherDefaults) {
    // Only CoinForNewUser is given, and it differs from its default of 20. The other fields must
    // come from the model itself: a section that is partly filled is not replaced as a whole.
    Load(R"({"gameInitConfig":{"CoinForNewUser":50}})");
    const GameInitModel* model = GameCommonController::GetGameInitModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->CoinForNewUser, 50);
    EXPECT_EQ(model->HpValueRestoreMinutes, 25);
    EXPECT_EQ(model->HpValueForNewUser, 5);
    EXPECT_EQ(model->HpValueRestoreOfflineLimit, 10);
    EXPECT_FLOAT_EQ(model->ProbabilityForNewUser, 0.005f);
    EXPECT_EQ(model->ClearUserActionsDataDays, 15);
    EXPECT_FLOAT_EQ(model->DifficultyRating, 2.0f);
    EXPECT_FLOAT_EQ(model->DifficultyRatingT0, 1.2f);
    EXPECT_FLOAT_EQ(model->DifficultyRatingT1, 1.5f);
    EXPECT_FLOAT_EQ(model->DifficultyRatingT2, 2.0f);
    // GetGameInitValues gives the same loaded model by value of its fields. It differs from
    // GetGameInitModel only when the section is missing, where it answers with defaults instead of
    // null.
    EXPECT_EQ(GameCommonController::GetGameInitValues().CoinForNewUser, 50);
    // Falling back to a default for a single field is normal and leaves no line; only a whole
    // missing section is worth a warning.
    EXPECT_EQ(log_->Count("[GameCommonController]"), 0);
}

TEST_F(GameCommonConfigTest, MissingSectionsGiveNoModelAndReadersTheDefaultsWithOneWarning) {
    // Asked before the file is loaded: the defaults, and the question is asked again later.
    EXPECT_FALSE(GameCommonController::GetGameInitModel());
    EXPECT_EQ(GameCommonController::GetGameInitValues().CoinForNewUser, 20);
    // A valid file that lacks the three sections read below. It shows that a loaded file without a
    // section is handled apart from a file that has not come yet.
    Load(R"({"ItemRule":[{"Key":"GO1","LimitInGameWithItem":2}]})");
    EXPECT_FALSE(GameCommonController::GetGameInitModel());
    EXPECT_FALSE(GameCommonController::GetGameInitModel());
    // Each reader is called three times, yet one warning per section is expected further down.
    // Readers may therefore be called often without filling the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(GameCommonController::GetGameInitValues().DifficultyRatingT2, 2.0f);
        EXPECT_EQ(GameCommonController::GetGiftTurnToCoinValues().UserGiftLevelRewardFactorList,
                  (std::vector<int>{1, 3, 5, 7}));
        EXPECT_EQ(GameCommonController::GetPhotoStoreDiscountValues().MinDiscount, 9);
    }
    // Reading the defaults must not store them as if they were configured: after the loop the
    // plain getters still answer null.
    EXPECT_FALSE(GameCommonController::GetGiftTurnToCoinConfig());
    EXPECT_FALSE(GameCommonController::GetPhotoStoreDiscountConfig());
    for (const char* section :
         {"\"gameInitConfig\"", "\"giftTurnToCoinConfig\"", "\"photoStoreDiscountConfig\""})
        EXPECT_EQ(log_->Count(section, engine::LogLevel::Warning), 1) << section;
    // The economy's new player is made on those defaults.
    UserAssetsManager::Instance().ResetCacheForTests();
    auto coins = UserAssetsManager::Instance().LoadUserAssetsCurrencyDatas();
    auto coin =
        std::find_if(coins.begin(), coins.end(), [](auto& c) { return c.currencyType == CURRENCY::COIN; });
    // The iterator is dereferenced next, so a missing coin row has to stop the test here.
    ASSERT_NE(coin, coins.end());
    EXPECT_EQ(coin->currencyCount, 20);
    UserAssetsManager::Instance().ResetCacheForTests();

    // A prop without a row answers none; a row that is there is found.
    EXPECT_FALSE(GameCommonController::GetItemRuleConfig(PROP::GOALL));
    ASSERT_TRUE(GameCommonController::GetItemRuleConfig(PROP::GO1));
    EXPECT_EQ(GameCommonController::GetItemRuleConfig(PROP::GO1)->LimitInGameWithItem, 2);
}

TEST_F(GameCommonConfigTest, ASectionAbsentAtFirstUseIsAskedForAgain) {
    // Three questions before any file is there. If the controller remembered these null answers,
    // the same questions after Load would fail too.
    EXPECT_FALSE(GameCommonController::GetGiftDetail(1001));
    EXPECT_FALSE(GameCommonController::GetAllServiceLevelConfig());
    EXPECT_FALSE(GameCommonController::GetUnlockConfig(0));
    Load(R"({"giftConfig":[{"Id":1001,"RoleHeartbeatBonus":3}],"serviceLevelConfig":[],
             "unlockConfig":[{"Id":0,"Type":0}]})");
    ASSERT_TRUE(GameCommonController::GetGiftDetail(1001));
    EXPECT_EQ(GameCommonController::GetGiftDetail(1001)->RoleHeartbeatBonus, 3);
    // The managers share the loaded lists rather than copying them.
    EXPECT_EQ(GameCommonController::GetAllGiftConfig().get(), Loader().GetGiftConfig().get());
    // An empty list in the file is an answer in its own right: the pointer is set and the list has
    // no rows. A caller must not take "no rows" for "section missing".
    ASSERT_TRUE(GameCommonController::GetAllServiceLevelConfig());
    EXPECT_TRUE(GameCommonController::GetAllServiceLevelConfig()->empty());
    EXPECT_TRUE(GameCommonController::GetUnlockConfig(0));
}

TEST_F(GameCommonConfigTest, FactorListsReplaceTheDefaultsOnTheFirstBootAndAfterTheCachesRoundTrip) {
    const std::string file = R"({"giftTurnToCoinConfig":{"UserGiftLevelRewardFactorList":[2,4,6,8]},
        "photoStoreDiscountConfig":{"QualityDiscountList":[5]}})";
    // The default factor list is {1, 3, 5, 7}. A parser that appends to what the model already
    // holds would give eight numbers instead of 2, 4, 6, 8, so the list has to be replaced.
    auto first = Utils::ParseAs1<GameCommonConfigData>(file);
    ASSERT_TRUE(first);
    // Writing the model out and parsing it again imitates the second start, when the cached copy
    // is read. By now the defaults stand in the text too, so appending would double {1, 2, 3} as
    // well.
    std::string cached = Utils::ToJson(*first);
    auto restart = Utils::ParseAs1<GameCommonConfigData>(cached);
    ASSERT_TRUE(restart);
    for (const GameCommonConfigData* boot : {&*first, &*restart}) {
        EXPECT_EQ(boot->giftTurnToCoinConfig->UserGiftLevelRewardFactorList, (std::vector<int>{2, 4, 6, 8}));
        EXPECT_EQ(boot->giftTurnToCoinConfig->UserGiftQualityRewardFactorList, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(boot->photoStoreDiscountConfig->QualityDiscountList, (std::vector<int>{5}));
    }
    // The same through the loader's cached copy.
    Load(cached);
    ASSERT_TRUE(GameCommonController::GetGiftTurnToCoinConfig());
    EXPECT_EQ(GameCommonController::GetGiftTurnToCoinConfig()->UserGiftLevelRewardFactorList,
              (std::vector<int>{2, 4, 6, 8}));
}

TEST_F(GameCommonConfigTest, ServiceLevelsAndTheirPrivileges) {
    // Service type 0 has four rows with the levels 1, 3, 3 and 2; type 1 has one row that names no
    // privileges. The two rows of level 3 differ only in days and ids, which shows which of them
    // was taken. The ids "B" and "b" differ only in case.
    Load(R"({"serviceLevelConfig":[
        {"ServiceType":0,"ServiceLevel":1,"PrivilegeDetailIds":["A"]},
        {"ServiceType":0,"ServiceLevel":3,"ExpireDays":30,"PrivilegeDetailIds":["A","missing","B"]},
        {"ServiceType":1,"ServiceLevel":5},
        {"ServiceType":0,"ServiceLevel":3,"ExpireDays":31,"PrivilegeDetailIds":["B"]},
        {"ServiceType":0,"ServiceLevel":2,"PrivilegeDetailIds":["nothing"]}],
      "privilegeDetailsConfig":[
        {"PrivilegeId":"A","PrivilegeType":0},{"PrivilegeId":"B","PrivilegeType":2},
        {"PrivilegeId":"b","PrivilegeType":5}]})");
    // Equal highest levels: the first listed.
    const ServiceLevelModel* highest = GameCommonController::GetMaxServiceLevelDetail(ServiceType::VIP);
    ASSERT_TRUE(highest);
    EXPECT_EQ(highest->ExpireDays, 30);
    EXPECT_EQ(GameCommonController::GetServiceLevelDetail(ServiceType::VIP).size(), 4u);
    // Asking for a level that is listed twice follows the same rule as asking for the highest: the
    // row with 30 days comes first in the file and wins.
    EXPECT_EQ(GameCommonController::GetServiceLevelDetail(ServiceType::VIP, 3)->ExpireDays, 30);
    EXPECT_FALSE(GameCommonController::GetMaxServiceLevelDetail(ServiceType::StarterPack));

    auto ids = [](const std::optional<std::vector<PrivilegeDetailModel>>& list) {
        std::vector<std::string> out;
        for (const auto& p : list.value()) out.push_back(*p.PrivilegeId);
        return out;
    };
    struct Case {
        ServiceType service;
        std::optional<int> level;
        // Two kinds of nothing are kept apart. An empty list means the service level exists but
        // yields no privileges, as for level 2, whose only id is unknown; no value means there is
        // no such level or service, as for level 9.
        std::optional<std::vector<std::string>> privileges;
    } cases[] = {
        {ServiceType::VIP, 3, std::vector<std::string>{"A", "B"}},             // an unknown id is skipped
        {ServiceType::VIP, std::nullopt, std::vector<std::string>{"A", "B"}},  // the highest level
        {ServiceType::VIP, 2, std::vector<std::string>{}},
        {ServiceType::VIP, 9, std::nullopt},
        {ServiceType::FreeAd, std::nullopt, std::vector<std::string>{}},
        {ServiceType::StarterPack, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // One number names the case: the service times 100 plus the level, or minus 1 when no
        // level is given. Service 1 without a level shows as 99.
        SCOPED_TRACE(static_cast<int>(c.service) * 100 + c.level.value_or(-1));
        auto found = c.level ? GameCommonController::GetPrivilegeDetails(c.service, *c.level)
                             : GameCommonController::GetPrivilegeDetails(c.service);
        // Must hold before either optional is read; the helper ids calls value(), which throws on
        // an empty one.
        ASSERT_EQ(found.has_value(), c.privileges.has_value());
        if (found) {
            EXPECT_EQ(ids(found), *c.privileges);
        }
    }
    // Privilege ids are matched exactly; the typed form also needs the type.
    EXPECT_EQ(GameCommonController::GetPrivilegeDetail("b")->PrivilegeType, Privilege::InfiniteEnergy);
    EXPECT_TRUE(GameCommonController::GetPrivilegeDetail("B", Privilege::NoMandatoryAds));
    EXPECT_FALSE(GameCommonController::GetPrivilegeDetail("B", Privilege::DoubleLevelReward));
    EXPECT_FALSE(GameCommonController::GetPrivilegeDetail("C"));
}

TEST_F(GameCommonConfigTest, SubstitutesOfOneTimePrizesScaleTheBaseInSinglePrecision) {
    // The rows cover the awkward inputs: a second row for kind 4 that must not win, a rate of 0, a
    // value with blanks around it, a row with no reward, and a value that is not a whole number.
    Load(R"({"onceRewardTurnOtherRewardConfig":[
        {"PrizeType":4,"ConvertRate":0.5,"Reward":{"Type":1,"Value":"100","Key":"COIN","ImageKey":"COIN",
         "RewardNumberDesc":"x{0}","RewardLevel":2}},
        {"PrizeType":4,"ConvertRate":9,"Reward":{"Type":1,"Value":"1"}},
        {"PrizeType":5,"ConvertRate":0.7,"Reward":{"Type":1,"Value":"100","Key":"GEM"}},
        {"PrizeType":12,"ConvertRate":0,"Reward":{"Type":1,"Value":" 40 ","Key":"COIN"}},
        {"PrizeType":15},
        {"PrizeType":16,"ConvertRate":1,"Reward":{"Type":1,"Value":"1.5"}}]})");
    struct Case {
        PrizeType kind;
        int quality;
        // No value means that no substitute is given, whatever the reason; the count of error
        // lines after the loop tells the reasons apart.
        std::optional<int> amount;
    } cases[] = {
        {PrizeType::ROLE, 2, 200},      // (0.5 x 2 + 1) x 100; the first row of the kind
        {PrizeType::ELEMENT, 3, 310},   // 0.7 x 3 + 1 is a little below 3.1: 309 in double precision
        {PrizeType::IMAGEPACK, 0, 40},  // ConvertRate 0: the base amount for every quality
        {PrizeType::IMAGEPACK, 7, 40},
        {PrizeType::PHOTO, 1, std::nullopt},         // no reward: an error line
        {PrizeType::ILLUSTRATION, 1, std::nullopt},  // not a whole number: an error line
        {PrizeType::BOX, 1, std::nullopt},           // no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 100 + c.quality);
        // The amount is (rate x quality + 1) x base. With rate 0 the factor is 1 for quality 0 and
        // quality 7 alike, so " 40 " gives "40" both times, with the blanks gone.
        auto reward = GameCommonController::GetOnceRewardTurnOtherRewardConfigByPrizeType(c.kind, c.quality);
        ASSERT_EQ(reward.has_value(), c.amount.has_value());
        if (reward) {
            EXPECT_EQ(reward->Value, std::to_string(*c.amount));
        }
    }
    // Two lines, for the row without a reward and for "1.5". A kind with no row at all is an
    // ordinary answer and logs nothing, so BOX must not raise the count.
    EXPECT_EQ(log_->Count("[GameCommonController] The substitute of prize kind", engine::LogLevel::Error), 2);

    auto role = GameCommonController::GetOnceRewardTurnOtherRewardConfigByPrizeType(PrizeType::ROLE, 2);
    // The scaled amount is put into the description's {0}, so "x{0}" becomes "x200" and agrees
    // with Value. Key, Type and RewardLevel are carried over from the configured reward.
    EXPECT_EQ(role->RewardNumberDesc, "x200");
    EXPECT_EQ(role->Key, "COIN");
    EXPECT_EQ(role->Type, PrizeType::CURRENCY);
    EXPECT_EQ(role->RewardLevel, 2);
    EXPECT_FALSE(role->Sprite);  // the replaced kind, a role, has no small picture
    // The configured row itself is not changed.
    EXPECT_EQ(GameCommonController::GetOnceRewardTurnOtherRewardConfig()->front().Reward->Value, "100");
}

// Needs no runtime fixture, as the text depends on the two arguments alone. The activity kind is
// varied only under UnlockType::Activity; the other rows pass Group as a filler.
TEST(GetUnlockDescTest, DeveloperTextsOfUnlockAndActivityKinds) {
    struct Case {
        UnlockType unlock;
        ActivityType activity;
        const char* text;
    } cases[] = {
        {UnlockType::None, ActivityType::Group, "None"},
        {UnlockType::Coin, ActivityType::Group, "Buy in Stroe by {0} Coin"},
        {UnlockType::Gem, ActivityType::Group, "Buy in Stroe by {0} Gem"},
        {UnlockType::Activity, ActivityType::Group, "Complete All Events in Group {0}"},
        {UnlockType::Activity, ActivityType::AccumulateRecharge, "Spend {0} (Real Money)"},
        {UnlockType::Activity, ActivityType::UserLevelUpgrade, "Require User Lv.{0}"},
        {UnlockType::Activity, ActivityType::AccumulateUnlockRes, "Unlock {0} Resources"},
        {UnlockType::Activity, ActivityType::AccumulateOpenbox, "Unknown"},
        {UnlockType::Activity, ActivityType::None, "Unknown"},
        {UnlockType::UserLevel, ActivityType::Group, "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetUnlockDesc::GetUnlockTypeDesc(c.unlock, c.activity), c.text)
            << static_cast<int>(c.unlock) << "/" << static_cast<int>(c.activity);
}

}  // namespace
}  // namespace game
