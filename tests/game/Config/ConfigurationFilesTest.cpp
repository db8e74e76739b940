// The twelve configuration records and their built-in copies: each file survives the cache's rewrite
// whole, the files agree with each other and describe a game of thirty sub-levels and more, and the
// loaders' lookups and post-processing hooks.
#include "game/ChapterPackages/ImgPackageConfig.h"
#include "game/ChapterPackages/TagEntry.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Economy/RewardController.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/GameLevelManager.h"
#include "game/Gifts/UnlockManager.h"
#include "game/Gifts/UpgradeManager.h"
#include "game/Gifts/UserElementManager.h"
#include "game/Gifts/UserLevelManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/Level/BlackHole/BlackHoleConfigurationLoader.h"
#include "game/LiveFeatures/SignInController.h"

#include "engine/core/Runtime.h"
#include "engine/json/JsonRecord.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace game {
namespace {

using nlohmann::json;

// Maps a configuration name to its shipped resource, so "Task" loads "Json/Task/0". A missing file
// records a failure under its name and gives "{}", so the function still returns a text that
// parses. The check is an EXPECT because an ASSERT returns without a value and would not compile
// in a function that returns a string.
std::string BuiltIn(const std::string& name) {
    auto text = engine::Resources::LoadText("Json/" + name + "/0");
    EXPECT_TRUE(text) << name;
    return text.value_or("{}");
}

// The entries of a configuration list that keeps null ones as none.
template <class T>
std::vector<T> Present(const std::optional<engine::json::LenientList<std::optional<T>>>& list) {
    // The entries are copied, so the result does not depend on the parsed record staying alive. An
    // absent list gives an empty vector, and [a, null, b] gives [a, b]: the order is kept, but
    // positions after a null entry move down by one.
    std::vector<T> present;
    if (list)
        for (const std::optional<T>& entry : *list)
            if (entry) present.push_back(*entry);
    return present;
}

// An empty result from ParseAs1 is recorded as a failure and replaced by a default record, so the
// caller has something to work with. A parse that throws is not caught here; the test that expects
// such a throw calls ParseAs1 directly.
template <class T>
T Parse(const std::string& text) {
    auto parsed = Utils::ParseAs1<T>(text);
    EXPECT_TRUE(parsed);
    return parsed.value_or(T{});
}

// Every member of `original` is in `rewritten` with an equal value. Enumerations given by name come
// back as numbers, so a text that names a value matches its number when `enumTexts` allows it.
void ExpectKept(const json& original, const json& rewritten, const std::string& path) {
    // The recursion walks the original, so keys that the rewrite adds, such as members written
    // with their defaults, are not reported. The path grows on the way down and names the spot in
    // a failure, for example Name.list[0].key.
    if (original.is_object()) {
        ASSERT_TRUE(rewritten.is_object()) << path;
        for (const auto& [key, value] : original.items()) {
            // This has to stop before at(), which throws on a missing key. An ASSERT returns from
            // this level of the recursion alone, so the siblings of the enclosing object or array
            // are still compared.
            ASSERT_TRUE(rewritten.contains(key)) << path << "." << key << " was dropped";
            ExpectKept(value, rewritten.at(key), path + "." + key);
        }
    } else if (original.is_array()) {
        ASSERT_TRUE(rewritten.is_array()) << path;
        // Arrays must match in length as well as content, unlike objects, which may gain keys. The
        // check also guards the loop below: indexing a const json array past its end is undefined.
        ASSERT_EQ(original.size(), rewritten.size()) << path;
        for (std::size_t i = 0; i < original.size(); ++i)
            ExpectKept(original[i], rewritten[i], path + "[" + std::to_string(i) + "]");
    } else if (original.is_number()) {
        // Numbers are compared as doubles, because the type a record holds can change how a number
        // is written. 1 and 1.0 are equal here, and 0.3 that went through a float and came back as
        // about 0.30000001 is within the tolerance.
        ASSERT_TRUE(rewritten.is_number()) << path;
        EXPECT_NEAR(original.get<double>(), rewritten.get<double>(), 1e-6) << path;
    } else if (original.is_string() && rewritten.is_number()) {
        // One table serves several enumerations, which works as long as a name shared by two of
        // them has the same number in both. The lookup is case-sensitive, and a name in a shipped
        // file that is not listed here fails the assertion below, so a new enumeration value needs
        // an entry.
        static const std::map<std::string, int> names = {{"role", 1},    {"subject", 0}, {"none", 0},
                                                         {"hid", 1},     {"tag", 2},     {"url", 3},
                                                         {"effects", 0}, {"video", 1}};
        ASSERT_TRUE(names.contains(original.get<std::string>())) << path;
        EXPECT_EQ(names.at(original.get<std::string>()), rewritten.get<int>()) << path;
    } else {
        // Booleans, nulls and strings that stay strings must be equal exactly. A string that came
        // back as something other than a string or number also lands here and fails.
        EXPECT_EQ(original, rewritten) << path;
    }
}

// Makes two passes through the record type. The first compares JSON values, since the order and
// layout of the text may change. The second compares exact text, since both sides come from the
// same writer: once rewritten, a file must not change any further on later rewrites.
template <class T>
void ExpectRoundTrip(const std::string& name) {
    SCOPED_TRACE(name);
    std::string text = BuiltIn(name);
    T record = Parse<T>(text);
    std::string cached = Utils::ToJson(record);
    // Parsing an empty text would throw and end the whole test. The assertion leaves just this
    // helper, so the remaining files are still checked.
    ASSERT_FALSE(cached.empty());
    ExpectKept(json::parse(text), json::parse(cached), name);
    // Reading the cache back gives the same record again.
    EXPECT_EQ(Utils::ToJson(Parse<T>(cached)), cached);
}

// Each call pairs a record type with the resource name it is read from. A key that the type does
// not read or write back shows up as dropped, with its path, so a new key in a shipped file needs
// a matching member in its record.
TEST(ConfigurationFilesTest, EveryBuiltInFileSurvivesTheCachesRewriteWhole) {
    ExpectRoundTrip<GameLevels>("GameLevel");
    ExpectRoundTrip<GameLevelRewardConfigData>("GameLevelReward");
    ExpectRoundTrip<AdsConfig>("Ads");
    ExpectRoundTrip<ChapterPackagesConfig>("ChapterPackages");
    ExpectRoundTrip<FreeChestConfig>("FreeChest");
    ExpectRoundTrip<ElementConfigModels>("GameCard");
    ExpectRoundTrip<GameCommonConfigData>("GameCommonConfig");
    ExpectRoundTrip<ImagePackGameConfig>("ImagePackGame");
    ExpectRoundTrip<ImagePackInStoreConfig>("ImagePackInStore");
    ExpectRoundTrip<TasksConfigData>("Task");
    ExpectRoundTrip<SignInData>("SevenDaySignInReward");
    ExpectRoundTrip<CurrencyItemsConfigData>("CurrencyItems");
    ExpectRoundTrip<BlackHoleConfiguration>("BlackHole");
}

TEST(ConfigurationFilesTest, TheBlackHoleFileHasEveryKeyAndTheChallengeIsAnOpenFeatureOfTheLeftColumn) {
    // The raw JSON is examined instead of the parsed record, because a record can fill in a
    // default for an absent key and so hide that the file lacks it.
    const json file = json::parse(BuiltIn("BlackHole"));
    for (const char* key :
         {"clockwise", "gameDuration", "spawnInterval", "maxObjectsOnScreen", "minSpeed", "maxSpeed",
          "minInwardSpeed", "maxInwardSpeed", "minspawnRadius", "maxspawnRadius", "sizeChangeFactor",
          "baseScorePerObject", "comboBonus", "rewardMultiplier"})
        EXPECT_TRUE(file.contains(key)) << key;
    // The fourteen names above are all different, so with each of them present this size also
    // rules out any further key. A misspelled extra or a newly added key fails here until the list
    // is extended.
    EXPECT_EQ(file.size(), 14u);
    EXPECT_EQ(BlackHoleConfigurationLoader().ConfigResourcePath(), "Json/BlackHole/0");
    const json common = json::parse(*engine::Resources::LoadText("Json/GameCommonConfig/0"));
    // Counting the matches keeps the loop from passing when no entry has Function 4, and shows up
    // a second entry for the same feature.
    int found = 0;
    for (const json& f : common["functionConfig"])
        if (f["Function"] == 4) {
            ++found;
            EXPECT_EQ(f["FunctionName"], "ChallengeIcon");
            EXPECT_TRUE(f["IsOpen"].get<bool>());
            EXPECT_TRUE(f["IsShow"].get<bool>());
            EXPECT_EQ(f["UnlockId"], 0);
            EXPECT_EQ(f["LangKey"], "Function.Challenge");
            EXPECT_EQ(f["FunctionGroups"], json::array({"LeftColumn"}));
        }
    EXPECT_EQ(found, 1);
}

TEST(ConfigurationFilesTest, SectionsOfFeaturesNotBuiltYetAreKeptAsTheyCame) {
    std::string text = R"({"onboardingConfig":{"Enabled":true,"Lessons":[{"Id":3,"Steps":{"a":[1,2]}}]},
        "announcementConfig":[{"AnnouncementId":"n","Extra":[1]}]})";
    // The sample mixes nested objects, arrays and keys that the typed part of the record may not
    // know, so a section cut down to known members would lose something that ExpectKept notices.
    auto record = Parse<GameCommonConfigData>(text);
    ExpectKept(json::parse(text), json::parse(Utils::ToJson(record)), "common");
    // A section the text does not mention stays empty after the parse and is not filled in with
    // defaults, so code that uses it can tell absent from present.
    EXPECT_FALSE(record.userLevels);
}

