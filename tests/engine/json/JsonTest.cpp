/*
 * Checks how engine::json turns records into text and back, using small records declared here by
 * macro or, for StorageModelBase, by a hand-written member list. Most tests build a record, write
 * it with ToJson, compare the text, then read it with Parse and compare the fields; others feed
 * hand-written text to check coercion, defaults and the path in a JsonException. The JsonTest
 * fixture fixes the time zone, as local dates carry an offset. Later groups cover shared pointers
 * that form loops, and lenient wrappers that drop a bad part and log it, which LenientReadingTest
 * watches through a capturing log sink.
 */
#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace jsontest {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Decimal;

// No names are declared for this enumeration, unlike GetRewardWay below, and the tests read and
// write it by number only.
enum class UserActionsType { Login = 0, Logout = 1, Register = 2, OnlineTime = 3 };
// The one-byte underlying type matters: written as a character instead of a number, BOX would not
// come out as the 1 that the tests expect.
enum class GetRewardWay : std::uint8_t { TASK = 0, BOX = 1, AD = 2 };
ENGINE_JSON_ENUM(GetRewardWay, TASK, BOX, AD)

struct UserActionsModel {
    UserActionsType type{};
    Decimal Count;
    std::string Key;
    std::string KeyValue;
    DateTime Date;
    DateTime ClearDate;
};
// The order of this list is the order in the written text, and the spelling, lower-case "type"
// included, is the name in the JSON.
ENGINE_JSON_RECORD(UserActionsModel, type, Count, Key, KeyValue, Date, ClearDate)

// A versioned base: "Version" is a property over a private field, "CurrentVersion" is computed.
class StorageModelBase {
  public:
    int Version() const { return version_; }
    void SetVersion(int version) { version_ = version; }
    int CurrentVersion() const { return 1; }

  private:
    // Starts at 1, the same as CurrentVersion, so tests set 7 or 3 to tell the two apart.
    int version_ = 1;
};

// Property pairs a getter with a setter, so Version is both written and read. ReadOnly takes a
// getter alone: CurrentVersion appears in the text, but a value for it in the input changes
// nothing.
inline engine::json::RecordInfo<StorageModelBase> JsonMembers(engine::json::Tag<StorageModelBase>) {
    using namespace engine::json;
    return Members<StorageModelBase>(
        "StorageModelBase", Property("Version", &StorageModelBase::Version, &StorageModelBase::SetVersion),
        ReadOnly("CurrentVersion", &StorageModelBase::CurrentVersion));
}

struct Reward {
    GetRewardWay Way{};
    // A non-empty default, so a record read from {} can be told from one whose text was merely
    // left blank.
    std::string Value = "0";
    std::string Key;
    int RewardLevel = 0;
};
ENGINE_JSON_RECORD(Reward, Way, Value, Key, RewardLevel)

struct PlayerData : StorageModelBase {
    // None is written as null, which differs from an empty text: reading "" gives a present, empty
    // Id.
    std::optional<std::string> Id;
    std::string Name = "Player";
    int Level = 1;
    std::int64_t Coins = 0;
    bool IsNew = true;
    float Volume = 1.0f;
    // Not zero, so the test on null members can tell a default that was kept from a value that was
    // reset.
    Decimal Gems = 5;
    std::vector<std::string> CompletedGuides;
    std::map<std::string, int> Counters;
    // JSON object keys are texts, so the key 12 is written as "12" and turned back into an integer
    // on reading; a key such as "seven" is an error.
    std::map<int, Reward> RewardsById;
    std::vector<Reward> Rewards;
    std::optional<Reward> Pending;
    std::optional<int> LastLevel;
    DateTime RegisterDate;
    std::optional<DateTime> LastLogin;
    engine::TimeSpan PlayTime;
};
// The members of the base come first in the output, then these in the order given.
ENGINE_JSON_RECORD_DERIVED(PlayerData, StorageModelBase, Id, Name, Level, Coins, IsNew, Volume, Gems,
                           CompletedGuides, Counters, RewardsById, Rewards, Pending, LastLevel, RegisterDate,
                           LastLogin, PlayTime)

// Learns a stored text's version without reading the whole record.
struct VersionHolder {
    // Lower case on purpose for the tests: it matches "Version" through the fallback that ignores
    // case. It stays 0 when the text has no version at all.
    int version = 0;
    ENGINE_JSON_MEMBERS(VersionHolder, version)
};

// A class template declares its members in its body; so does a record nested in another.
template <class T>
struct Page {
    int Total = 0;
    std::vector<T> Items;
    ENGINE_JSON_MEMBERS(Page, Total, Items)

    struct Cursor {
        // Nested in a template, so each Page<T> has a Cursor type of its own, and its member list
        // must work there too.
        std::string Next;
        ENGINE_JSON_MEMBERS(Cursor, Next)
    };
};

}  // namespace jsontest

