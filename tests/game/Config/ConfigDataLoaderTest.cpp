// The configuration loader base against the local services: where a record comes from (remote, cache,
// built-in, empty), when a file is fetched, what is stored with it, and what a failure leaves behind.
#include "game/Config/Loaders/AdsConfigurationLoader.h"
#include "game/Config/Loaders/ConfigDataLoaderMembers.h"
#include "game/Config/Loaders/LevelConfigurationLoader.h"
#include "game/Gifts/CurrencyItemsConfigurationLoader.h"
#include "game/Gifts/ElementConfigurationLoader.h"
#include "game/Gifts/GameCommonConfiguratioLoader.h"
#include "game/Network/NetworkService.h"

#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "services/src/ServicesServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace game {

// A record that reads but cannot be written, as when the writer meets a value it cannot express.
struct Unwritable {
    int v = 0;
};
// Wraps the failing type as a field, so the error arises while an otherwise ordinary record is
// being written.
struct BrokenRecord {
    Unwritable v;
};
ENGINE_JSON_RECORD(BrokenRecord, v)

}  // namespace game

// A specialisation has to be declared before the first use that would instantiate the template for
// this type, so it stands ahead of the loader and the tests.
template <>
struct engine::json::Codec<game::Unwritable> {
    static void Write(const game::Unwritable&, Json&) { throw std::runtime_error("cannot be written"); }
    static void Read(const JsonValue& in, game::Unwritable& out, detail::ReadContext&) {
        out.v = in.get<int>();
    }
};

namespace game {
namespace {

using ConfigurationSystem::Loaders::ConfigDataLoaderSupport;

// Supplies nothing but its resource path. The storage key follows from it: the slashes become
// underscores behind the prefix, giving "cfg_V3_Json_Broken_0", and the version key adds "_ver".
class BrokenConfigurationLoader : public ConfigurationSystem::Loaders::ConfigDataLoader<BrokenRecord> {
  public:
    std::string ConfigResourcePath() const override { return "Json/Broken/0"; }
};

// Runs each test against a local server that serves files from a temporary directory. Tests plant
// a stored record and version, initialise a loader with a URL, then read the record, the stored
// pair and the log to learn which copy was used.
class ConfigDataLoaderTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The versions these tests fetch; the services answer no other.
        content_.WriteFile("Json/GameLevel/16.json", R"({"gameLevel":[{"mainLevelId":16,"subLevel":[]}]})");
        content_.WriteFile("Json/Broken/4.json", R"({"v":5})");
        server_ = std::make_unique<services::ServicesServer>(
            services::ServicesOptions{services::ServicesSettings{}, content_.path()});
        ASSERT_TRUE(server_->Start(0));
    }
    void TearDown() override {
        // Repeated here because a failed ASSERT in ExpectEveryCopyToKeepTheRest returns before
        // that helper clears the directory itself.
        engine::Resources::SetOverrideDir(std::nullopt);
        NetworkService::ResetTransport();
        server_->Stop();
        RuntimeTest::TearDown();
    }

    // Takes the address from the running server, so no test needs to know its port.
    std::string Url(const std::string& path) const { return server_->BaseUrl() + path; }

