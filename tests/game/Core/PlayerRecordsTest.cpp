/*
 * Checks how the player's profile and game data are created, saved, reloaded and recovered when
 * the stored text is damaged. Most tests change a record through UserGameDataController or
 * PlayerGameDataManager, then look at the raw save text or the preferences. To prove that a value
 * reached storage they call Restart(), which drops the cached records so that the next getter has
 * to load again. The cache outlives a single test, so the fixture clears it on both sides of each
 * one. Two tests need no storage and run without the fixture: one draws player names, the other
 * round-trips onboarding progress through JSON.
 */
#include "game/Core/AnalyticsDeviceId.h"
#include "game/Core/DataStorage.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Core/UserGameDataController.h"

#include "engine/core/Application.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using engine::DateTime;
using game::PlayerGameDataManager;
using game::UserGameDataController;

// True for an empty text as well, so the callers check the length separately.
bool AllOf(const std::string& text, const char* alphabet) {
    return std::all_of(text.begin(), text.end(), [&](char c) { return std::strchr(alphabet, c) != nullptr; });
}

class PlayerRecordsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        PlayerGameDataManager::ResetCacheForTests();
    }
    // The device id source is process-wide state: without the reset, a lambda set by one test
    // would still supply the id in the next. Both resets run before the base class tears its own
    // state down.
    void TearDown() override {
        PlayerGameDataManager::ResetCacheForTests();
        game::AnalyticsDeviceId::SetSource(nullptr);
        RuntimeTest::TearDown();
    }
    // What a restart of the app forgets.
    void Restart() { PlayerGameDataManager::ResetCacheForTests(); }

    bool Saved(const char* key) { return engine::Storage::SaveGames().Exists(key); }
    // A missing record and an empty one both come back as "", so use Saved() where the difference
    // matters.
    std::string Raw(const char* key) { return engine::Storage::SaveGames().ReadText(key).value_or(""); }
    engine::Preferences& Prefs() { return engine::Storage::Prefs(); }
};

TEST_F(PlayerRecordsTest, FirstRunCreatesTheProfileAndLeavesTheGameDataUnwritten) {
    // Has to be set before the init call, because the profile takes its DeviceId while it is being
    // created.
    game::AnalyticsDeviceId::SetSource([] { return std::optional<std::string>("dev-42"); });
    UserGameDataController::InitUserGameData();
    EXPECT_TRUE(log_->Contains("[UserGameDataManager] 初始化完成：用户数据加载完成"));

    ASSERT_TRUE(Saved("UserData"));
    EXPECT_FALSE(Saved("UserGameData"));
    auto profile = UserGameDataController::GetUserData();
    EXPECT_EQ(profile->Id->size(), 16u);
    EXPECT_TRUE(AllOf(*profile->Id, "0123456789abcdef")) << *profile->Id;
    // Fatal on a wrong length, because substr(6) below throws when the name is shorter than six
    // characters. Ten characters are "Player" plus four digits.
    ASSERT_EQ(profile->Name->size(), 10u);
    EXPECT_EQ(profile->Name->substr(0, 6), "Player");
    EXPECT_TRUE(AllOf(profile->Name->substr(6), "0123456789")) << *profile->Name;
    EXPECT_EQ(profile->DeviceId, "dev-42");
    // Parsing with the game's own format also proves that the stored time was written in it. The
    // 60 seconds leave room for a slow run.
    auto registered = DateTime::ParseExact(*profile->RegisterTime, game::Utils::format);
    EXPECT_LT((DateTime::UtcNow() - registered).Duration().TotalSeconds(), 60.0);
    EXPECT_EQ(profile->AvatarImageKey, "Image/UserProfile/Avatar/profilepicture7");
    EXPECT_EQ(Prefs().GetString("UserId"), *profile->Id);
    EXPECT_EQ(Prefs().GetString("BI_DeviceId"), "dev-42");
    // A plain first run leaves this key unset; replacing an unreadable profile does write it, as
    // the next test shows.
    EXPECT_FALSE(Prefs().HasKey("UserName"));

    // Until its first change the game data reads as a fresh record.
    auto data = UserGameDataController::GetUserGameData();
    EXPECT_TRUE(data->isAudioOn);
    EXPECT_EQ(data->imgPackData, nullptr);
    EXPECT_FALSE(Saved("UserGameData"));
    // The first setter call is what creates the record on disk; the reads above did not.
    UserGameDataController::SetAudioOn(false);
    EXPECT_TRUE(Saved("UserGameData"));

    // A second run reads the same records.
    Restart();
    UserGameDataController::InitUserGameData();
    EXPECT_EQ(UserGameDataController::GetUserData()->Id, profile->Id);
    EXPECT_EQ(UserGameDataController::GetUserData()->Name, profile->Name);
    // The default is true, so false can only have come from the saved record.
    EXPECT_FALSE(UserGameDataController::GetUserGameData()->isAudioOn);
}