namespace {

using namespace jsontest;
using engine::json::JsonException;
using engine::json::Parse;
using engine::json::ToJson;

// A fixed local zone (UTC+8, no daylight saving) so local dates are the same on every machine.
class JsonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The value is copied because the pointer from getenv may become invalid once setenv runs.
        // In a POSIX zone text the sign is reversed: "CST-8" lies eight hours ahead of UTC. The
        // tzset call makes the C library take up the change.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
    }
    // Restores the process-wide zone for tests that run later. A variable that was not set is
    // removed again, since an empty TZ does not mean the same as no TZ.
    void TearDown() override {
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // None means that TZ was not set before the test.
    std::optional<std::string> savedTz_;
};

TEST_F(JsonTest, WritesDeclaredNamesInOrderWithBaseMembersEnumsAsNumbersAndNoIndentation) {
    Reward reward{GetRewardWay::BOX, "30", "COIN", 2};
    EXPECT_EQ(ToJson(reward), R"({"Way":1,"Value":"30","Key":"COIN","RewardLevel":2})");

    PlayerData player;
    // Differs from CurrentVersion, so swapped members would show in the text.
    player.SetVersion(7);
    player.RewardsById[12] = reward;
    std::string text = ToJson(player);
    // With a start position of 0, rfind can match only at the beginning, which makes this a
    // "starts with" check.
    EXPECT_EQ(text.rfind(R"({"Version":7,"CurrentVersion":1,"Id":null,"Name":"Player","Level":1,)", 0), 0u)
        << text;
    EXPECT_NE(text.find(R"("RewardsById":{"12":{"Way":1,)"), std::string::npos) << text;
    // Empty optionals are written as null rather than left out, and a default date is written in
    // full, with seven decimals and no zone suffix.
    EXPECT_NE(text.find(R"("Pending":null,"LastLevel":null,"RegisterDate":"0001-01-01T00:00:00.0000000",)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("PlayTime":"00:00:00")"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // None of the values in this record contains a space, so one found here could come only from
    // the layout.
    EXPECT_EQ(text.find(' '), std::string::npos);
}

TEST_F(JsonTest, IndentedOutputUsesTwoSpaces) {
    Reward reward{GetRewardWay::AD, "1", "", 0};
    EXPECT_EQ(ToJson(reward, engine::json::Formatting::Indented),
              "{\n  \"Way\": 2,\n  \"Value\": \"1\",\n  \"Key\": \"\",\n  \"RewardLevel\": 0\n}");
}

TEST_F(JsonTest, RoundTripsAWholeRecord) {
    PlayerData player;
    player.Id = "0f8fad5bd9cb469f";
    player.Name = "名字 \"quoted\"";
    player.Level = 42;
    player.Coins = 9'007'199'254'740'993;  // not exact as a double
    player.IsNew = false;
    player.Volume = 0.1f;
    // Has more digits than a double can hold, so the round trip works only if the number never
    // passes through one.
    player.Gems = Decimal::Parse("1234567890.123456789012345678");
    player.CompletedGuides = {"first-home", "second-date"};
    player.Counters = {{"a", 1}, {"b", -2}};
    player.RewardsById = {{5, {GetRewardWay::TASK, "100", "GEM", 1}}};
    // The second entry is a default Reward; its Value must come back as "0".
    player.Rewards = {{GetRewardWay::BOX, "3", "11", 0}, {}};
    player.Pending = Reward{GetRewardWay::AD, "7", "", 3};
    player.LastLevel = 9;
    // A tick is 100 nanoseconds, so 1234567 ticks fill all seven decimals of the written seconds.
    player.RegisterDate = DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc).AddTicks(1234567);
    player.LastLogin = DateTime(2025, 3, 14, 8, 15, 2, DateTimeKind::Local);
    player.PlayTime = engine::TimeSpan(1, 2, 3, 4);

    std::string text = ToJson(player);
    // The float is written with the few digits that identify it, not as its double expansion
    // 0.10000000149011612.
    EXPECT_NE(text.find(R"("Volume":0.1,)"), std::string::npos) << text;
    auto back = Parse<PlayerData>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Id, player.Id);
    EXPECT_EQ(back->Name, player.Name);
    EXPECT_EQ(back->Level, 42);
    EXPECT_EQ(back->Coins, player.Coins);
    EXPECT_FALSE(back->IsNew);
    EXPECT_EQ(back->Volume, 0.1f);
    EXPECT_EQ(back->Gems.ToString(), "1234567890.123456789012345678");
    EXPECT_EQ(back->CompletedGuides, player.CompletedGuides);
    EXPECT_EQ(back->Counters, player.Counters);
    EXPECT_EQ(back->RewardsById.at(5).Key, "GEM");
    ASSERT_EQ(back->Rewards.size(), 2u);
    EXPECT_EQ(back->Rewards[0].Way, GetRewardWay::BOX);
    EXPECT_EQ(back->Rewards[1].Value, "0");
    ASSERT_TRUE(back->Pending.has_value());
    EXPECT_EQ(back->Pending->RewardLevel, 3);
    EXPECT_EQ(back->LastLevel, 9);
    // Ticks and Kind are checked apart, since a date with the right clock reading but the wrong
    // kind would stand for another instant.
    EXPECT_EQ(back->RegisterDate.Ticks(), player.RegisterDate.Ticks());
    EXPECT_EQ(back->RegisterDate.Kind(), DateTimeKind::Utc);
    ASSERT_TRUE(back->LastLogin.has_value());
    EXPECT_EQ(back->LastLogin->Ticks(), player.LastLogin->Ticks());
    EXPECT_EQ(back->LastLogin->Kind(), DateTimeKind::Local);
    EXPECT_EQ(back->PlayTime, player.PlayTime);
    // Writing the copy again must give the same text, which also covers what is not compared
    // above, such as Rewards[0].Value.
    EXPECT_EQ(ToJson(*back), text);
}