    // Runs an initialisation to its end; the failure text, empty on success.
    template <class Loader>
    std::string Init(Loader& loader, std::optional<std::string> url) {
        auto task = loader.InitializeAsync(std::move(url));
        // Steps frames until the task ends, for at most 20 seconds. This check is what reports a
        // timeout; it cannot be an ASSERT, since that needs a function returning void.
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, 20.0));
        if (!task.IsFaulted()) return {};
        try {
            // Result() throws the stored exception again, which is how its text is obtained.
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        // Reached only if a faulted task's Result() returns normally. The text is not empty, so
        // that this cannot pass for success.
        return "?";
    }

    // Plants the pair an earlier run would have left for the level configuration: the record under
    // one key and its version under another.
    void Store(const std::string& cache, const std::string& version) {
        engine::Storage::Prefs().SetString("cfg_V3_Json_GameLevel_0", cache);
        engine::Storage::Prefs().SetString("cfg_V3_Json_GameLevel_0_ver", version);
    }
    // Counts the levels in the built-in file, so the tests need no fixed number that changes with
    // the content. A missing or unreadable file gives 0.
    static std::size_t BuiltInMainLevels() {
        auto text = engine::Resources::LoadText("Json/GameLevel/0");
        auto levels = text ? Utils::ParseAs1<GameLevels>(*text) : std::nullopt;
        return levels && levels->gameLevel ? levels->gameLevel->size() : 0;
    }

    // Loads `text` as the file of `folder` from each copy in turn (a remote one, a cached one, the
    // built-in one); `check` looks at the record, and every copy logs one line per bad entry.
    template <class Loader, class Check>
    void ExpectEveryCopyToKeepTheRest(const std::string& folder, const std::string& text, int badEntries,
                                      Check check) {
        content_.WriteFile("Json/" + folder + "/0.json", text);  // the built-in copy
        content_.WriteFile("Json/" + folder + "/7.json", text);  // the remote one
        // From here on the built-in copy is read from the temporary directory, where version 0 and
        // version 7 hold the same text.
        engine::Resources::SetOverrideDir(content_.path());
        const std::string key = "cfg_V3_Json_" + folder + "_0";
        const std::string url = Url("/Json/" + folder + "/7.json");
        for (std::string copy : {"remote copy", "cached copy", "built-in copy"}) {
            SCOPED_TRACE(folder + " " + copy);
            log_->Clear();
            // The remote round stores its own record and version. Unless both keys are removed,
            // the next round would start from that pair.
            engine::Storage::Prefs().DeleteKey(key);
            engine::Storage::Prefs().DeleteKey(key + "_ver");
            if (copy == "cached copy") {
                engine::Storage::Prefs().SetString(key, text);
                // The same version as in the URL, so the loader takes the cached text and does not
                // fetch.
                engine::Storage::Prefs().SetString(key + "_ver", "7");
            }
            // A new loader for each round, because one that is already initialised would not load
            // again.
            Loader loader;
            ASSERT_EQ(Init(loader, copy == "built-in copy" ? std::nullopt : std::optional<std::string>(url)),
                      "");
            ASSERT_TRUE(loader.Data());
            check(*loader.Data());
            EXPECT_EQ(log_->Count("[Json] Json/" + folder + "/0 (" + copy + "): left out "), badEntries);
            // The same number without the prefix of this copy: no other line of this kind may
            // appear, such as one naming a different copy.
            EXPECT_EQ(log_->Count("[Json]"), badEntries);
        }
        engine::Resources::SetOverrideDir(std::nullopt);
    }

    // The default text keeps a missing key apart from a stored empty string.
    std::string Stored(const char* key) { return engine::Storage::Prefs().GetString(key, "<none>"); }
    // The server logs a request after it answered, on its own thread: wait (stepping frames) for the
    // expected count before reading it.
    int Gets(const std::string& path, int expected = -1) {
        // The space after the path ends the match there, so a longer path with the same beginning
        // is not counted.
        auto count = [&] { return log_->Count("[ServicesServer] GET " + path + " "); };
        // There is nothing to wait for when no request is expected, so 0 and the default -1 read
        // the count at once. The full count is returned, which lets a surplus request fail the
        // test.
        if (expected > 0) engine::Runtime::PumpUntil([&] { return count() >= expected; }, 5.0);
        return count();
    }

    // Declared before the server and therefore destroyed after it, so the directory outlasts the
    // server that reads from it.
    testing_support::TempDir content_{"loader-content"};
    std::unique_ptr<services::ServicesServer> server_;
};

// The query and a trailing slash are dropped, and only the last extension is cut, so "2.1.json"
// gives "2.1". An absolute URL without a usable last segment gives "default"; a relative, empty or
// absent one gives "unknown".
TEST_F(ConfigDataLoaderTest, TheVersionOfAUrlIsItsLastSegmentWithoutExtension) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"https://h/Json/GameLevel/15.json", "15"},
        {"https://h/Json/GameLevel/2.1.json", "2.1"},
        {"https://h/Json/GameLevel/16/", "16"},
        {"https://h/Json/GameLevel/16.json?x=1", "16"},
        {"https://h", "default"},
        {"https://h/", "default"},
        {"https://h//", "default"},
        {"https://h/Json/.json", "default"},
        {"Json/GameLevel/15.json", "unknown"},
        {"not a url", "unknown"},
        {"", "unknown"},
        {std::nullopt, "unknown"},
    };
    for (const auto& [url, version] : cases)
        EXPECT_EQ(ConfigDataLoaderSupport::VersionOfUrl(url), version) << url.value_or("<none>");
    LevelConfigurationLoader loader;
    EXPECT_EQ(loader.StorageKey(), "cfg_V3_Json_GameLevel_0");
    EXPECT_EQ(loader.VersionKey(), "cfg_V3_Json_GameLevel_0_ver");
}