TEST_F(PlayerRecordsTest, ReplacedProfileAlsoWritesTheUserName) {
    // JSON cut off after the Id. The preferences hold no UserId yet, so there is nothing to
    // recover from: the profile gets a new id, and "abc" is not salvaged from the broken text.
    engine::Storage::SaveGames().WriteText("UserData", "{\"Id\":\"abc\",");
    UserGameDataController::InitUserGameData();
    auto profile = UserGameDataController::GetUserData();
    EXPECT_NE(profile->Id, "abc");
    EXPECT_EQ(Prefs().GetString("UserName"), *profile->Name);
    EXPECT_EQ(Prefs().GetString("UserId"), *profile->Id);
    EXPECT_EQ(Prefs().GetString("BI_DeviceId"), "");
    EXPECT_EQ(log_->Count("PlayerData initialized with default values."), 1);
    EXPECT_EQ(log_->Count(*profile->Id), 0) << "the player id is never logged";
    // Matches up to the dash only; the rest of the backup name is left open.
    EXPECT_TRUE(
        log_->Contains("[DataStorage<PlayerData>] UserData 无法读取的原始数据已另存为 UserData.corrupt-"));
}

// Unlike the test above, a good first run has already put the id into the preferences, so the
// replacement profile must reuse it. Each case damages the record in another way: unparsable text,
// an empty file, or a directory where the file should be.
TEST_F(PlayerRecordsTest, ALostProfileKeepsThePlayerIdThePreferencesHold) {
    struct Case {
        const char* name;
        bool folder;
        const char* text;
    };
    const Case cases[] = {{"garbage", false, "\x01not json"}, {"empty", false, ""}, {"a folder", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own data directory, so an id kept by one case can't satisfy the
        // next.
        testing_support::TempDir data("lost-profile");
        engine::RuntimeOptions options;
        options.dataDir = data.str();
        engine::Runtime::Initialize(options);
        // Initialize() switched to a new directory, so records cached from the previous one have
        // to go before the first init.
        Restart();
        UserGameDataController::InitUserGameData();
        const std::string id = *UserGameDataController::GetUserData()->Id;
        const std::string path = engine::Application::persistentDataPath() + "/UserData";
        // The file must be gone first, since create_directory can't put a directory where a
        // regular file exists.
        std::filesystem::remove(path);
        if (c.folder)
            std::filesystem::create_directory(path);
        else
            data.WriteFile("persistent/UserData", c.text);

        // Clearing here makes the counts below cover just the second init, the one that meets the
        // damaged record.
        log_->Clear();
        Restart();
        UserGameDataController::InitUserGameData();
        EXPECT_EQ(*UserGameDataController::GetUserData()->Id, id);
        EXPECT_EQ(log_->Count("[PlayerData] recovered the player id from the preferences",
                              engine::LogLevel::Warning),
                  1);
        EXPECT_EQ(log_->Count(id), 0) << "the player id is never logged";
        if (std::string(c.name) == "empty") {
            EXPECT_EQ(
                log_->Count("[DataStorage<PlayerData>] UserData 存储的数据为空", engine::LogLevel::Error), 1);
        }
        Restart();  // and after a restart, from the fresh record on disk
        EXPECT_EQ(*UserGameDataController::GetUserData()->Id, id);
        EXPECT_NE(Raw("UserData").find("\"Id\":\"" + id + "\""), std::string::npos);
        // Closed while the temporary directory still exists; it is removed when data leaves scope
        // at the end of the pass.
        engine::Storage::Close();
    }
}

TEST_F(PlayerRecordsTest, BootLogsAnUnusableRecordWhenTheResetSwitchIsOff) {
    engine::Storage::SaveGames().WriteText("UserGameData", "not json");
    // Off for the init call alone, then on again before the checks, as the setting is not tied to
    // this test.
    game::AppConfig::SetUserDataForceResetEnabled(false);
    UserGameDataController::InitUserGameData();
    game::AppConfig::SetUserDataForceResetEnabled(true);
    EXPECT_EQ(
        log_->Count(
            "[UserGameDataManager] 初始化异常：无法加载 PlayerGameData UserGameData 数据，且重置开关未开启",
            engine::LogLevel::Error),
        1);
    // With the switch off, the unreadable text stays in place instead of being overwritten by
    // defaults.
    EXPECT_EQ(Raw("UserGameData"), "not json");
}

TEST(PlayerNameTest, GeneratedNamesStayInRange) {
    // Both start outside the expected range, so the first draw replaces them.
    int lowest = 10000, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string name = game::PlayerData::NewPlayerName();
        ASSERT_EQ(name.substr(0, 6), "Player");
        int number = std::stoi(name.substr(6));
        lowest = std::min(lowest, number);
        highest = std::max(highest, number);
    }
    EXPECT_GE(lowest, 1000);
    EXPECT_LE(highest, 9998);
    // 1000 to 9998 gives 8999 numbers. If they are equally likely, 20000 draws miss all ten of
    // 1000 to 1009 with a chance of about e^-22, so a failure here points to the range and not to
    // bad luck. The same holds for 9989 to 9998 at the top.
    EXPECT_LT(lowest, 1010);  // the whole range is drawn
    EXPECT_GT(highest, 9988);
}