TEST(ConfigurationFilesTest, EveryTaskSignInAndChestRewardCanBePaid) {
    auto tasks = Parse<TasksConfigData>(BuiltIn("Task"));
    auto signIn = Parse<SignInData>(BuiltIn("SevenDaySignInReward"));
    auto chests = Parse<FreeChestConfig>(BuiltIn("FreeChest"));
    // The rewards of three files are gathered under a label, so one loop can check them and name
    // the culprit. An entry without a reward goes in as an empty Reward and is left to CanPrize to
    // judge; skipping it would hide the gap.
    std::vector<std::pair<std::string, Reward>> rewards;
    for (const auto& t : *tasks.tasksConfig) rewards.emplace_back("task " + t.Id.value_or("?"), t.Reward.value_or(Reward{}));
    // Both optionals are dereferenced in the next lines, so the test has to end here when either
    // is missing.
    ASSERT_TRUE(signIn.signInConfig && signIn.signInConfig->signInReward);
    EXPECT_EQ(signIn.signInConfig->signInReward->size(), 7u);
    for (const auto& r : *signIn.signInConfig->signInReward) rewards.emplace_back("sign-in day", r);
    // The bonus is a member of its own beside the seven daily rewards, so the loop over the days
    // does not reach it.
    rewards.emplace_back("sign-in bonus", signIn.signInConfig->earnedReward7.value_or(Reward{}));
    ASSERT_TRUE(chests.Config);
    for (const auto& c : chests.Config->ChestDataList)
        rewards.emplace_back("chest " + std::to_string(c.id), c.reward.value_or(Reward{}));
    for (const auto& [what, reward] : rewards) {
        // Declared inside the loop so that the reason given for one reward cannot turn up in the
        // message of the next.
        std::string why;
        EXPECT_TRUE(RewardController::CanPrize(reward, &why)) << what << ": " << why;
    }
}

TEST(ConfigurationFilesTest, TheBuiltInFilesReferToEachOther) {
    auto cards = Parse<ElementConfigModels>(BuiltIn("GameCard"));
    auto common = Parse<GameCommonConfigData>(BuiltIn("GameCommonConfig"));
    auto levels = Parse<GameLevels>(BuiltIn("GameLevel"));
    auto packs = Parse<ImagePackGameConfig>(BuiltIn("ImagePackGame"));
    auto chapters = Parse<ChapterPackagesConfig>(BuiltIn("ChapterPackages"));
    auto store = Parse<ImagePackInStoreConfig>(BuiltIn("ImagePackInStore"));
    auto rewards = Parse<GameLevelRewardConfigData>(BuiltIn("GameLevelReward"));
    auto signIn = Parse<SignInData>(BuiltIn("SevenDaySignInReward"));

    // Each set collects the ids that one file defines before anything is looked up in it, so the
    // order of the loops below matters: the curves must be complete before the cards are checked,
    // and the cards before the gift rows.
    std::set<int> curves, gifts, mainLevels;
    for (const auto& u : *common.upgradeConfig) curves.insert(u.Id);
    for (const auto& e : *cards.elementConfigModels) {
        EXPECT_TRUE(curves.contains(e.ElementUpgradeId)) << e.Id;
        gifts.insert(e.Id);
    }
    for (const auto& g : *common.giftConfig) EXPECT_TRUE(gifts.contains(g.Id)) << g.Id;
    std::set<std::string> privileges;
    for (const auto& p : *common.privilegeDetailsConfig) privileges.insert(*p.PrivilegeId);
    // Service levels list their privileges by id, and each id listed must be defined in the same
    // file. A privilege that no level lists is accepted.
    for (const auto& s : *common.serviceLevelConfig)
        for (const auto& id : *s.PrivilegeDetailIds) EXPECT_TRUE(privileges.contains(id)) << id;
    for (const auto& l : *levels.gameLevel) mainLevels.insert(l.mainLevelId);
    // Checked in one direction: a reward entry must belong to a main level, but a main level may
    // go without an entry. The reward test below shows that such a level pays 0 coins.
    for (const auto& r : *rewards.gameLevelReward->levelReward)
        EXPECT_TRUE(mainLevels.contains(r.mainLevelId));

    // Every unlock rule that packs and roles name exists, and so does the fallback rule.
    std::set<int> rules;
    for (const auto& u : *common.unlockConfig) rules.insert(u.Id);
    EXPECT_TRUE(rules.contains(100000));
    // The roles are read before the packs because each pack is checked against the set of role ids
    // that this loop fills.
    std::set<std::string> roles, packIds, chapterIds;
    for (const auto& r : Present(packs.roleOrTheme)) {
        roles.insert(*r.Id);
        EXPECT_TRUE(rules.contains(r.UnlockId)) << *r.Id;
    }
    for (const auto& p : Present(packs.imagePackGame)) {
        EXPECT_TRUE(rules.contains(p.UnlockId)) << *p.Id;
        // A pack without SubLevelUnlock has no chapter rules to look up and passes this step.
        // Another test in this file requires the list to be present.
        for (int u : p.SubLevelUnlock.value_or(std::vector<int>{})) EXPECT_TRUE(rules.contains(u)) << *p.Id;
        EXPECT_TRUE(roles.contains(*p.RoleOrThemeId)) << *p.Id;
        EXPECT_TRUE(mainLevels.contains(p.LevelConfigId)) << *p.Id;
        for (int g : p.ElementIds) EXPECT_TRUE(gifts.contains(g)) << *p.Id;
        packIds.insert(*p.Id);
    }
    for (const auto& p : chapters.Packages) chapterIds.insert(*p.Id);
    // Comparing whole sets covers both directions: a pack without a media package and a media
    // package without a pack both fail. An id listed twice within one file would not show here.
    EXPECT_EQ(chapterIds, packIds);
    for (const auto& id : chapters.Management.PreloadPackageIds) EXPECT_TRUE(packIds.contains(id));
    // A bundle charges its packs' own prices, so each of its packs has an entry of its own.
    std::set<std::string> sold;
    std::set<CURRENCY> currencies;
    bool promoted = false;
    // This pass has to finish before the bundles are examined, because a bundle may stand in the
    // list ahead of the single packs it contains.
    for (const auto& s : *store.imagePackInStore) {
        currencies.insert(s.CurrencyType);
        promoted = promoted || s.IsPromotion;
        // SaleType 3 marks a bundle, whose Id is its own and not that of a pack. Such entries are
        // kept out of the set of packs sold singly, and their contents are checked through
        // ImagePackIds.
        if (s.SaleType != 3) sold.insert(*s.Id);
    }
    for (const auto& s : *store.imagePackInStore) {
        if (s.SaleType == 3) {
            ASSERT_TRUE(s.ImagePackIds) << *s.Id;
            EXPECT_FALSE(s.ImagePackIds->empty()) << *s.Id;
            for (const auto& id : *s.ImagePackIds) {
                EXPECT_TRUE(packIds.contains(id)) << id;
                EXPECT_TRUE(sold.contains(id)) << *s.Id << " bundles " << id << " without its entry";
            }
        } else {
            EXPECT_TRUE(packIds.contains(*s.Id)) << *s.Id;
        }
    }
    // The shipped store has to show both currencies, and at least one promotion, so dropping the
    // last entry of either kind fails here even though each remaining reference is valid.
    EXPECT_EQ(currencies, (std::set<CURRENCY>{CURRENCY::COIN, CURRENCY::GEM}));
    EXPECT_TRUE(promoted);
    EXPECT_EQ(signIn.signInConfig->signInReward->size(), 7u);
    EXPECT_TRUE(signIn.signInConfig->earnedReward7);
}

TEST(ConfigurationFilesTest, ChapterEnumerationsKeepTheirTextAndAreWrittenAsNumbers) {
    auto record = Parse<ChapterPackagesConfig>(
        R"({"Packages":[{"Id":"a","PkgType":"Role","Chapters":[{"Id":1,"ResourceFrom":3,
            "CoverMedia":{"ResourceFrom":"tag"}}]},{"Id":"b","PkgType":7},{"Id":"c","PkgType":"1"}]})");
    // A known value ends up as its lower-case name however it was written: "Role" and "1" both
    // become "role", and 3 becomes "url" further down. A number without a name, such as 7, keeps
    // its digits as text, so it can be written out again.
    EXPECT_EQ(record.Packages[0].PkgType->text, "role");
    EXPECT_EQ(record.Packages[1].PkgType->text, "7");
    EXPECT_EQ(record.Packages[2].PkgType->text, "role");
    EXPECT_EQ(MediaPackageConfig::ParsePkgType(record.Packages[0].PkgType->text), PkgType::Role);
    // Unknown text falls back to Subject, but absent text throws, so a caller has to know that the
    // value is present before asking.
    EXPECT_EQ(MediaPackageConfig::ParsePkgType("7"), PkgType::Subject);
    EXPECT_THROW((void)MediaPackageConfig::ParsePkgType(std::nullopt), std::invalid_argument);
    const MediaChapterConfig& chapter = record.Packages[0].Chapters[0];
    EXPECT_EQ(chapter.ResourceFrom.text, "url");
    EXPECT_EQ(MediaChapterConfig::ParseResourceFrom(chapter.ResourceFrom.text), ResourceFrom::Url);
    // The same text reads differently for a cover and for a chapter: "tag" is not a source a cover
    // can have and gives None, while the chapter's parser below gives Tag.
    EXPECT_EQ(MediaChapterCoverConfig::ParseResourceFrom(chapter.CoverMedia->ResourceFrom.text),
              ResourceFrom::None);
    EXPECT_EQ(MediaChapterConfig::ParseResourceFrom("tag"), ResourceFrom::Tag);
    EXPECT_EQ(SlideTransition::ParseTypeFrom(std::string("VIDEO")), SlideTransitionType::Video);
    json written = json::parse(Utils::ToJson(record));
    EXPECT_EQ(written["Packages"][0]["PkgType"], 1);
    // The unnamed number 7 comes back as 7, not as the Subject that ParsePkgType would make of it.
    // A value this build does not know thus survives the rewrite of the file.
    EXPECT_EQ(written["Packages"][1]["PkgType"], 7);
    EXPECT_EQ(written["Packages"][0]["Chapters"][0]["ResourceFrom"], 3);
    // An unknown number is kept, but an unknown name has no number it could be written as. It
    // makes the parse of the whole text throw, not just the entry concerned.
    EXPECT_THROW((void)Utils::ParseAs1<ChapterPackagesConfig>(R"({"Packages":[{"PkgType":"bogus"}]})"),
                 engine::json::JsonException);
}