TEST_F(ConfigDataLoaderTest, TheStoredVersionServesTheCacheWithoutARequestAndPostProcessingStillRuns) {
    // Level 77 stands in no served file, so finding it proves the record came from the cache.
    Store(R"({"gameLevel":[{"mainLevelId":77}]})", "15");
    LevelConfigurationLoader loader;
    ASSERT_EQ(Init(loader, Url("/Json/GameLevel/15.json")), "");
    EXPECT_EQ(Gets("/Json/GameLevel/15.json"), 0);
    ASSERT_TRUE(loader.Data()->gameLevel);
    EXPECT_EQ(loader.Data()->gameLevel->at(0).mainLevelId, 77);
    EXPECT_EQ(log_->Count("[ConfigDataLoader]🔍 Version check - Local: 15, Remote: 15"), 1);

    // Only the version is stored for this loader, not a record. Initialisation must still succeed
    // and reach its post-processing.
    engine::Storage::Prefs().SetString("cfg_V3_Json_Ads_0_ver", "3");
    AdsConfigurationLoader ads;
    ASSERT_EQ(Init(ads, Url("/Json/Ads/3.json")), "");
    EXPECT_EQ(log_->Count("[ConfigDataLoader] Ads config processed: AdsConfig loaded"), 1);
}

TEST_F(ConfigDataLoaderTest, ANewVersionIsFetchedOnceAndStoredAsTheRewrittenRecordWithItsVersion) {
    Store(R"({"gameLevel":[{"mainLevelId":77}]})", "15");
    LevelConfigurationLoader loader;
    ASSERT_EQ(Init(loader, Url("/Json/GameLevel/16.json")), "");
    // Waits for the first request to appear in the log, which the server may write after the
    // loader has finished.
    EXPECT_EQ(Gets("/Json/GameLevel/16.json", 1), 1);
    EXPECT_EQ(loader.Data()->gameLevel->at(0).mainLevelId, 16);
    EXPECT_EQ(Stored("cfg_V3_Json_GameLevel_0_ver"), "16");
    EXPECT_EQ(Stored("cfg_V3_Json_GameLevel_0"), Utils::ToJson(*loader.Data()));
    // The served file has no "sort" field; it appears when the record is written out again with
    // its default values.
    EXPECT_NE(Stored("cfg_V3_Json_GameLevel_0").find(R"("sort":0)"),
              std::string::npos);  // rewritten, not as fetched

    // Initialised once per process: another URL changes nothing.
    ASSERT_EQ(Init(loader, Url("/Json/GameLevel/17.json")), "");
    EXPECT_EQ(Gets("/Json/GameLevel/17.json"), 0);
}

// The cached level 77 is at hand, yet a failed download is reported as an error and not hidden
// behind older data. The stored record and version must stay together, so that the next start
// still finds a matching pair.
TEST_F(ConfigDataLoaderTest, AFailedFetchFailsWithoutFallingBackAndKeepsTheStoredPair) {
    Store(R"({"gameLevel":[{"mainLevelId":77}]})", "15");
    LevelConfigurationLoader loader;
    std::string error = Init(loader, Url("/Json/Missing/16.json"));
    EXPECT_TRUE(error.starts_with("[LevelConfigurationLoader] Remote fetch failed: HTTP 404: ")) << error;
    EXPECT_FALSE(loader.IsInitialized());
    EXPECT_EQ(Stored("cfg_V3_Json_GameLevel_0_ver"), "15");
    EXPECT_EQ(Stored("cfg_V3_Json_GameLevel_0"), R"({"gameLevel":[{"mainLevelId":77}]})");
    EXPECT_EQ(log_->Count("[ConfigDataLoader]Initialization failed: LevelConfigurationLoader "), 1);

    // A later call starts again.
    ASSERT_EQ(Init(loader, Url("/Json/GameLevel/16.json")), "");
    EXPECT_TRUE(loader.IsInitialized());
}