TEST(OnboardingProgressTest, AllMembersRoundTripWithTheirDefaults) {
    game::OnboardingProgress defaults;
    // An exact comparison, so adding, renaming or reordering a member, or changing a default,
    // means updating this text.
    EXPECT_EQ(
        game::Utils::ToJson(defaults),
        R"({"GuideVersion":0,"TutorialsDisabled":false,"SkippedGuides":[],"EnergyRestorePending":false,)"
        R"("FailureGrowthDrawGranted":false,"FailureGrowthDrawBoxId":-1,"FailureGrowthDrawRewards":[],)"
        R"("FailureGrowthDrawSettled":false,"FailureGrowthAfterDrawPending":false,"RoleSelectionLessons":[],)"
        R"("PendingChapterCelebrations":[],"GrowthStage":0,"GrowthReplayWithoutSpending":false,)"
        R"("GrowthPackage":null,"GrowthSubLevel":0,"GrowthDrawBoxId":-1,"GrowthDrawRewards":[],)"
        R"("GrowthDrawSettled":false,"GrowthUpgradeInsufficient":false,"GrowthUpgradeCount":0,)"
        R"("CompletedGuides":[],"UpgradeGiftId":-1,"UpgradeGiftInitialLevel":0,"UpgradeGrantAmount":0,)"
        R"("UpgradeGrantPrepared":false,"EnteredAnyLevel":false,"ClosedSignIn":false,"RevealedEntries":[]})");

    // Every member listed in the default text is assigned here. One that the reader drops would
    // fall back to its default and make the second text differ from the first.
    game::OnboardingProgress p;
    p.GuideVersion = 3;
    p.TutorialsDisabled = true;
    p.SkippedGuides = {"a"};
    p.EnergyRestorePending = true;
    p.FailureGrowthDrawGranted = true;
    p.FailureGrowthDrawBoxId = 7;
    game::IsHasRewardModel prize;
    prize.IsGrand = true;
    prize.Reward.Type = game::PrizeType::CURRENCY;
    prize.Reward.Value = "50";
    prize.Reward.Key = "COIN";
    p.FailureGrowthDrawRewards = {prize};
    p.FailureGrowthDrawSettled = true;
    p.FailureGrowthAfterDrawPending = true;
    p.RoleSelectionLessons = {"r"};
    p.PendingChapterCelebrations = {"c1", "c2"};
    p.GrowthStage = game::OnboardingGrowthStage::UpgradeResult;
    p.GrowthReplayWithoutSpending = true;
    p.GrowthPackage = "pack";
    p.GrowthSubLevel = 2;
    p.GrowthDrawBoxId = 9;
    p.GrowthDrawRewards = {prize, prize};
    p.GrowthDrawSettled = true;
    p.GrowthUpgradeInsufficient = true;
    p.GrowthUpgradeCount = 4;
    p.CompletedGuides = {"g"};
    p.UpgradeGiftId = 11;
    p.UpgradeGiftInitialLevel = 2;
    p.UpgradeGrantAmount = 30;
    p.UpgradeGrantPrepared = true;
    p.EnteredAnyLevel = true;
    p.ClosedSignIn = true;
    p.RevealedEntries = {game::FunctionEnum::TaskIcon, game::FunctionEnum::GiftUpgrade};
    std::string text = game::Utils::ToJson(p);
    // Enum values are stored as numbers, in list order: TaskIcon is 13 and GiftUpgrade 19.
    // Renumbering the enum would change what existing saves mean.
    EXPECT_NE(text.find(R"("RevealedEntries":[13,19])"), std::string::npos) << text;
    auto back = game::Utils::ParseAs1<game::OnboardingProgress>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(game::Utils::ToJson(*back), text);
    EXPECT_EQ(back->GrowthDrawRewards.at(1).Reward.Key, "COIN");
}