// Fixture for the coin lookup. Load puts a hand-written record straight into the loader, and the
// test replaces the random source, so neither the shipped files nor an asynchronous load takes
// part and the results can be stated exactly.
class LevelRewardTest : public ::testing::Test {
  protected:
    // The record comes in through the loader's own data member, as a load would leave it.
    struct Access : GameLevelRewardConfigurationLoader {
        // Each call replaces the former record with a new shared copy, so a test can load several
        // texts one after another.
        void Set(GameLevelRewardConfigData d) {
            _configurationData = std::make_shared<GameLevelRewardConfigData>(d);
        }
    };
    void Load(const std::string& text) { loader_.Set(Parse<GameLevelRewardConfigData>(text)); }
    Access loader_;
};

TEST_F(LevelRewardTest, TheCoinsOfALevelFollowItsEntryItsSubLevelAndTheStrategy) {
    // The entries are laid out to separate the paths through the lookup: main level 1 has its own
    // reward for sub-level 2 alone, 2 pays by chance, 3 is inactive, 4 has a strategy the loader
    // does not know, and 5 has its range the wrong way round. Main level 9 of the cases is left
    // out on purpose.
    Load(R"({"gameLevelReward":{"defaultReward":{"failChance":0.3,"successChance":1.0,
        "fail":{"coin":[1,5]},"success":{"coin":[10,20]}},"levelReward":[
        {"strategy":1,"mainLevelId":1,"isActive":true,"subLevelReward":[{"levelId":2,"success":{"coin":[15,15]}}]},
        {"strategy":2,"mainLevelId":2,"isActive":true},
        {"strategy":1,"mainLevelId":3,"isActive":false,"subLevelReward":[{"levelId":1,"success":{"coin":[9,9]}}]},
        {"strategy":5,"mainLevelId":4,"isActive":true},
        {"strategy":1,"mainLevelId":5,"isActive":true,"subLevelReward":[{"levelId":1,"success":{"coin":[9,3]}}]}]}})");
    // One value answers each draw of a lookup, clamped to the bounds asked for. With 29 on a
    // failed level of strategy 2, the chance draw gives 29, which is below 0.3 * 100 = 30, so it
    // pays; the coin draw for [1,5] is then clamped from 29 down to 4.
    int draw = 0;
    // The lambda holds the variable by reference, so changing it is enough to steer the next
    // lookup. A negative value asks for the top of the range: the loader passes its upper bound as
    // the last value allowed, so [10,20] gives 19.
    loader_.SetRandomForTesting(
        [&draw](int low, int high) { return std::clamp(draw < 0 ? high : draw, low, high); });
    struct Case {
        int main, sub;
        GameZT status;
        int draw;
        int coins;
    } cases[] = {
        // clang-format off
        {1, 2, GameZT::WIN,   0,   15},  // the sub level's own reward wins over the strategy
        {1, 1, GameZT::WIN,   0,   10},  // fixed default, lowest draw
        {1, 1, GameZT::WIN,   -1,  19},  // the upper bound is exclusive
        {1, 1, GameZT::FAIL,  0,   1},
        {1, 1, GameZT::QUIT,  0,   0},
        {1, 1, GameZT::PLAY,  0,   0},
        {2, 1, GameZT::WIN,   99,  19},  // chance 1.0 pays below a draw of 100 ...
        {2, 1, GameZT::WIN,   100, 0},   // ... and not at 100
        {2, 1, GameZT::FAIL,  31,  0},   // 0.3 * 100 is below 31
        {2, 1, GameZT::FAIL,  29,  4},
        {3, 1, GameZT::WIN,   0,   0},   // inactive entry, even with a matching sub level
        {4, 1, GameZT::WIN,   0,   0},   // unknown strategy
        {5, 1, GameZT::WIN,   0,   3},   // a reversed range pays its lower bound
        {9, 1, GameZT::WIN,   0,   0},   // no entry
        // clang-format on
    };
    for (const auto& c : cases) {
        // Has to be set before the lookup, which reads it through the lambda installed above.
        draw = c.draw;
        EXPECT_EQ(loader_.GetGameLevelReward(c.main, c.sub, c.status), c.coins)
            << c.main << "/" << c.sub << " draw " << c.draw;
    }
}

TEST(ConfigurationFilesTest, TagKeysFreeChestsTitlesAndAdDefaults) {
    struct Access : ChapterPackagesConfigurationLoader {
        void Set(ChapterPackagesConfig d) { _configurationData = std::make_shared<ChapterPackagesConfig>(d); }
    } chapters;
    // GetTagKey replaces each name between "&" signs with its value and leaves the signs where
    // they are. Empty pieces stay empty, so "a&&b" gives "1&&2" and "a&" gives "1&", while a name
    // that is not in the table throws.
    chapters.Set(Parse<ChapterPackagesConfig>(R"({"TagValues":{"a":"1","b":"2"}})"));
    EXPECT_EQ(chapters.GetTagKey(""), "");
    EXPECT_EQ(chapters.GetTagKey("a"), "1");
    EXPECT_EQ(chapters.GetTagKey("a&b"), "1&2");
    EXPECT_EQ(chapters.GetTagKey("a&&b"), "1&&2");
    EXPECT_EQ(chapters.GetTagKey("a&"), "1&");
    EXPECT_THROW((void)chapters.GetTagKey("c"), std::out_of_range);

    struct ChestAccess : FreeChestConfigurationLoader {
        void Set(FreeChestConfig d) { _configurationData = std::make_shared<FreeChestConfig>(d); }
    } chests;
    // A loader that has no record yet answers with an empty list instead of failing, so callers
    // may ask before the load has finished.
    EXPECT_TRUE(chests.GetFreeChestData().empty());
    chests.Set(Parse<FreeChestConfig>(R"({"Config":{"ChestDataList":[{"id":3},{"id":1},{"id":2}]}})"));
    std::vector<int> ids;
    for (const auto& c : chests.GetFreeChestData()) ids.push_back(c.id);
    // The chests come back in the order of the file, 3, 1, 2, and are not sorted by id.
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));

    // An empty translation counts as missing. The title then falls back to the plain Title, while
    // the description, which has no plain text in this sample, stays empty.
    auto summary =
        Parse<ImgPackageConfig>(R"({"Title":"T","TitleLocales":{"en":""},"DescLocales":{"en":""}})");
    EXPECT_EQ(summary.GetLocalizedTitle(), "T");
    EXPECT_EQ(summary.GetLocalizedDesc(), "");
    EXPECT_EQ(Parse<ImgPackageConfig>(R"({"Title":"T"})").GetLocalizedTitle(), "T");

    // Just one key is given, so the other values are the record's defaults: a number for the
    // starting level, but no made-up sections for the ad configurations.
    auto ads = Parse<AdsConfig>(R"({"AdsIntervalSecond":30})");
    EXPECT_EQ(ads.StartUserLevelShowAds, 4);
    EXPECT_FALSE(ads.GameAdConfig);
    EXPECT_FALSE(ads.InterstitialAdConfig);
}

// Fixture for what loaders do after their data has arrived, such as granting gifts or restarting a
// sign-in round. The loaders run through their real asynchronous start, with the runtime and
// storage that the base fixture sets up.
class PostProcessingTest : public testing_support::RuntimeTest {
  protected:
    // Starts the loader without a remote copy and pumps the runtime until its task completes,
    // since the task needs the pump to move on. Result() then rethrows a failure of the load or
    // its post-processing, so a broken loader ends the test with its own error.
    template <class Loader>
    void Init(Loader& loader) {
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
};

TEST_F(PostProcessingTest, TheGiftCatalogueGivesThePlayerTheGiftsWhoseRulesHoldOnce) {
    // These controllers keep state for the whole process. They are cleared at the start, so that
    // gifts or rules of an earlier test are not taken for results of this one, and again at the
    // end for the tests that follow.
    ElementController::ResetForTests();
    GameCommonController::ResetForTests();
    Init(AppConfig::Data().GameCommonConfig);  // the unlock rules come first, as at boot
    ElementConfigurationLoader first;
    Init(first);
    // Before the configuration counts as ready the player is at level 0: only the free gifts.
    std::vector<int> owned;
    for (const UserElementModel& gift : UserElementManager::Instance().GetAllUnlockUserElements()) {
        EXPECT_EQ(gift.Level, 1);
        owned.push_back(gift.Id);
    }
    // The comparison covers the order as well as the ids: the gifts are granted in the order of
    // the catalogue.
    EXPECT_EQ(owned, (std::vector<int>{1001, 1002, 1003}));
    UserElementManager::Instance().ResetForTests();  // the next boot reads the saved list
    ElementConfigurationLoader second;
    Init(second);
    // Three again and not six: the second load finds the gifts in the saved list and does not
    // grant them a second time.
    EXPECT_EQ(UserElementManager::Instance().GetAllUnlockUserElements().size(), owned.size());
    ElementController::ResetForTests();
    GameCommonController::ResetForTests();
}

TEST_F(PostProcessingTest, AFullDiskNeverFailsALoaderAndGrantsWaitForRoom) {
    ElementController::ResetForTests();
    GameCommonController::ResetForTests();
    auto& store = engine::Storage::SaveGames();
    // From here on each write to the save store fails as if the disk were full, until the faults
    // are cleared further down. Reading is left alone.
    store.InjectFaults({.write = ENOSPC});
    Init(AppConfig::Data().GameCommonConfig);  // the gifts' rules
    ElementConfigurationLoader gifts;
    Init(gifts);  // would throw when the post-processing failed
    SignInConfigurationLoader signIn;
    Init(signIn);
    // Both loaders must count as initialised although their hooks could not save. Otherwise a full
    // disk would keep the game from starting.
    EXPECT_TRUE(gifts.IsInitialized());
    EXPECT_TRUE(signIn.IsInitialized());
    // Confirms that the fault took hold: if either file existed, the checks on the state in memory
    // would prove nothing about a failed save.
    EXPECT_FALSE(store.Exists(UserElementManager::kSaveKey));
    EXPECT_FALSE(store.Exists(SignInController::kSaveKey));
    // A grant the store did not save is not kept: the player is not shown gifts that a restart would take
    // away.
    EXPECT_TRUE(UserElementManager::Instance().GetAllUnlockUserElements().empty());
    // The sign-in record behaves differently from the gifts: the new round is in force in memory
    // even though it could not be written.
    EXPECT_EQ(SignInController::GetUserSignIn().SignInRound, Utils::GenerateSignInRoundId());
    // The search uses the exact words of the log message, so changing the message in the gift
    // manager means changing it here too.
    EXPECT_GE(log_->Count("保存用户元素数据失败：", engine::LogLevel::Error), 1);

    // Room again: the next pass of the rules grants and saves the free gifts.
    store.InjectFaults({});
    // A new loader is used so that the post-processing runs once more; it is this second pass that
    // grants what the first could not save.
    ElementConfigurationLoader again;
    Init(again);
    // Read from the store itself and not through the manager, which shows that the gifts were
    // written and are not merely held in memory.
    auto stored =
        Utils::ParseAs1<std::vector<UserElementModel>>(store.ReadText(UserElementManager::kSaveKey));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 3u);
    EXPECT_EQ(UserElementManager::Instance().GetAllUnlockUserElements().size(), 3u);
    ElementController::ResetForTests();
    GameCommonController::ResetForTests();
}