TEST_F(ConfigDataLoaderTest, ARelativeUrlHasAnUnknownVersionAndItsFetchFails) {
    LevelConfigurationLoader loader;
    std::string error = Init(loader, std::string("Json/GameLevel/5.json"));
    // With nothing stored the local version counts as 0. "unknown" differs from it, so a fetch is
    // tried, and without a host it fails.
    EXPECT_EQ(log_->Count("Version check - Local: 0, Remote: unknown"), 1);
    EXPECT_TRUE(error.starts_with("[LevelConfigurationLoader] Remote fetch failed")) << error;
}

TEST_F(ConfigDataLoaderTest, VersionZeroOrNoUrlOnAFirstInstallReadsTheBuiltInCopy) {
    // Version 0 equals the local version of a fresh install, so no fetch is due; without a URL
    // there is nothing to fetch. Both ways end at the built-in copy and store no version.
    for (std::optional<std::string> url :
         {std::optional<std::string>(Url("/Json/GameLevel/0.json")), std::optional<std::string>()}) {
        LevelConfigurationLoader loader;
        ASSERT_EQ(Init(loader, url), "");
        ASSERT_TRUE(loader.Data()->gameLevel);
        EXPECT_EQ(loader.Data()->gameLevel->size(), BuiltInMainLevels());
        EXPECT_FALSE(engine::Storage::Prefs().HasKey("cfg_V3_Json_GameLevel_0_ver"));
    }
    EXPECT_EQ(Gets("/Json/GameLevel/0.json"), 0);
    // One line for two rounds: it belongs to the round without a URL.
    EXPECT_EQ(log_->Count(
                  "[ConfigDataLoader]No remote URL provided for LevelConfigurationLoader, using local data"),
              1);
}

TEST_F(ConfigDataLoaderTest, AnUnreadableCacheFallsBackToTheBuiltInCopy) {
    // The versions match, so the loader goes to the cache first and meets the broken text there.
    // It then moves on to the built-in copy without fetching.
    Store("{not json", "15");
    LevelConfigurationLoader loader;
    ASSERT_EQ(Init(loader, Url("/Json/GameLevel/15.json")), "");
    EXPECT_EQ(log_->Count("[ConfigDataLoader]Persistent storage load failed: "), 1);
    EXPECT_EQ(loader.Data()->gameLevel->size(), BuiltInMainLevels());
}

TEST_F(ConfigDataLoaderTest, WithoutAnyCopyTheRecordIsEmptyAndValid) {
    BrokenConfigurationLoader loader;  // "Json/Broken/0" is not built in
    ASSERT_EQ(Init(loader, std::nullopt), "");
    ASSERT_TRUE(loader.Data());
    // No copy was read, so the field keeps its default of 0.
    EXPECT_EQ(loader.Data()->v.v, 0);
}

TEST_F(ConfigDataLoaderTest, ARecordThatCannotBeWrittenStoresNeitherCacheNorVersion) {
    BrokenConfigurationLoader loader;
    // Version 4 differs from the local 0 and is fetched. The record is read and usable, so the
    // failure to store it does not fail the initialisation.
    ASSERT_EQ(Init(loader, Url("/Json/Broken/4.json")), "");
    EXPECT_EQ(loader.Data()->v.v, 5);
    // A version without its record would stop the file being fetched again.
    EXPECT_FALSE(engine::Storage::Prefs().HasKey("cfg_V3_Json_Broken_0_ver"));
    EXPECT_FALSE(engine::Storage::Prefs().HasKey("cfg_V3_Json_Broken_0"));
    EXPECT_EQ(log_->Count("[ConfigDataLoader] Configuration storage failed: "), 1);
}