TEST_F(PlayerRecordsTest, GameDataTextKeepsEveryStoredMember) {
    auto data = std::make_shared<game::PlayerGameData>();
    data->imgPackData = std::make_shared<game::ImgPackageData>();
    data->imgPackData->PackageId = "pack-1";
    data->imgPackData->Items = std::vector<game::ImgPackageItem>(1);
    data->imgPackData->Items->at(0).Id = "pack-1###1###0";
    data->groupedDiscountPhotoKeys = {{"role", "photo"}};
    data->luckyStarFreeUses = 2;
    // Saves straight through DataStorage, bypassing the manager and its cache.
    game::DataStorage<game::PlayerGameData>::Save(game::StorageType::SaveStore, "UserGameData", data);
    std::string text = Raw("UserGameData");
    // Members left untouched above, such as onboarding and discountRefreshTime, must appear too.
    // Some entries stop before the value ends because only the member's presence or the start of
    // its value matters.
    for (const char* member : {"\"Version\":1", "\"CurrentVersion\":1", "\"imgPackData\":{", "\"Cover\":{",
                               "\"onboarding\":{", "\"isAudioOn\":true", "\"groupedDiscountPhotoKeys\":[",
                               "\"discountRefreshTime\":\"0001-01-01T00:00:00",
                               "\"luckyStarFreeUseDate\":", "\"luckyStarFreeUses\":2"}) {
        EXPECT_NE(text.find(member), std::string::npos) << member << " in " << text;
    }
    Restart();
    auto back = UserGameDataController::GetUserGameData();
    ASSERT_NE(back->imgPackData, nullptr);
    EXPECT_EQ(back->imgPackData->Items->at(0).Id, "pack-1###1###0");
    EXPECT_EQ(back->groupedDiscountPhotoKeys.at(0).CharacterPhotoId, "photo");
}