TEST_F(PostProcessingTest, TheSignInRoundRestartsOnlyWhenANewOneIsDue) {
    // A record from a round long past with one sign-in in it. It is written before the loader
    // starts, so the post-processing meets it as the save of an earlier run.
    UserSignInModel old;
    old.SignInRound = "19990101";
    old.SignInRecords.push_back({engine::DateTime(1999, 1, 2), 1});
    engine::Storage::SaveGames().WriteText(SignInController::kSaveKey, Utils::ToJson(old));
    SignInConfigurationLoader loader;
    Init(loader);
    UserSignInModel now = SignInController::GetUserSignIn();
    EXPECT_EQ(now.SignInRound, Utils::GenerateSignInRoundId());
    // A new round takes the old sign-ins away with it. Were they kept, days signed in during the
    // former round would count towards this one.
    EXPECT_TRUE(now.SignInRecords.empty());
    // The second half is the opposite case: a record of the current round with one sign-in, which
    // must come through the same check unchanged.
    now.SignInRecords.push_back({engine::DateTime::UtcNow(), 1});
    engine::Storage::SaveGames().WriteText(SignInController::kSaveKey, Utils::ToJson(now));
    engine::Storage::Close();  // the next run reads what is stored
    // Called directly this time, without a loader. The stored round equals the one due now, so
    // nothing is reset and the sign-in is still there.
    SignInController::CheckAndResetForNewRound();
    EXPECT_EQ(SignInController::GetUserSignIn().SignInRecords.size(), 1u);
}

TEST_F(PostProcessingTest, TheRolesThatNeedNoUnlockAreOwnedWithTheirMainPackButNeverTheGuide) {
    // The unlock rules, the pack catalogue and the player's own packs live in singletons. Without
    // clearing them first, packs granted by an earlier test could satisfy the checks below; the
    // same calls at the end keep this test's grants from the next one.
    UnlockManager::Instance().ResetForTests();
    ImagePackGameManager::Instance().ResetForTests();
    UserImagePackGameManager::Instance().ResetCacheForTests();
    Init(AppConfig::Data().GameCommonConfig);  // the unlock rules come first, as at boot
    Init(AppConfig::Data().ChapterPackagesConfig);
    Init(AppConfig::Data().ImagePackGameConfig);
    EXPECT_TRUE(ImagePackGameController::GetUserRoleOrTheme("P001"));
    EXPECT_TRUE(ImagePackGameController::GetUserImagePackGameConfig("P001"));   // P001's main pack
    // The second tutorial chapter opens with the first; the third waits for its unlock rule.
    EXPECT_TRUE(ImagePackGameController::GetUserRoleOrTheme("P002"));
    EXPECT_TRUE(ImagePackGameController::GetUserImagePackGameConfig("P002"));
    // P003 is the control for the two packs above it: it shows that packs are granted by their
    // rules and not handed out wholesale.
    EXPECT_FALSE(ImagePackGameController::GetUserImagePackGameConfig("P003"));
    EXPECT_FALSE(ImagePackGameController::GetUserRoleOrTheme("Guide"));
    EXPECT_FALSE(ImagePackGameController::GetUserImagePackGameConfig("Guide"));
    UnlockManager::Instance().ResetForTests();
    ImagePackGameManager::Instance().ResetForTests();
    UserImagePackGameManager::Instance().ResetCacheForTests();
}

// With a new player's gifts (level 1, the free ones) and the built-in levels, as the start button
// judges them: every pack opens with two Easy chapters, goes on Easy or Normal and never back, and
// one late chapter of all is Hard.
TEST_F(PostProcessingTest, ANewPlayersChaptersRunFromEasyThroughNormalToOneHardLateChapter) {
    // Used before and after the test body, because the singletons named here outlive a single
    // test. A singleton that later takes part in judging the difficulty would have to be added.
    auto forget = [] {
        GameCommonController::ResetForTests();
        ElementController::ResetForTests();
        GameLevelManager::Instance().ResetForTests();
        ImagePackGameManager::Instance().ResetForTests();
        UserImagePackGameManager::Instance().ResetCacheForTests();
    };
    forget();
    // The unlock rules are loaded first because the hooks that grant gifts and packs rely on them.
    // The difficulty lookup then draws on gifts, levels and packs together, so all five files are
    // in place before the first question is asked.
    Init(AppConfig::Data().GameCommonConfig);
    Init(AppConfig::Data().ElementConfig);
    Init(AppConfig::Data().LevelConfig);
    Init(AppConfig::Data().ChapterPackagesConfig);
    Init(AppConfig::Data().ImagePackGameConfig);
    int normal = 0;
    std::vector<std::string> hard;
    for (const ImagePackGameModel& pack : ImagePackGameController::GetAllImagePackGameConfigs()) {
        const std::string id = *pack.Id;
        if (id == "Guide") continue;
        // Reset for each pack, so the climb is checked within a pack and a later pack may begin at
        // Easy again.
        Difficulty before = Difficulty::Easy;
        for (int chapter = 1; chapter <= pack.ChapterCount(); ++chapter) {
            SCOPED_TRACE(id + " chapter " + std::to_string(chapter));
            // The gifts are dealt for the record's chapter.
            UserImagePackGameModel record;
            record.Id = id;
            // The record is added under the pack's id first, and the chapter is then set on the
            // record that the manager hands back, not on the local one.
            UserImagePackGameManager::Instance().AddUserImagePackGame(record);
            UserImagePackGameManager::Instance().GetUserImagePackGame(id)->CurrentSubLevel = chapter;
            const Difficulty d = ImagePackGameController::GetImagePackGameDifficulty(id, chapter);
            if (chapter <= 2) {
                EXPECT_EQ(d, Difficulty::Easy);
            }
            // Compares the enumerators by number, which relies on Difficulty being declared from
            // easier to harder. Equal neighbours are fine; a step down is not.
            EXPECT_GE(static_cast<int>(d), static_cast<int>(before));
            before = d;
            if (d == Difficulty::Normal) ++normal;
            if (d == Difficulty::Hard) {
                hard.push_back(id + " " + std::to_string(chapter));
                // A Hard chapter must be the fifth of its pack or later. That exactly one exists
                // across the packs is checked after the loops, where the collected names tell
                // which they are.
                EXPECT_GE(chapter, 5);
            }
        }
    }
    EXPECT_GE(normal, 10);
    EXPECT_EQ(hard.size(), 1u) << ::testing::PrintToString(hard);
    // Also looks for the message of a failed difficulty query, in its exact words, because a
    // failure may leave its trace in the log while the checks above still pass.
    EXPECT_FALSE(log_->Contains("查询图包难度失败"));
    forget();
}

// ---- the game the built-in files describe ---------------------------------------------------------

// The built-in copies of the files this game's progression is made of.
struct BuiltInGame {
    ElementConfigModels cards = Parse<ElementConfigModels>(BuiltIn("GameCard"));
    GameCommonConfigData common = Parse<GameCommonConfigData>(BuiltIn("GameCommonConfig"));
    GameLevels levels = Parse<GameLevels>(BuiltIn("GameLevel"));
    ImagePackGameConfig packs = Parse<ImagePackGameConfig>(BuiltIn("ImagePackGame"));
    // Copied out of the member declared just above it. Members are initialised in the order of
    // their declaration, so this one has to stay below the pack file it reads.
    std::vector<ImagePackGameModel> packList = Present(packs.imagePackGame);
    CurrencyItemsConfigData items = Parse<CurrencyItemsConfigData>(BuiltIn("CurrencyItems"));

    // Returns the first rule with the id, or null when there is none, so callers have to check
    // before use. The pointer leads into this object's own data and is valid no longer than the
    // object.
    const UnlockModel* Rule(int id) const {
        for (const UnlockModel& rule : *common.unlockConfig)
            if (rule.Id == id) return &rule;
        return nullptr;
    }
    // The gifts a new player owns on reaching `level` by winning levels alone: those whose rule is
    // free or asks for a player level.
    int GiftsOwnedAt(int level) const {
        // A gift counts when its Status is 1 and its rule is met. At level 3, rules for player
        // levels 2 and 3 count and one for level 4 does not. A gift whose rule is missing or of
        // another kind is left out, which keeps the result on the low side.
        int owned = 0;
        for (const ElementModel& gift : *cards.elementConfigModels) {
            const UnlockModel* rule = Rule(gift.UnlockId);
            if (gift.Status == 1 && rule &&
                (rule->Type == UnlockType::None ||
                 (rule->Type == UnlockType::UserLevel && rule->Value <= level)))
                ++owned;
        }
        return owned;
    }
    // Null means that no pack plays this main level, which the progression test accepts and
    // replaces with average values. When two packs share a main level, the first in file order is
    // returned.
    const ImagePackGameModel* PackOfMainLevel(int mainLevelId) const {
        for (const ImagePackGameModel& pack : packList)
            if (pack.LevelConfigId == mainLevelId) return &pack;
        return nullptr;
    }
};