// Each list holds one good entry and one the reader rejects. The eleven log lines are the ten
// lists' bad entries plus the unreadable gameInitConfig section.
TEST_F(ConfigDataLoaderTest, ABadEntryOfEveryListKindCostsOnlyItselfInEveryCopy) {
    ExpectEveryCopyToKeepTheRest<GameCommonConfiguratioLoader>(
        "GameCommonConfig", R"({
        "upgradeConfig": [{"Id": 1}, {"Id": "one"}],
        "unlockConfig": [{"Id": 0, "Type": 0}, {"Id": 5, "Type": "Bogus"}],
        "functionConfig": [{"Function": "TaskIcon"}, {"Function": "Nope"}],
        "ItemRule": [{"Key": "GO1"}, {"Key": "BIG"}],
        "giftConfig": [{"Id": 1001}, {"Id": [1]}],
        "serviceLevelConfig": [{"ServiceType": 0}, {"ServiceType": "Gold"}],
        "privilegeDetailsConfig": [{"PrivilegeId": "A"}, {"PrivilegeType": "Free"}],
        "onceRewardTurnOtherRewardConfig": [{"PrizeType": 4}, {"ConvertRate": "fast"}],
        "userLevels": {"InitialLevelExp": 200, "LevelDetails": [{"ExperienceValue": 5}, {"ExperienceValue": "x"}]},
        "heartbeatLevels": {"LevelDetails": [{"ExperienceValue": 5}, null]},
        "gameInitConfig": {"CoinForNewUser": "lots"},
        "photoStoreDiscountConfig": {"MaxDiscount": 4}})",
        11, [](const GameCommonConfigData& d) {
            // One entry is left in each of the ten lists, including the two nested in the level
            // sections.
            for (std::size_t size :
                 {d.upgradeConfig->size(), d.unlockConfig->size(), d.functionConfig->size(),
                  d.ItemRule->size(), d.giftConfig->size(), d.serviceLevelConfig->size(),
                  d.privilegeDetailsConfig->size(), d.onceRewardTurnOtherRewardConfig->size(),
                  d.userLevels->LevelDetails.size(), d.heartbeatLevels->LevelDetails.size()})
                EXPECT_EQ(size, 1u);
            // A bad entry in the nested list does not cost the section its other fields.
            EXPECT_EQ(d.userLevels->InitialLevelExp, 200);
            EXPECT_FALSE(d.gameInitConfig);  // a one-record section that cannot be read stays absent
            EXPECT_EQ(d.photoStoreDiscountConfig->MaxDiscount, 4);
        });
    // The three bad values are "six", "many" and "two". The second sits in a sub-level and costs
    // only that sub-level, so main level 1 stays with one of its two; main level 3 moves up to
    // index 1.
    ExpectEveryCopyToKeepTheRest<LevelConfigurationLoader>(
        "GameLevel", R"({"unLimited": {"clearNum": "six"}, "gameLevel": [
            {"mainLevelId": 1, "subLevel": [{"levelId": 1}, {"levelId": 2, "totalModels": "many"}]},
            {"mainLevelId": "two"}, {"mainLevelId": 3}]})",
        3, [](const GameLevels& d) {
            ASSERT_EQ(d.gameLevel->size(), 2u);
            EXPECT_EQ((*d.gameLevel)[1].mainLevelId, 3);
            EXPECT_EQ((*d.gameLevel)[0].subLevel->size(), 1u);
            EXPECT_FALSE(d.unLimited);
        });
    // The second entry fails on its own field and the third on a value inside its reward. A fault
    // that deep still removes the whole entry, so one of three remains.
    ExpectEveryCopyToKeepTheRest<CurrencyItemsConfigurationLoader>(
        "CurrencyItems", R"({"currencyItemsConfig": [{"Id": 0, "Price": 60}, {"Id": 1, "Type": "Thing"},
            {"Id": 2, "Reward": {"Value": []}}]})",
        2, [](const CurrencyItemsConfigData& d) {
            ASSERT_EQ(d.currencyItemsConfig->size(), 1u);
            EXPECT_EQ(d.currencyItemsConfig->front().Price, 60);
        });
    // The middle entry is dropped and the entries on both sides of it stay, so reading goes on
    // after a bad one.
    ExpectEveryCopyToKeepTheRest<ElementConfigurationLoader>(
        "GameCard", R"({"elementConfigModels": [{"Id": 1001}, {"Id": 1002, "Status": "on"}, {"Id": 1003}]})",
        1, [](const ElementConfigModels& d) { EXPECT_EQ(d.elementConfigModels->size(), 2u); });
}

}  // namespace
}  // namespace game