struct DateCase {
    const char* name;
    DateTime value;
    const char* text;
};

TEST_F(JsonTest, EachDateKindRoundTripsWithItsSuffix) {
    // The suffix carries the kind: Z for UTC, an offset for local time, nothing for unspecified.
    // The +08:00 comes from the zone set by the fixture.
    const DateCase cases[] = {
        {"utc", DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc).AddTicks(1234567),
         "2024-01-02T03:04:05.1234567Z"},
        {"local", DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Local), "2024-01-02T03:04:05.0000000+08:00"},
        {"unspecified", DateTime(2024, 1, 2, 3, 4, 5), "2024-01-02T03:04:05.0000000"},
        {"minimum", DateTime(), "0001-01-01T00:00:00.0000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserActionsModel model;
        model.Date = c.value;
        std::string text = ToJson(model);
        // The quote before Date keeps the search from matching the ClearDate member, which holds
        // another value.
        EXPECT_NE(text.find(std::string("\"Date\":\"") + c.text + "\""), std::string::npos) << text;
        auto back = Parse<UserActionsModel>(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Date.Ticks(), c.value.Ticks());
        EXPECT_EQ(back->Date.Kind(), c.value.Kind());
    }
    // An offset from another zone is the same instant, as local time here.
    auto other = Parse<UserActionsModel>(R"({"Date":"2024-01-02T03:04:05+02:00"})");
    EXPECT_EQ(other->Date.Kind(), DateTimeKind::Local);
    // 03:04:05 at +02:00 is 01:04:05 UTC, and eight hours later on the local clock.
    EXPECT_EQ(other->Date.ToString("yyyy-MM-dd HH:mm:ss"), "2024-01-02 09:04:05");
}

TEST_F(JsonTest, MatchesNamesExactlyFirstThenWithoutRegardToCase) {
    struct Case {
        const char* json;
        const char* name;
        int level;
    };
    // Rows without a level expect 1, the default of the record. The third row also mixes the loose
    // name match with a number given as text.
    const Case cases[] = {
        {R"({"Name":"exact","Level":3})", "exact", 3},
        {R"({"name":"lower","LEVEL":4})", "lower", 4},
        {R"({"nAmE":"mixed","level":"5"})", "mixed", 5},
        // The exact name wins over a case-insensitive one, whatever the order.
        {R"({"name":"folded","Name":"exact"})", "exact", 1},
        {R"({"Name":"exact","NAME":"folded"})", "exact", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto player = Parse<PlayerData>(c.json);
        ASSERT_TRUE(player.has_value());
        EXPECT_EQ(player->Name, c.name);
        EXPECT_EQ(player->Level, c.level);
    }
}

TEST_F(JsonTest, VersionIsReadAndCurrentVersionIsNot) {
    // The 9 must be ignored without an error, because text written by ToJson contains this member
    // as well.
    auto player = Parse<PlayerData>(R"({"Version":3,"CurrentVersion":9})");
    EXPECT_EQ(player->Version(), 3);
    EXPECT_EQ(player->CurrentVersion(), 1);
    // The holder's field "version" picks up "Version"; a text without it gives 0.
    EXPECT_EQ(Parse<VersionHolder>(ToJson(*player))->version, 3);
    EXPECT_EQ(Parse<VersionHolder>(R"({"Name":"x"})")->version, 0);
    // A top-level null gives no record at all, unlike an object without the member, which gives
    // one filled with defaults.
    EXPECT_EQ(Parse<VersionHolder>("null"), std::nullopt);
}

TEST_F(JsonTest, NullsKeepDefaultsAndUnknownMembersAreIgnored) {
    auto player = Parse<PlayerData>(
        R"({"Name":null,"Level":null,"Gems":null,"Rewards":null,"Pending":null,"RegisterDate":null,
            "Unknown":{"deep":[1,2,3]},"AlsoUnknown":"x","CompletedGuides":["a",null,"b"]})");
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->Name, "Player");
    EXPECT_EQ(player->Level, 1);
    EXPECT_EQ(player->Gems, Decimal(5));
    EXPECT_TRUE(player->Rewards.empty());
    EXPECT_FALSE(player->Pending.has_value());
    EXPECT_EQ(player->RegisterDate, DateTime());
    // A null among plain texts becomes an empty one instead of vanishing, so the entries after it
    // keep their positions.
    EXPECT_EQ(player->CompletedGuides, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_FALSE(Parse<PlayerData>("null").has_value());
    // An empty array is a present, empty list; only a top-level null gives none.
    EXPECT_EQ(Parse<std::vector<Reward>>("[]")->size(), 0u);
}