TEST(ConfigurationFilesTest, EveryPackCountsItsChaptersAlikeInEveryListAndItsPackage) {
    BuiltInGame game;
    auto chapters = Parse<ChapterPackagesConfig>(BuiltIn("ChapterPackages"));
    for (const ImagePackGameModel& pack : game.packList) {
        SCOPED_TRACE(*pack.Id);
        ASSERT_TRUE(pack.SubLevelRes && pack.SubLevelExp && pack.SubLevelUnlock && pack.ElementExpThreshold);
        // The resource list sets the number of chapters, and the other lists are measured against
        // it. A chapter added to a pack therefore needs an entry in each of them and in the media
        // package.
        const std::size_t count = pack.SubLevelRes->size();
        EXPECT_EQ(pack.SubLevelExp->size(), count);
        EXPECT_EQ(pack.ElementExpThreshold->size(), count);
        EXPECT_EQ(pack.RecommendedGiftLevel.size(), count);
        // The unlock list may be shorter than the others, but not longer: a rule for a chapter
        // that does not exist has nothing to open.
        EXPECT_LE(pack.SubLevelUnlock->size(), count);
        for (int r : *pack.SubLevelRes) EXPECT_GT(r, 0);
        for (int e : *pack.SubLevelExp) EXPECT_GT(e, 0);
        const auto package = std::find_if(chapters.Packages.begin(), chapters.Packages.end(),
                                          [&](const auto& p) { return p.Id == pack.Id; });
        ASSERT_NE(package, chapters.Packages.end());
        ASSERT_EQ(package->Chapters.size(), count);
        ASSERT_TRUE(package->Count);
        EXPECT_EQ(package->Count->ChapterCount, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            // Chapter ids run from 1 without gaps while the lists count from 0, so position 0 must
            // hold chapter 1. The line below relies on that to set each chapter beside its number
            // of resources.
            EXPECT_EQ(package->Chapters[i].Id, static_cast<int>(i) + 1);
            EXPECT_EQ(package->Chapters[i].Count, (*pack.SubLevelRes)[i]) << "chapter " << i + 1;
        }
    }
}

// Every shipped chapter names where its media come from, and the local media service answers all of
// them: tag names of their own, hidden ids, and URLs as paths on whatever address serves them.
TEST(ConfigurationFilesTest, EveryShippedChapterHasACoverAndASourceOfItsCount) {
    auto config = Parse<ChapterPackagesConfig>(BuiltIn("ChapterPackages"));
    auto isPath = [](const std::optional<std::string>& url) {
        return url && url->starts_with("/") && url->find("://") == std::string::npos;
    };
    std::map<std::string, std::string> tagOwner;  // tag name -> "package/chapter"
    // Collects the sources in use, so that the end of the test can require the shipped packages to
    // contain an example of each kind.
    std::set<ResourceFrom> kinds;
    // Shared by covers and chapter contents of all packages, so a hidden id used twice fails
    // wherever its two uses are.
    std::set<std::string> hids;
    int videoTransitions = 0;
    int items = 0;
    for (const MediaPackageConfig& package : config.Packages) {
        SCOPED_TRACE(*package.Id);
        ASSERT_TRUE(package.Count);
        // The images and videos stated for the package must add up to the sum of its chapters'
        // counts, so changing one chapter means changing the package's totals as well.
        EXPECT_EQ(package.Count->VideoCount + package.Count->ImageCount,
                  std::accumulate(package.Chapters.begin(), package.Chapters.end(), 0,
                                  [](int sum, const MediaChapterConfig& c) { return sum + c.Count; }));
        EXPECT_TRUE(package.TitleLocales && package.TitleLocales->contains("en") &&
                    package.TitleLocales->contains("zh-Hans"));
        EXPECT_TRUE(package.DescLocales && package.DescLocales->contains("en") &&
                    package.DescLocales->contains("zh-Hans"));
        EXPECT_TRUE(isPath(package.CoverImage.Avatar) && isPath(package.CoverImage.Thumbnail) &&
                    isPath(package.CoverImage.Detail));
        if (MediaPackageConfig::ParsePkgType(package.PkgType->text) == PkgType::Role) {
            EXPECT_TRUE(package.CoverImage.Avatar->starts_with("/content/Roles/Avatars/"));
        }
        for (const MediaChapterConfig& chapter : package.Chapters) {
            SCOPED_TRACE(chapter.Id);
            items += chapter.Count;
            const ResourceFrom from = MediaChapterConfig::ParseResourceFrom(chapter.ResourceFrom.text);
            kinds.insert(from);
            ASSERT_TRUE(chapter.CoverMedia && chapter.CoverMedia->Value);
            // A cover names either a hidden id or a path. Ids go into the common set, whose insert
            // reports a repeat through its second value.
            if (MediaChapterCoverConfig::ParseResourceFrom(chapter.CoverMedia->ResourceFrom.text) ==
                ResourceFrom::Hid) {
                EXPECT_TRUE(hids.insert(*chapter.CoverMedia->Value).second);
            } else {
                EXPECT_TRUE(isPath(chapter.CoverMedia->Value));
            }
            if (chapter.SlideTransitions)
                for (const auto& [section, transition] : *chapter.SlideTransitions) {
                    // Transitions are keyed by the item they belong to, counted from 1, so a
                    // chapter of 8 items accepts keys 1 to 8.
                    EXPECT_GE(section, 1);
                    EXPECT_LE(section, chapter.Count);
                    if (SlideTransition::ParseTypeFrom(transition.Type->text) != SlideTransitionType::Video)
                        continue;
                    ++videoTransitions;
                    EXPECT_TRUE(isPath(transition.Value) && transition.Value->ends_with(".mp4"));
                }
            // A copy, because the branch below may replace the chapter's own tags with those of
            // the package's table.
            std::vector<std::string> tags = chapter.ResourceConfig.Tag.Tags;
            if (from == ResourceFrom::None) {
                // Such a chapter takes its entries from the package's tag table, by its own id.
                ASSERT_GE(package.ChapterTagResourceIndex, 0);
                const auto& table = config.Management.ChapterTagResources.at(package.ChapterTagResourceIndex);
                ASSERT_TRUE(table.contains(chapter.Id));
                tags = table.at(chapter.Id);
            }
            const ResourceUrlConfig& urls = chapter.ResourceConfig.Url;
            switch (from) {
                case ResourceFrom::None:
                // By now both kinds hold their entries in the same list, so they share the checks:
                // the counts of the entries must add up to the chapter's, and each name must have
                // a value.
                case ResourceFrom::Tag: {
                    int count = 0;
                    for (const std::string& entry : tags) {
                        const TagEntry tag = TagEntry::Parse(entry);
                        count += tag.Count;
                        // Walks the pieces between "&" signs. For "a&b", of size 3, the first
                        // piece ends at 1 and the next starts at 2; no sign follows, so it ends at
                        // 3, and the next start, 4, stops the loop. The <= makes a trailing "&"
                        // yield an empty last piece, which is then looked up as well.
                        for (std::size_t at = 0; at <= tag.Name.size();) {
                            std::size_t amp = std::min(tag.Name.find('&', at), tag.Name.size());
                            EXPECT_TRUE(config.TagValues.contains(tag.Name.substr(at, amp - at))) << entry;
                            at = amp + 1;
                        }
                        const std::string owner = *package.Id + "/" + std::to_string(chapter.Id);
                        // emplace leaves an existing owner in place and returns it. A name may
                        // therefore appear twice within one chapter, but two chapters that share
                        // it fail, with the first owner named in the message.
                        auto [it, fresh] = tagOwner.emplace(tag.Name, owner);
                        EXPECT_TRUE(fresh || it->second == owner) << tag.Name << " also in " << it->second;
                    }
                    EXPECT_EQ(count, chapter.Count);
                    break;
                }
                case ResourceFrom::Hid:
                    EXPECT_EQ(chapter.ResourceConfig.Hid.ResourceIds.size(), std::size_t(chapter.Count));
                    for (const std::string& hid : chapter.ResourceConfig.Hid.ResourceIds)
                        EXPECT_TRUE(hids.insert(hid).second) << hid;
                    break;
                case ResourceFrom::Url:
                    EXPECT_EQ(urls.Urls.size(), std::size_t(chapter.Count));
                    // Thumbnails are matched to their media by position, so both lists must have
                    // the same length.
                    EXPECT_EQ(urls.ThumbnaiUrls.size(), urls.Urls.size());
                    for (const auto* list : {&urls.Urls, &urls.ThumbnaiUrls})
                        for (const std::string& url : *list) EXPECT_TRUE(isPath(url)) << url;
                    break;
            }
        }
    }
    // The total of items and the number of video transitions are fixed to the shipped content.
    // Adding or removing media means updating both figures here.
    EXPECT_EQ(items, 179);
    EXPECT_EQ(kinds, (std::set<ResourceFrom>{ResourceFrom::None, ResourceFrom::Hid, ResourceFrom::Tag,
                                             ResourceFrom::Url}));
    EXPECT_EQ(videoTransitions, 3);
    ASSERT_TRUE(config.Management.SlideTransition);
    EXPECT_EQ(SlideTransition::ParseTypeFrom(config.Management.SlideTransition->Type->text),
              SlideTransitionType::Effects);
}