TEST_F(PlayerRecordsTest, LuckyStarFreeUsesCountByUtcDate) {
    // This reference is used again after Restart(), so the test relies on the reset emptying the
    // manager rather than replacing it.
    auto& manager = PlayerGameDataManager::Instance();
    EXPECT_EQ(manager.GetLuckyStarFreeUsesRemaining(3), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(manager.TryConsumeLuckyStarFreeUse(3));
    EXPECT_EQ(manager.GetLuckyStarFreeUsesRemaining(3), 0);
    const std::string afterThree = Raw("UserGameData");
    EXPECT_FALSE(manager.TryConsumeLuckyStarFreeUse(3));
    // A refused use must not touch the record: three uses bring 3 down to 0, and the fourth
    // returns false with the saved text unchanged.
    EXPECT_EQ(Raw("UserGameData"), afterThree);

    // The next UTC day: the stored date is yesterday's.
    auto data = UserGameDataController::GetUserGameData();
    DateTime today = DateTime::SpecifyKind(DateTime::UtcNow().Date(), engine::DateTimeKind::Utc);
    // Edits the cached record in place; the manager sees the change without a save.
    data->luckyStarFreeUseDate = today.AddDays(-1);
    EXPECT_EQ(manager.GetLuckyStarFreeUsesRemaining(3), 3);
    EXPECT_TRUE(manager.TryConsumeLuckyStarFreeUse(3));
    EXPECT_EQ(data->luckyStarFreeUseDate, today);
    // The old count of 3 is dropped with the old date, so the first use of the new day gives 1,
    // not 4.
    EXPECT_EQ(data->luckyStarFreeUses, 1);
    Restart();
    EXPECT_EQ(PlayerGameDataManager::Instance().GetLuckyStarFreeUsesRemaining(3), 2);  // saved

    // A date ahead of today keeps counting; a negative count counts as none.
    data = UserGameDataController::GetUserGameData();
    data->luckyStarFreeUseDate = today.AddDays(2);
    data->luckyStarFreeUses = -5;
    // Taken as it stands, -5 would leave 8 uses; it is treated as 0, so 3 remain and the next use
    // stores 1.
    EXPECT_EQ(manager.GetLuckyStarFreeUsesRemaining(3), 3);
    EXPECT_TRUE(manager.TryConsumeLuckyStarFreeUse(3));
    EXPECT_EQ(data->luckyStarFreeUseDate, today.AddDays(2));
    EXPECT_EQ(data->luckyStarFreeUses, 1);
}

// A limit of zero or below means no free uses at all, not unlimited ones, and asking must not
// create the record.
TEST_F(PlayerRecordsTest, NoDailyLimitNeverConsumes) {
    auto& manager = PlayerGameDataManager::Instance();
    for (int limit : {0, -1}) {
        EXPECT_EQ(manager.GetLuckyStarFreeUsesRemaining(limit), 0);
        EXPECT_FALSE(manager.TryConsumeLuckyStarFreeUse(limit));
    }
    EXPECT_FALSE(Saved("UserGameData"));
}

TEST_F(PlayerRecordsTest, DiscountPhotosKeepOnlyPhotosWithData) {
    std::vector<game::CharacterPhoto> photos(3);
    photos[0].RoleId = "r1";
    photos[0].photoData = std::make_shared<game::CharacterPhotoItem>();
    photos[0].photoData->CharacterPhotoId = "p1";
    photos[1].RoleId = "r2";  // no photo data
    photos[2].RoleId = "r3";
    photos[2].photoData = std::make_shared<game::CharacterPhotoItem>();
    photos[2].photoData->CharacterPhotoId = "p3";
    UserGameDataController::SetCurrentDiscountPhotos(photos);
    auto data = UserGameDataController::GetUserGameData();
    ASSERT_EQ(data->groupedDiscountPhotoKeys.size(), 2u);
    EXPECT_EQ(data->groupedDiscountPhotoKeys[0].RoleId, "r1");
    // The photo without data is skipped, so the third input lands at index 1.
    EXPECT_EQ(data->groupedDiscountPhotoKeys[1].CharacterPhotoId, "p3");
    EXPECT_EQ(data->discountRefreshTime, DateTime::Today());

    // Wiped so that the check below proves the second call sets the date itself, even for an empty
    // list.
    data->discountRefreshTime = DateTime();
    // An empty list replaces the earlier photos and is stored as [] rather than left out.
    UserGameDataController::SetCurrentDiscountPhotos({});
    EXPECT_TRUE(data->groupedDiscountPhotoKeys.empty());
    EXPECT_EQ(data->discountRefreshTime, DateTime::Today());
    EXPECT_NE(Raw("UserGameData").find("\"groupedDiscountPhotoKeys\":[]"), std::string::npos);
}

TEST_F(PlayerRecordsTest, ProfileNameChangeIsSaved) {
    UserGameDataController::SetUserData("Mia");
    // Without this the name could come from the cache, and the test would pass even if nothing had
    // been saved.
    Restart();
    EXPECT_EQ(UserGameDataController::GetUserData()->Name, "Mia");
}

}  // namespace