TEST_F(JsonTest, CoercesNumbersTextsAndBools) {
    struct Case {
        const char* json;
        // Each row inspects just the member it sets, so the rows can check members of different
        // types.
        std::function<void(const PlayerData&)> check;
    };
    // Whole numbers may come as text, with blanks or a zero fraction. An empty text is kept by the
    // optional text Id but means none for the optional number LastLevel. The time span
    // 1.02:03:04.5 is one day, 2 h, 3 min and 4.5 s: 86400 + 7200 + 180 + 4.5 = 93784.5 seconds.
    const Case cases[] = {
        {R"({"Level":"12"})", [](const PlayerData& p) { EXPECT_EQ(p.Level, 12); }},
        {R"({"Level":" -3 "})", [](const PlayerData& p) { EXPECT_EQ(p.Level, -3); }},
        {R"({"Level":12.0})", [](const PlayerData& p) { EXPECT_EQ(p.Level, 12); }},
        {R"({"Level":"7.00"})", [](const PlayerData& p) { EXPECT_EQ(p.Level, 7); }},
        {R"({"Level":true})", [](const PlayerData& p) { EXPECT_EQ(p.Level, 1); }},
        {R"({"Coins":"9007199254740993"})",
         [](const PlayerData& p) { EXPECT_EQ(p.Coins, 9'007'199'254'740'993); }},
        {R"({"Name":42})", [](const PlayerData& p) { EXPECT_EQ(p.Name, "42"); }},
        {R"({"Name":1.5})", [](const PlayerData& p) { EXPECT_EQ(p.Name, "1.5"); }},
        {R"({"Name":false})", [](const PlayerData& p) { EXPECT_EQ(p.Name, "false"); }},
        {R"({"IsNew":"False"})", [](const PlayerData& p) { EXPECT_FALSE(p.IsNew); }},
        {R"({"IsNew":0})", [](const PlayerData& p) { EXPECT_FALSE(p.IsNew); }},
        {R"({"Volume":"0.5"})", [](const PlayerData& p) { EXPECT_EQ(p.Volume, 0.5f); }},
        {R"({"Volume":2})", [](const PlayerData& p) { EXPECT_EQ(p.Volume, 2.0f); }},
        {R"({"Gems":"12.50"})", [](const PlayerData& p) { EXPECT_EQ(p.Gems.ToString(), "12.50"); }},
        {R"({"Gems":0.1})", [](const PlayerData& p) { EXPECT_EQ(p.Gems.ToString(), "0.1"); }},
        {R"({"Gems":1e3})", [](const PlayerData& p) { EXPECT_EQ(p.Gems, Decimal(1000)); }},
        {R"({"Id":123})", [](const PlayerData& p) { EXPECT_EQ(p.Id, "123"); }},
        {R"({"Id":""})", [](const PlayerData& p) { EXPECT_EQ(p.Id, ""); }},
        {R"({"LastLevel":""})", [](const PlayerData& p) { EXPECT_FALSE(p.LastLevel.has_value()); }},
        {R"({"LastLevel":"4"})", [](const PlayerData& p) { EXPECT_EQ(p.LastLevel, 4); }},
        {R"({"Counters":{"x":"5"}})", [](const PlayerData& p) { EXPECT_EQ(p.Counters.at("x"), 5); }},
        {R"({"RewardsById":{"7":{"way":"2"}}})",
         [](const PlayerData& p) { EXPECT_EQ(p.RewardsById.at(7).Way, GetRewardWay::AD); }},
        {R"({"Rewards":[{"Way":"BOX"},{"Way":"task"},{"Way":1.0}]})",
         [](const PlayerData& p) {
             // An enumeration is accepted by name in any case or as a number, and 1.0 counts as
             // the whole number 1.
             EXPECT_EQ(p.Rewards[0].Way, GetRewardWay::BOX);
             EXPECT_EQ(p.Rewards[1].Way, GetRewardWay::TASK);
             EXPECT_EQ(p.Rewards[2].Way, GetRewardWay::BOX);
         }},
        {R"({"RegisterDate":"2024-01-02 03:04:05"})",
         [](const PlayerData& p) {
             EXPECT_EQ(p.RegisterDate, DateTime(2024, 1, 2, 3, 4, 5));
             // The text has neither Z nor an offset, so no zone is assumed, not even the local
             // one.
             EXPECT_EQ(p.RegisterDate.Kind(), DateTimeKind::Unspecified);
         }},
        {R"({"PlayTime":"1.02:03:04.5"})",
         [](const PlayerData& p) { EXPECT_EQ(p.PlayTime.TotalMilliseconds(), 93'784'500.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Declared outside the macro so that the value assigned inside it can still be checked
        // below.
        std::optional<PlayerData> player;
        ASSERT_NO_THROW(player = Parse<PlayerData>(c.json));
        ASSERT_TRUE(player.has_value());
        c.check(*player);
    }
    // An enumeration value the declaration does not name is kept, as a number.
    EXPECT_EQ(static_cast<int>(Parse<UserActionsModel>(R"({"type":37})")->type), 37);
}

TEST_F(JsonTest, AValueThatCannotBeCoercedFailsWithItsPath) {
    struct Case {
        const char* json;
        const char* path;
        const char* problem;
    };
    // Paths join member names, map keys and [index] parts counted from 0: the bad entry in the
    // second reward is Rewards[1].RewardLevel. A wrong top-level value has an empty path. The
    // range rows lie just past a type: 3000000000 is above the int maximum of 2147483647, and 1e39
    // is above the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"Level":"abc"})", "Level", "cannot convert the text \"abc\" to int"},
        {R"({"Level":1.5})", "Level", "is not a whole number"},
        {R"({"Level":"1.5"})", "Level", "is not a whole number"},
        {R"({"Level":3000000000})", "Level", "out of the range of int"},
        {R"({"Level":[]})", "Level", "cannot convert an array to int"},
        {R"({"Coins":"1e20"})", "Coins", "out of the range of long"},
        {R"({"Coins":1e30})", "Coins", "cannot convert the value 1e+30 to long"},
        // Read as infinity, a float is written back as null and comes back as 0.
        {R"({"Volume":1e39})", "Volume", "out of the range of float"},
        {R"({"Volume":"inf"})", "Volume", "cannot convert the text \"inf\" to float"},
        {R"({"Volume":" NaN "})", "Volume", "to float"},
        {R"({"IsNew":"yes"})", "IsNew", "to bool"},
        {R"({"Name":{}})", "Name", "cannot convert an object to text"},
        {R"({"Gems":"lots"})", "Gems", "to decimal"},
        {R"({"Rewards":{}})", "Rewards", "expected an array"},
        {R"({"Rewards":[{},{"RewardLevel":"x"}]})", "Rewards[1].RewardLevel", "to int"},
        {R"({"Rewards":[5]})", "Rewards[0]", "expected an object for Reward"},
        {R"({"Pending":"soon"})", "Pending", "expected an object for Reward"},
        {R"({"Counters":{"a":"x"}})", "Counters.a", "to int"},
        {R"({"RewardsById":{"seven":{}}})", "RewardsById.seven", "to integer key"},
        {R"({"RegisterDate":"not a date"})", "RegisterDate", "to a date and time"},
        {R"({"RegisterDate":20240102})", "RegisterDate", "to a date and time"},
        {R"({"RegisterDate":"2024-02-30"})", "RegisterDate", "to a date and time"},
        {R"({"PlayTime":"1 hour"})", "PlayTime", "to a time span"},
        {R"({"Rewards":[{"Way":"NOPE"}]})", "Rewards[0].Way", "to an enumeration value"},
        {R"({"Rewards":[{"Way":{}}]})", "Rewards[0].Way", "to an enumeration value"},
        {R"([1])", "", "expected an object for PlayerData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            (void)Parse<PlayerData>(c.json);
            // Reached only if Parse returned. It records the failure without leaving the loop, so
            // the remaining rows still run.
            ADD_FAILURE() << "parsed without an error";
        } catch (const JsonException& e) {
            EXPECT_EQ(e.path(), c.path);
            // The path must match exactly, but the problem only has to contain the expected words,
            // so the rest of the message can change freely.
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
            // An empty text is found in any message, so the check would prove nothing for the row
            // without a path.
            if (*c.path) {
                EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(JsonTest, MalformedTextFailsWithThePosition) {
    // The rows cover no text, an unclosed object, a trailing comma, single quotes, an unclosed
    // array and a word cut short.
    for (const char* text : {"", "{", R"({"Name":"x",})", "{'Name':1}", "[1,2", "nul"}) {
        SCOPED_TRACE(text);
        try {
            (void)Parse<PlayerData>(text);
            ADD_FAILURE() << "parsed";
        } catch (const JsonException& e) {
            // The text fails before any member is read into the record, so there is no path and
            // the byte position is given instead.
            EXPECT_TRUE(e.path().empty());
            EXPECT_NE(e.problem().find("malformed JSON at byte"), std::string::npos) << e.what();
        }
    }
}

TEST_F(JsonTest, ANumberBeyondADoubleIsMalformedTextToo) {
    // The reader refuses it after parsing; it must fail as every other bad text does, not as another kind.
    for (const char* text : {"1e400", "[-1e309]", R"({"Name":"x","Level":1e99999})"}) {
        SCOPED_TRACE(text);
        // Both entry points are checked: parsing alone and parsing into a record. The largest
        // double is about 1.8e308, so each of these numbers is out of reach, including the one
        // nested in an object.
        EXPECT_THROW((void)engine::json::ParseText(text), JsonException);
        EXPECT_THROW((void)Parse<PlayerData>(text), JsonException);
    }
}

TEST_F(JsonTest, DecimalsAreWrittenExactly) {
    struct Case {
        const char* value;
        const char* json;
    };
    // Short values are plain JSON numbers without trailing zeros, while longer ones become quoted
    // text. A reader of this output must therefore accept both forms for the same member.
    const Case cases[] = {
        {"30", "30"},
        {"-12", "-12"},
        {"2.500", "2.5"},
        {"0.1", "0.1"},
        {"123456789012.345", "123456789012.345"},
        // Beyond a double's digits the exact text is written, and read back the same.
        {"1234567890.123456789012345678", "\"1234567890.123456789012345678\""},
        {"79228162514264337593543950335", "\"79228162514264337593543950335\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        UserActionsModel model;
        model.Count = Decimal::Parse(c.value);
        std::string text = ToJson(model);
        // The comma closes the match, so an expected 30 is not found inside 300. It relies on
        // Count not being the last member.
        EXPECT_NE(text.find(std::string("\"Count\":") + c.json + ","), std::string::npos) << text;
        // Decimals compare by value, so 2.5 read back still equals the original 2.500.
        EXPECT_EQ(Parse<UserActionsModel>(text)->Count, model.Count);
    }
}

TEST_F(JsonTest, ListsOfRecordsAndInvalidUtf8) {
    std::vector<UserActionsModel> log(2);
    log[0].type = UserActionsType::Register;
    log[0].Count = 1;
    log[1].type = UserActionsType::Login;
    // The bytes FF and FE cannot occur in valid UTF-8.
    log[1].Key = "\xff\xfe bad bytes";
    std::string text = ToJson(log);
    // Bad bytes never make saving fail: they are written as U+FFFD.
    EXPECT_NE(text.find("\xef\xbf\xbd"), std::string::npos);
    auto back = Parse<std::vector<UserActionsModel>>(text);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].type, UserActionsType::Register);
    EXPECT_EQ((*back)[1].type, UserActionsType::Login);
}

TEST_F(JsonTest, TemplateAndNestedRecords) {
    Page<Reward> page{2, {{GetRewardWay::BOX, "1", "a", 0}, {GetRewardWay::AD, "2", "b", 1}}};
    std::string text = ToJson(page);
    EXPECT_EQ(text.rfind(R"({"Total":2,"Items":[{"Way":1,)", 0), 0u) << text;
    auto back = Parse<Page<Reward>>(text);
    ASSERT_EQ(back->Items.size(), 2u);
    EXPECT_EQ(back->Items[1].Key, "b");
    // Coercion and the loose name match reach into a list inside a template: the number, the text
    // and 3.0 all become ints.
    EXPECT_EQ(Parse<Page<int>>(R"({"items":[1,"2",3.0]})")->Items, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Parse<Page<int>::Cursor>(R"({"NEXT":"abc"})")->Next, "abc");
}

TEST_F(JsonTest, ReadIntoKeepsWhatTheTextDoesNotMention) {
    PlayerData player;
    player.Name = "kept";
    player.Level = 8;
    // ReadInto changes an object that already exists, whereas Parse starts from a new one, so Name
    // keeps its earlier value rather than the default.
    engine::json::ReadInto(engine::json::ParseText(R"({"level":9})"), player);
    EXPECT_EQ(player.Name, "kept");
    EXPECT_EQ(player.Level, 9);
    EXPECT_EQ(engine::json::EnumName(GetRewardWay::AD), "AD");
    // Lookup by name ignores case, as reading a member does.
    EXPECT_EQ(engine::json::EnumFromName<GetRewardWay>("box"), GetRewardWay::BOX);
}

}  // namespace

namespace {

// A tree whose children point back at their parent: a reference loop.
struct TreeNode {
    std::string Name;
    // This pointer owns its target, so a parent and child that refer to each other keep one
    // another alive until a test breaks the loop.
    std::shared_ptr<TreeNode> Parent;
    std::vector<std::shared_ptr<TreeNode>> Children;
    std::map<std::string, std::shared_ptr<TreeNode>> ByName;
};
ENGINE_JSON_RECORD(TreeNode, Name, Parent, Children, ByName)

TEST(JsonLoopTest, AReferenceBackToAnObjectBeingWrittenIsLeftOut) {
    auto root = std::make_shared<TreeNode>();
    root->Name = "root";
    auto leaf = std::make_shared<TreeNode>();
    leaf->Name = "leaf";
    leaf->Parent = root;
    // The root is also its own child and its own "self" entry, which covers a loop through a list
    // and through a map next to the one through Parent.
    root->Children = {leaf, root};
    root->ByName = {{"self", root}, {"leaf", leaf}};
    std::string text = engine::json::ToJson(*root);
    // The root has a null Parent, so that member stays, while the leaf has none because it would
    // lead back to the root. The leaf appears twice, as its first writing has ended when ByName is
    // reached.
    EXPECT_EQ(text, R"({"Name":"root","Parent":null,"Children":[{"Name":"leaf","Children":[],"ByName":{}}],)"
                    R"("ByName":{"leaf":{"Name":"leaf","Children":[],"ByName":{}}}})");
    // The same object twice side by side is no loop: both are written.
    auto shared = std::make_shared<TreeNode>();
    shared->Name = "twice";
    TreeNode holder;
    holder.Children = {shared, shared};
    EXPECT_EQ(
        engine::json::ToJson(holder),
        R"({"Name":"","Parent":null,"Children":[{"Name":"twice","Parent":null,"Children":[],"ByName":{}},)"
        R"({"Name":"twice","Parent":null,"Children":[],"ByName":{}}],"ByName":{}})");
    root->Children.clear();  // break the loops so the nodes are freed
    root->ByName.clear();
}

TEST(JsonLoopTest, NestingTooDeepFailsTheWriteInsteadOfTheStack) {
    auto top = std::make_shared<TreeNode>();
    std::shared_ptr<TreeNode> at = top;
    // Builds a chain of 10000 nodes, each the only child of the one before; the variable "at"
    // follows the lowest node.
    for (int i = 0; i < 10000; ++i) {
        auto next = std::make_shared<TreeNode>();
        at->Children.push_back(next);
        at = next;
    }
    // The writer must give up at some depth below this chain and throw, as a stack overflow could
    // not be caught here.
    EXPECT_THROW((void)engine::json::ToJson(*top), engine::json::JsonException);
    // Unwound cleanly: the next write starts from an empty stack.
    EXPECT_EQ(engine::json::ToJson(TreeNode{}), R"({"Name":"","Parent":null,"Children":[],"ByName":{}})");
    // Free the chain without a deep recursion of destructors.
    while (!top->Children.empty()) top = std::move(top->Children.front());
}

}  // namespace

namespace jsontest {

struct Rule {
    int Id = 0;
    GetRewardWay Way = GetRewardWay::TASK;
    // A bad number in this list is dropped on its own and does not cost the Rule that holds it.
    engine::json::LenientList<int> Values;
};
ENGINE_JSON_RECORD(Rule, Id, Way, Values)

struct Tuning {
    int Coins = 20;
    // An ordinary list, so one bad entry fails the whole Tuning. The non-empty default shows
    // whether a text without Factors leaves it alone.
    std::vector<int> Factors = {1, 3};
};
ENGINE_JSON_RECORD(Tuning, Coins, Factors)

struct Sections {
    // The optional separates a section that is missing from one that is present but empty.
    std::optional<engine::json::LenientList<Rule>> rules;
    engine::json::Lenient<Tuning> tuning;
    engine::json::Lenient<Tuning> other;
    // Comes after the lenient sections, to show that reading goes on past a failed one.
    int tail = 0;
};
ENGINE_JSON_RECORD(Sections, rules, tuning, other, tail)

class LenientReadingTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Debug::AddSink(log_); }
    // Takes the sink out again so that it does not go on collecting lines from later tests.
    void TearDown() override { engine::Debug::RemoveSink(log_); }
    // GoogleTest builds a new fixture for each test, so every count starts from zero.
    std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
};

TEST_F(LenientReadingTest, ABadEntryOrSectionCostsOnlyItselfWithALineNamingWhere) {
    // The second argument of Parse names the source of the text and is repeated at the start of
    // each logged line.
    auto read = engine::json::Parse<Sections>(R"({
        "rules": [{"Id": 1, "Values": [1, "x", 3]}, {"Id": 2, "Way": "Bogus"}, null,
                  {"Id": 4, "Way": "AD", "Values": {}}],
        "tuning": {"Coins": 50, "Factors": [2, "four"]},
        "other": {"Coins": 50},
        "tail": 7})",
                                              "Json/Test/0 (cached copy)");
    ASSERT_TRUE(read && read->rules);
    const auto& rules = *read->rules;
    // Four entries are given: the second has an unknown name and the third is null, so the first
    // and the fourth remain.
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].Id, 1);
    EXPECT_EQ(rules[0].Values, (std::vector<int>{1, 3}));  // nested lists are lenient too
    // Entries close up after a loss, so the fourth entry of the text now has index 1.
    EXPECT_EQ(rules[1].Id, 4);
    EXPECT_EQ(rules[1].Way, GetRewardWay::AD);
    EXPECT_TRUE(rules[1].Values.empty());  // not a list: read as an empty one
    // A one-record section that fails half-way is absent; the ones beside it and after it are read.
    EXPECT_FALSE(read->tuning);
    ASSERT_TRUE(read->other);
    EXPECT_EQ(read->other->Coins, 50);
    // Factors is not mentioned in this section, so its default stays.
    EXPECT_EQ(read->other->Factors, (std::vector<int>{1, 3}));
    EXPECT_EQ(read->tail, 7);

    const std::string source = "[Json] Json/Test/0 (cached copy): left out ";
    // The lines count positions in the text, not in the resulting list: the kept rule with the bad
    // Values is rules[3] here although it is read as rules[1].
    for (const char* where : {"rules[0].Values[1]: ", "rules[1]: ", "rules[2]: the entry is null",
                              "rules[3].Values: ", "tuning: "})
        EXPECT_EQ(log_->Count(source + where, engine::LogLevel::Error), 1) << where;
    // Five faults give five lines in total, so a fault handled by an inner list is not reported
    // again by the list around it.
    EXPECT_EQ(log_->Count("[Json]"), 5);
    EXPECT_TRUE(log_->Contains("at rules[1].Way"));  // the problem keeps its own path
}

TEST_F(LenientReadingTest, LenientValuesAreWrittenAsPlainOnesAndReadBackUnchanged) {
    Sections sections;
    sections.rules = engine::json::LenientList<Rule>{{3, GetRewardWay::BOX, {5, 6}}};
    // A Tuning full of defaults is still present and written in full, unlike "other", which was
    // not set and becomes null.
    sections.tuning = Tuning{};
    std::string text = engine::json::ToJson(sections);
    EXPECT_EQ(text, R"({"rules":[{"Id":3,"Way":1,"Values":[5,6]}],"tuning":{"Coins":20,"Factors":[1,3]},)"
                    R"("other":null,"tail":0})");
    EXPECT_EQ(engine::json::ToJson(*engine::json::Parse<Sections>(text)), text);
    // The text read back contains "other":null, so a null section must not count as a fault.
    EXPECT_EQ(log_->Count("[Json]"), 0);
    // A section given as null stays absent without a line.
    EXPECT_FALSE(engine::json::Parse<Sections>(R"({"tuning":null})")->tuning);
    EXPECT_EQ(log_->Count("[Json]"), 0);
}

TEST_F(LenientReadingTest, AListOfOptionalEntriesKeepsANullOneAsNoneAndStillLeavesOutABadOne) {
    // With optional entries null is a legal value, so it keeps its place. The unknown name must
    // still remove its entry, not turn it into none, which leaves three of the four.
    auto read = engine::json::Parse<engine::json::LenientList<std::optional<Rule>>>(
        R"([{"Id": 1}, null, {"Id": 2, "Way": "Bogus"}, {"Id": 3}])", "Json/Test/0");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ((*read)[0]->Id, 1);
    EXPECT_FALSE((*read)[1]);  // none, not a default record
    EXPECT_EQ((*read)[2]->Id, 3);
    // The [2] is the position in the text, where the bad entry stood; in the list as read, index 2
    // holds the record with Id 3.
    EXPECT_EQ(log_->Count("[Json] Json/Test/0: left out [2]: ", engine::LogLevel::Error), 1);
    EXPECT_EQ(log_->Count("[Json]"), 1);
    EXPECT_EQ(engine::json::ToJson(*read),
              R"([{"Id":1,"Way":0,"Values":[]},null,{"Id":3,"Way":0,"Values":[]}])");
}

}  // namespace jsontest