TEST(ConfigurationFilesTest, TheLevelTableHasThirtySubLevelsRisingInPiecesAndKinds) {
    BuiltInGame game;
    ASSERT_TRUE(game.levels.gameLevel && game.levels.unLimited);
    EXPECT_GE(game.levels.unLimited->clearNum, 1);
    EXPECT_GE(game.levels.unLimited->createNum, 1);
    // The size of the catalogue limits how many kinds a sub-level may ask for, since there are no
    // more kinds than gifts.
    const int gifts = static_cast<int>(game.cards.elementConfigModels->size());

    std::set<int> mainIds;
    std::vector<SubLevel> ladder;  // main levels in id order, sub-levels in theirs
    // A sorted copy, so the climb is checked by main level id whatever the order of the file, and
    // the parsed record itself stays as it was.
    std::vector<GameLevel> mains = *game.levels.gameLevel;
    std::sort(mains.begin(), mains.end(), [](auto& a, auto& b) { return a.mainLevelId < b.mainLevelId; });
    for (const GameLevel& main : mains) {
        EXPECT_TRUE(mainIds.insert(main.mainLevelId).second) << "main level " << main.mainLevelId << " twice";
        ASSERT_TRUE(main.subLevel && !main.subLevel->empty()) << main.mainLevelId;
        for (std::size_t i = 0; i < main.subLevel->size(); ++i) {
            const SubLevel& sub = (*main.subLevel)[i];
            SCOPED_TRACE(std::to_string(main.mainLevelId) + "." + std::to_string(sub.levelId));
            EXPECT_EQ(sub.levelId, static_cast<int>(i) + 1);
            // Pieces are cleared three at a time, so the total must be a multiple of 3, and each
            // kind needs at least one full triple: 4 kinds ask for 12 pieces or more.
            EXPECT_EQ(sub.totalModels % 3, 0);
            EXPECT_GE(sub.totalModels, 3 * sub.modelTypes);
            EXPECT_GE(sub.modelTypes, 1);
            EXPECT_LE(sub.modelTypes, gifts);
            ladder.push_back(sub);
        }
    }
    EXPECT_GE(ladder.size(), 30u);
    EXPECT_EQ(ladder.front().modelTypes, 3);
    EXPECT_LE(ladder.front().totalModels, 24);
    EXPECT_GE(ladder.back().totalModels, 150);
    EXPECT_EQ(ladder.back().modelTypes, gifts);
    // The number of kinds may stay level from one rung to the next but must not fall, even across
    // the border between two main levels. The number of pieces is checked only at the two ends
    // above, so it may dip in between.
    for (std::size_t i = 1; i < ladder.size(); ++i)
        EXPECT_GE(ladder[i].modelTypes, ladder[i - 1].modelTypes) << i;

    // Every chapter of every pack has its sub-level in the pack's main level.
    for (const ImagePackGameModel& pack : Present(game.packs.imagePackGame)) {
        const GameLevel* main = nullptr;
        for (const GameLevel& m : *game.levels.gameLevel)
            if (m.mainLevelId == pack.LevelConfigId && !main) main = &m;
        ASSERT_TRUE(main) << *pack.Id;
        // A pack without a resource list counts as having no chapters and fails the next check.
        const std::size_t chapters = pack.SubLevelRes.value_or(std::vector<int>{}).size();
        EXPECT_GE(chapters, 1u) << *pack.Id;
        // A main level may have more sub-levels than the pack has chapters; the other way round, a
        // chapter would have no board to play.
        EXPECT_LE(chapters, main->subLevel->size()) << *pack.Id << " has chapters without a sub-level";
    }
}

// Fixture for following a player's progress through the shipped files. It loads the level table
// into the game's own level manager, so the tests turn experience into levels with the game's
// arithmetic and not with a copy of it.
class BuiltInProgressionTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        UserLevelManager::Instance().ResetForTests();
        auto task = AppConfig::Data().GameCommonConfig.InitializeAsync(std::nullopt);  // the built-in copy
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        // Loading this one file does not make the whole configuration count as ready. Without the
        // mark the player is taken to be at level 0, as the gift test above relies on.
        AppConfig::Manager().MarkReadyForTesting();
    }
    void TearDown() override {
        // Cleared while the runtime of the base fixture still exists, in the reverse order of
        // SetUp.
        UserLevelManager::Instance().ResetForTests();
        RuntimeTest::TearDown();
    }
    static int LevelOf(int totalExp) {
        // The first part of the result is the level. The tests pass the experience gathered since
        // the start, not the remainder within the current level.
        return std::get<0>(UserLevelManager::Instance().GetLevelAndExp(totalExp, 1));
    }
};

TEST_F(BuiltInProgressionTest, WinningEverySubLevelReachesAboutLevelTenByTheThirtiethAndOwnsItsKinds) {
    BuiltInGame game;
    const auto& table = *game.common.userLevels;
    EXPECT_GE(table.InitialLevelExp, 1);
    EXPECT_GE(table.GrowthInterval, 1);
    EXPECT_GE(table.LevelGrowthValue, 0);
    // Looking up a source without a row yields 0 here instead of an error, and the two assertions
    // after the loop catch exactly that.
    std::map<int, int> experience;
    for (const UserLevelDetailModel& row : table.LevelDetails)
        experience[row.ExperienceSourceType] = row.ExperienceValue;
    ASSERT_GT(experience[static_cast<int>(UserLevelUpgradeType::UnlockRes)], 0);
    ASSERT_GT(experience[static_cast<int>(UserLevelUpgradeType::WinSubLevel)], 0);

    // Sub-levels no pack names yet count with the packs' mean resources per chapter.
    std::vector<int> resources;
    for (const ImagePackGameModel& pack : Present(game.packs.imagePackGame))
        for (int r : pack.SubLevelRes.value_or(std::vector<int>{})) resources.push_back(r);
    // Also keeps the division below from dividing by zero. The mean is a whole number, rounded
    // down.
    ASSERT_FALSE(resources.empty());
    const int meanResources =
        std::accumulate(resources.begin(), resources.end(), 0) / static_cast<int>(resources.size());

    std::vector<GameLevel> mains = *game.levels.gameLevel;
    std::sort(mains.begin(), mains.end(), [](auto& a, auto& b) { return a.mainLevelId < b.mainLevelId; });
    int total = 0, won = 0;
    for (const GameLevel& main : mains) {
        const ImagePackGameModel* pack = game.PackOfMainLevel(main.mainLevelId);
        for (const SubLevel& sub : *main.subLevel) {
            SCOPED_TRACE(std::to_string(main.mainLevelId) + "." + std::to_string(sub.levelId));
            // The level is taken before the sub-level is won, because the player must own enough
            // kinds when she starts it, not merely after its reward.
            const int level = LevelOf(total);
            EXPECT_LE(sub.modelTypes, game.GiftsOwnedAt(level)) << "at player level " << level;
            std::vector<int> res = pack ? pack->SubLevelRes.value_or(std::vector<int>{}) : std::vector<int>{};
            // Sub-level ids count from 1, hence the minus one. In a main level whose pack has 5
            // chapters, sub-level 6 and later ones use the mean, and so does a main level without
            // a pack.
            const int r = sub.levelId <= static_cast<int>(res.size()) ? res[sub.levelId - 1] : meanResources;
            // Resources pay one by one and the win pays once. If a resource gave 10 and a win 50,
            // a sub-level with 8 resources would add 130.
            total += experience[0] * r + experience[1];
            // The level is checked once, straight after the thirtieth win, and may be 9 to 11. The
            // count after the loops makes sure that this point was reached at all.
            if (++won == 30) {
                EXPECT_GE(LevelOf(total), 9) << total;
                EXPECT_LE(LevelOf(total), 11) << total;
            }
        }
    }
    EXPECT_GE(won, 30);
}

// A new player earns experience only by winning chapters and unlocking their resources, so the unlock
// rules of the main packs must never ask for a level she cannot earn from the chapters open to her:
// winning whatever she can start (all of a chapter's resources, as a win fills the star bar), she
// reaches the last chapter of every main pack without ever being stuck.
TEST_F(BuiltInProgressionTest, ANewPlayerWinningWhatSheCanStartIsNeverStuckBeforeTheLastChapter) {
    BuiltInGame game;
    std::map<int, int> experience;
    for (const UserLevelDetailModel& row : game.common.userLevels->LevelDetails)
        experience[row.ExperienceSourceType] = row.ExperienceValue;
    std::map<std::string, int> roleRule;
    for (const RoleOrThemeModel& role : Present(game.packs.roleOrTheme)) roleRule[*role.Id] = role.UnlockId;
    // The pointers lead into the pack list of the game object, which must not change while they
    // are in use. The guide pack is left out, so the packs here are those a player has to work
    // through.
    std::vector<const ImagePackGameModel*> mains;
    for (const ImagePackGameModel& pack : game.packList)
        if (pack.MainOrBranch == MainOrBranch::Main && pack.Id != "Guide") mains.push_back(&pack);
    // Packs with the same Sort keep their order from the file, so the simulated path is the same
    // on each run.
    std::stable_sort(mains.begin(), mains.end(), [](auto* a, auto* b) { return a->Sort < b->Sort; });
    ASSERT_GE(mains.size(), 4u);

    // Rule 0 stands for no condition. Any other rule must exist and ask for a player level, since
    // winning is all this player does; one that does not is reported and treated as not met, so
    // its chapter stays closed.
    auto met = [&](int ruleId, int level) {
        if (ruleId == 0) return true;
        const UnlockModel* rule = game.Rule(ruleId);
        EXPECT_TRUE(rule && rule->Type == UnlockType::UserLevel) << "rule " << ruleId << " is not a player level";
        return rule && rule->Type == UnlockType::UserLevel && level >= rule->Value;
    };
    std::map<std::string, std::size_t> next;  // chapters won per pack
    int total = 0;
    std::string path;
    // Each round works out the level afresh, wins the first open chapter in pack order and starts
    // again from the first pack. A round without a win ends the loop. It cannot run for ever,
    // because each win moves one pack forward and none goes past the end of its rules.
    for (bool won = true; won;) {
        won = false;
        const int level = LevelOf(total);
        for (const ImagePackGameModel* pack : mains) {
            const std::vector<int>& rules = *pack->SubLevelUnlock;
            // A reference into the map, which starts at 0 for a pack not seen before. References
            // into a std::map stay valid while other packs are added.
            std::size_t& at = next[*pack->Id];
            // The end of the list is checked first, because the last condition indexes the rules
            // with the same position.
            if (at >= rules.size() || !met(roleRule[*pack->RoleOrThemeId], level) || !met(rules[at], level))
                continue;
            total += experience[static_cast<int>(UserLevelUpgradeType::WinSubLevel)] +
                     experience[static_cast<int>(UserLevelUpgradeType::UnlockRes)] * (*pack->SubLevelRes)[at];
            // The increment moves the pack on to its next chapter and also gives the number,
            // counted from 1, of the one just won. It must come after the line above, which still
            // needs the old position. The path reads like "P001.1@L1".
            path += " " + *pack->Id + "." + std::to_string(++at) + "@L" + std::to_string(level);
            won = true;
            break;
        }
    }
    SCOPED_TRACE("played:" + path);
    for (const ImagePackGameModel* pack : mains)
        EXPECT_EQ(next[*pack->Id], pack->SubLevelUnlock->size()) << *pack->Id << " stuck at player level "
                                                                  << LevelOf(total) << " with " << total;
}

TEST(ConfigurationFilesTest, TheFirstChapterOfEveryPackIsEasyWithRoomToSpareForANewPlayer) {
    BuiltInGame game;
    // A new player's gifts are at level 1, where a piece earns its curve's initial experience.
    std::map<int, int> initialExp;
    for (const UpgradeModel& curve : *game.common.upgradeConfig) initialExp[curve.Id] = curve.InitialExp;
    // Takes the least favourable gift, so the result holds whichever kinds the first board deals.
    // A gift whose curve is missing gets 0 from the map and is caught by the assertion after the
    // loop.
    int weakest = std::numeric_limits<int>::max();
    for (const ElementModel& gift : *game.cards.elementConfigModels)
        weakest = std::min(weakest, initialExp[gift.ElementUpgradeId]);
    ASSERT_GT(weakest, 0);
    for (const ImagePackGameModel& pack : Present(game.packs.imagePackGame)) {
        SCOPED_TRACE(*pack.Id);
        const SubLevel* first = nullptr;
        for (const GameLevel& main : *game.levels.gameLevel)
            if (main.mainLevelId == pack.LevelConfigId && main.subLevel && !main.subLevel->empty())
                first = &main.subLevel->front();
        ASSERT_TRUE(first);
        ASSERT_TRUE(pack.SubLevelExp && pack.SubLevelRes && pack.ElementExpThreshold);
        const int cap = pack.ElementExpThreshold->at(0);
        // A cap of 0 means that a triple is not limited. With a cap of 50 and a weakest piece
        // worth 20, a triple would give 60 but counts as 50, and a board of 24 pieces, or 8
        // triples, earns 400.
        const int perTriple = cap > 0 ? std::min(cap, 3 * weakest) : 3 * weakest;
        const int earned = first->totalModels / 3 * perTriple;
        // The chapter asks for its experience per resource times its number of resources. Clearing
        // the first board once must cover that without upgrades.
        EXPECT_GE(earned, pack.SubLevelExp->at(0) * pack.SubLevelRes->at(0));
    }
}

TEST(ConfigurationFilesTest, TheGiftsArePacedByRulesAndTheirCurvesFitThePacksAndTheRewards) {
    BuiltInGame game;
    // The pointers lead into the curves of the game object and stay valid for the length of the
    // test.
    std::map<int, const UpgradeModel*> curves;
    for (const UpgradeModel& curve : *game.common.upgradeConfig) {
        EXPECT_TRUE(curves.emplace(curve.Id, &curve).second) << "curve " << curve.Id << " twice";
        EXPECT_EQ(curve.MaxLevel, kMaxElementLevel) << curve.Id;
    }
    // The gifts the gift models know, each once, on the four rarities; 1008 is the Legendary one.
    std::vector<int> ids;
    std::set<int> rarities, enabled;
    int free = 0;
    for (const ElementModel& gift : *game.cards.elementConfigModels) {
        ids.push_back(gift.Id);
        // Ends the test before the indexing below, which would otherwise add a null pointer for an
        // unknown curve and then follow it.
        ASSERT_TRUE(curves.contains(gift.ElementUpgradeId)) << gift.Id;
        rarities.insert(curves[gift.ElementUpgradeId]->Rarity);
        // Favourites are checked against this set and not against all ids, so a role may not name
        // a gift that is switched off.
        if (gift.Status == 1) enabled.insert(gift.Id);
        const UnlockModel* rule = game.Rule(gift.UnlockId);
        ASSERT_TRUE(rule) << gift.Id;
        EXPECT_TRUE(rule->Type == UnlockType::None || rule->Type == UnlockType::UserLevel) << gift.Id;
        if (rule->Type == UnlockType::None) ++free;
        if (gift.Id == 1008) {
            EXPECT_EQ(curves[gift.ElementUpgradeId]->Rarity, 4);
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}));
    EXPECT_EQ(rarities, (std::set<int>{1, 2, 3, 4}));
    EXPECT_GE(free, 3);  // a new player's first levels ask for three kinds
    EXPECT_LE(free, 4);

    // The roles' favourites are gifts of the catalogue.
    for (const RoleOrThemeModel& role : Present(game.packs.roleOrTheme)) {
        ASSERT_TRUE(role.CardGroupId) << *role.Id;
        EXPECT_FALSE(role.CardGroupId->empty()) << *role.Id;
        for (int id : *role.CardGroupId) EXPECT_TRUE(enabled.contains(id)) << *role.Id << " names " << id;
    }

    // At a chapter's recommended level a piece gives about a third of the chapter's cap on one
    // elimination, whatever the rarity.
    for (const ImagePackGameModel& pack : Present(game.packs.imagePackGame)) {
        ASSERT_TRUE(pack.ElementExpThreshold);
        // Stops at the shorter of the two lists, so a difference in length does not run past the
        // end here; it is reported by the test that counts the chapters.
        for (std::size_t s = 0; s < pack.RecommendedGiftLevel.size() && s < pack.ElementExpThreshold->size();
             ++s) {
            // For a cap of 300 a third is 100, so each curve must give between 75 and 135 at the
            // recommended level. The band leaves room for curves of different rarity that do not
            // meet in one exact number.
            const float third = static_cast<float>(pack.ElementExpThreshold->at(s)) / 3.0f;
            for (const auto& [id, curve] : curves) {
                const int exp = UpgradeManager::GetExpOrCost(curve->InitialExp, curve->ExpIncrementStepValue,
                                                             pack.RecommendedGiftLevel[s], 1.0f);
                EXPECT_GE(exp, 0.75f * third) << *pack.Id << " chapter " << s + 1 << " curve " << id;
                EXPECT_LE(exp, 1.35f * third) << *pack.Id << " chapter " << s + 1 << " curve " << id;
            }
        }
    }

    // The first upgrade of any gift costs what two or three won levels pay.
    auto rewards = Parse<GameLevelRewardConfigData>(BuiltIn("GameLevelReward"));
    const std::vector<int>& won = rewards.gameLevelReward->defaultReward->success->coin.value();
    // The upper bound is never paid, so the mean of [10, 20) is that of 10 to 19, which is (10 +
    // 20 - 1) / 2 = 14.5. The first upgrade would then have to cost between 29 and 43.5 coins.
    const float perWin = static_cast<float>(won.at(0) + won.at(1) - 1) / 2.0f;  // [low, high)
    for (const auto& [id, curve] : curves) {
        const int first =
            UpgradeManager::GetExpOrCost(curve->InitialCost, curve->CostIncrementStepValue, 1, 1.0f);
        EXPECT_GE(first, 2.0f * perWin) << "curve " << id;
        EXPECT_LE(first, 3.0f * perWin) << "curve " << id;
    }
}

TEST(ConfigurationFilesTest, TheCommonFileRulesPropsGiftsAndItemsCoverWhatTheOtherFilesName) {
    BuiltInGame game;
    // The key names are checked in the raw text, where a missing one cannot be covered by a
    // default of the record.
    const json commonText = json::parse(BuiltIn("GameCommonConfig"));
    for (const char* key :
         {"HpValueRestoreMinutes", "HpValueForNewUser", "HpValueRestoreOfflineLimit", "CoinForNewUser",
          "ProbabilityForNewUser", "ClearUserActionsDataDays", "DifficultyRating", "DifficultyRatingT0",
          "DifficultyRatingT1", "DifficultyRatingT2"})
        EXPECT_TRUE(commonText["gameInitConfig"].contains(key)) << key;

    // Every rule another file names exists; player-level rules are one per level, so that what a level
    // unlocks is found by its rule.
    std::vector<int> named = {100000};
    for (const auto& gift : *game.cards.elementConfigModels) named.push_back(gift.UnlockId);
    for (const auto& role : Present(game.packs.roleOrTheme)) named.push_back(role.UnlockId);
    for (const auto& pack : Present(game.packs.imagePackGame)) {
        named.push_back(pack.UnlockId);
        for (int id : pack.SubLevelUnlock.value_or(std::vector<int>{})) named.push_back(id);
    }
    for (const auto& function :
         game.common.functionConfig.value_or(engine::json::LenientList<FunctionModel>{}))
        named.push_back(function.UnlockId);
    for (int id : named) {
        EXPECT_TRUE(game.Rule(id)) << "unlock rule " << id;
    }
    std::set<int> ruleIds, userLevels;
    for (const UnlockModel& rule : *game.common.unlockConfig) {
        EXPECT_TRUE(ruleIds.insert(rule.Id).second) << "rule " << rule.Id << " twice";
        EXPECT_TRUE(rule.UnlockDesc && rule.UnlockSimpleDesc) << "rule " << rule.Id;
        if (rule.Type == UnlockType::UserLevel) {
            // A second rule for the same player level fails even when its id is different.
            EXPECT_TRUE(userLevels.insert(rule.Value).second) << "two rules for level " << rule.Value;
        }
    }

    // One use-limit row per prop, one heartbeat row per gift, one currency item per prop.
    std::multiset<PROP> ruled;
    for (const auto& row : *game.common.ItemRule) ruled.insert(row.Key);
    std::set<int> catalogue, hearted;
    for (const auto& gift : *game.cards.elementConfigModels) catalogue.insert(gift.Id);
    for (const auto& row : *game.common.giftConfig) EXPECT_TRUE(hearted.insert(row.Id).second) << row.Id;
    // Equal in both directions: a gift without a heartbeat row fails, and so does a row for a gift
    // that is not in the catalogue.
    EXPECT_EQ(hearted, catalogue);
    for (PROP prop : {PROP::GO1, PROP::GO3, PROP::SHUFFLE, PROP::GOALL}) {
        SCOPED_TRACE(std::string(engine::json::EnumName(prop)));
        EXPECT_EQ(ruled.count(prop), 1u);
        int items = 0;
        for (const CurrencyItemsModel& item : *game.items.currencyItemsConfig) {
            // A currency item belongs to a prop when its id is the number of the prop's
            // enumerator. The key of its reward must then be the name of the same enumerator.
            if (item.Id != static_cast<int>(prop)) continue;
            ++items;
            EXPECT_EQ(item.Type, PrizeType::PROP);
            EXPECT_GT(item.Price, 0);
            ASSERT_TRUE(item.Reward);
            EXPECT_EQ(item.Reward->Key, engine::json::EnumName(prop));
        }
        EXPECT_EQ(items, 1);
    }
}

// A key written twice in a table parses without complaint and keeps only its last text, so two
// branches that add the same caption leave one of them silently dead.
TEST(ConfigurationFilesTest, NoLocaleTableOrCommonFileNamesAKeyTwiceInOneObject) {
    for (const char* name : {"Locales/en", "Locales/zh-Hans", "Json/GameCommonConfig/0"}) {
        SCOPED_TRACE(name);
        auto text = engine::Resources::LoadText(name);
        ASSERT_TRUE(text);
        // One set of keys for each object that is open at this point of the parse, with the
        // innermost at the back. The same name in two different objects is therefore allowed,
        // while {"x":1,"x":2} is reported.
        std::vector<std::set<std::string>> open;
        std::vector<std::string> twice;
        // The finished JSON value holds each key once, so repeats can be seen only while the text
        // is being read. The parser calls this for each key and for the start and end of each
        // object.
        const json whole = json::parse(*text, [&](int, json::parse_event_t event, json& parsed) {
            if (event == json::parse_event_t::object_start) open.emplace_back();
            if (event == json::parse_event_t::object_end && !open.empty()) open.pop_back();
            if (event == json::parse_event_t::key && !open.empty() &&
                !open.back().insert(parsed.get<std::string>()).second)
                twice.push_back(parsed.get<std::string>());
            // Returning false would make the parser discard the value, so everything is kept.
            return true;
        });
        EXPECT_TRUE(whole.is_object());
        // The message is built only when the check fails, and then there is a first entry to show.
        EXPECT_TRUE(twice.empty()) << twice.front();
    }
}

TEST(ConfigurationFilesTest, EveryTextKeyOfTheCommonFileAndTheItemsIsInBothLocaleTables) {
    BuiltInGame game;
    std::vector<std::pair<std::string, UnlockType>> keys;  // with the kind whose texts use it
    // Missing and empty keys are skipped, as they name no text. Keys that do not come from an
    // unlock rule take the default kind, for which a placeholder is allowed.
    auto add = [&](const std::optional<std::string>& key, UnlockType kind = UnlockType::UserLevel) {
        if (key && !key->empty()) keys.emplace_back(*key, kind);
    };
    for (const UnlockModel& rule : *game.common.unlockConfig) {
        add(rule.UnlockDesc, rule.Type);
        add(rule.UnlockSimpleDesc, rule.Type);
    }
    for (const ServiceLevelModel& level : *game.common.serviceLevelConfig) {
        add(level.DescriptionLangKey);
        add(level.AgreementLangKey);
    }
    for (const PrivilegeDetailModel& privilege : *game.common.privilegeDetailsConfig)
        add(privilege.Description);
    for (const CurrencyItemsModel& item : *game.items.currencyItemsConfig) {
        add(item.CurrencyItemsLangName);
        add(item.CurrencyItemsLangDesc);
    }
    ASSERT_FALSE(keys.empty());
    for (const char* locale : {"en", "zh-Hans"}) {
        json table =
            json::parse(engine::Resources::LoadText(std::string("Locales/") + locale).value_or("{}"));
        for (const auto& [key, kind] : keys) {
            SCOPED_TRACE(std::string(locale) + " " + key);
            ASSERT_TRUE(table.contains(key));
            const std::string text = table[key].get<std::string>();
            EXPECT_FALSE(text.empty());
            // Kinds whose texts are formatted without a value must not ask for one.
            const bool noValue = kind == UnlockType::Manual || kind == UnlockType::StayTuned ||
                                 kind == UnlockType::Openbox || kind == UnlockType::SignIn ||
                                 kind == UnlockType::BizEventManual || kind == UnlockType::LoginDays;
            // Works one way: these kinds must not contain the placeholder, but the other kinds are
            // not required to have it.
            if (noValue) {
                EXPECT_EQ(text.find("{0}"), std::string::npos);
            }
        }
    }
}

TEST(ConfigurationFilesTest, EveryHomeFeatureHasANameARuleAndACaptionInBothLocaleTables) {
    BuiltInGame game;
    // An absent list becomes an empty one, which the next line turns into a failure; otherwise the
    // loop would pass without checking anything.
    const auto features = game.common.functionConfig.value_or(engine::json::LenientList<FunctionModel>{});
    ASSERT_FALSE(features.empty());
    // Both tables are parsed once, before the loop, and each caption is then looked up in both.
    std::vector<json> tables;
    for (const char* locale : {"Locales/en", "Locales/zh-Hans"}) {
        auto text = engine::Resources::LoadText(locale);
        ASSERT_TRUE(text) << locale;
        tables.push_back(json::parse(*text));
    }
    std::set<FunctionEnum> seen;
    for (const FunctionModel& f : features) {
        // The name is taken from the enumeration and not from the file, so the file's own
        // FunctionName can be checked against it below.
        const std::string name(engine::json::EnumName(f.Function));
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(f.Function).second) << "one entry per feature";
        // The icon templates of the local resources are keyed by the same name.
        EXPECT_EQ(f.FunctionName, name);
        EXPECT_FALSE(f.FunctionGroups.empty());
        EXPECT_TRUE(game.Rule(f.UnlockId));
        for (const json& table : tables) EXPECT_TRUE(table.contains(f.LangKey)) << f.LangKey;
        // Shipped features must be both open and shown, so switching one off in the built-in file
        // means changing this test too.
        EXPECT_TRUE(f.IsOpen && f.IsShow);
        // The business event's icon leads to the shipped entry.
        if (f.Function == FunctionEnum::BizEventIcon) {
            EXPECT_EQ(f.BizId, "E001");
        }
    }
    // The start button's gift entry is a feature of its own: without a record it never shows, and the
    // third chapter's lesson, which points at it, could never go on.
    EXPECT_TRUE(seen.contains(FunctionEnum::GiftUpgrade));
    EXPECT_TRUE(seen.contains(FunctionEnum::SignInIcon));
}

}  // namespace
}  // namespace game

namespace {

// The tutorial's home lessons are on, and every text the tutorial shows is in both locale tables.
TEST(ConfigurationFilesTest, TheTutorialIsOnAndEveryTutorialTextIsInBothTables) {
    using nlohmann::json;
    const json common = json::parse(*engine::Resources::LoadText("Json/GameCommonConfig/0"));
    ASSERT_TRUE(common.contains("onboardingConfig"));
    // A missing flag counts as off, so removing it from the file fails just like setting it to
    // false.
    EXPECT_TRUE(common["onboardingConfig"].value("Enabled", false)) << "the home lessons are on";
    // The list is kept by hand: a new tutorial text is not checked until its ending is added here.
    // "Skip" stands for the key "Onboarding.Skip".
    static const char* const kSuffixes[] = {
        "Welcome", "StartDate", "Swipe", "SelectDate", "CloseRoles", "QuickSelect", "UpgradeIntro", "Favorite",
        "Upgrade", "UpgradeSuccess", "Match", "Progress", "Danger", "DateWaiting", "Revive", "Lucky", "LuckyOpen",
        "CelebrateFirst", "CelebrateSecond", "CelebrateThird", "GrowthIntro", "GrowthBox", "GrowthDiamondBox",
        "GrowthFreeDraw", "GrowthReturn", "GrowthUpgrade", "GrowthQuickUpgrade", "GrowthNeedCoins", "GrowthUpgraded",
        "GrowthReady", "FailureGrowthIntro", "FailureGrowthReminder", "FailureGrowthAfterDraw",
        "FailureGrowthConfirm", "EnergyRestore", "EnergyRestored", "Praise", "Continue", "SkipTitle",
        "SkipExplanation", "SkipCurrent", "SkipAll", "KeepTeaching", "SkippedAll", "Skip", "LuckyFree", "GrowthFree",
        "EnergyFree", "EnergyAmount", "FreeRevive", "Restart", "RestartExplanation", "RestartConfirm", "Cancel",
        "Restarted"};
    for (const char* locale : {"en", "zh-Hans"}) {
        SCOPED_TRACE(locale);
        const auto text = engine::Resources::LoadText(std::string("Locales/") + locale);
        ASSERT_TRUE(text);
        const json table = json::parse(*text);
        for (const char* suffix : kSuffixes) {
            const std::string key = std::string("Onboarding.") + suffix;
            // The presence check has to come first, because indexing a const json object with a
            // missing key is undefined. An empty caption fails just like a missing one.
            EXPECT_TRUE(table.contains(key) && !table[key].get<std::string>().empty()) << key;
        }
    }
}

}  // namespace
