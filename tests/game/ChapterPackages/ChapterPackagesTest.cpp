// The chapter-package records, the player's progress through them and the manager that loads, saves
// and looks them up, with the slide transitions between a chapter's items.
#include "game/ChapterPackages/ChapterPackagesManager.h"
#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/TagEntry.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Network/NetworkService.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonException.h"
#include "engine/storage/Storage.h"
#include "tests/engine/net/LoopbackPeer.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ---- configuration -------------------------------------------------------------------------------

TEST(ChapterPackageConfigTest, TagEntriesGiveTheirCountAndNameOrNameTheFault) {
    // The text before the first "@@@" gives the count and the text after it the name. An empty
    // name is accepted: "LP12@@@" reads as 12 and "".
    const struct {
        const char* entry;
        int count;
        const char* name;
    } good[] = {
        {"LP3@@@a&b", 3, "a&b"}, {"LP3@@@a@@@x", 3, "a"},  // a further separator ends the name
        {"LP12@@@", 12, ""},     {"LPLP2@@@a", 2, "a"},    // every "LP" goes
        {"LP-1@@@a", -1, "a"},                             // a number, refused later as a count
    };
    for (const auto& c : good) {
        TagEntry tag = TagEntry::Parse(c.entry);
        EXPECT_EQ(tag.Count, c.count) << c.entry;
        EXPECT_EQ(tag.Name, c.name) << c.entry;
    }
    // In order: no separator, a count that is no number, no count at all, a blank after the
    // digits, and a number too large for a 32-bit int.
    for (const char* bad : {"LP3a&b", "LPx@@@a", "@@@a", "LP3 @@@a", "LP99999999999@@@a"}) {
        // A try block stands here instead of EXPECT_THROW because the message is checked as well.
        // The overflowing entry must also arrive as std::invalid_argument; a std::out_of_range, as
        // std::stoi throws, would escape this catch and fail the test.
        try {
            (void)TagEntry::Parse(bad);
            ADD_FAILURE() << bad << " parsed";
        } catch (const std::invalid_argument& e) {
            // The message has to quote the rejected entry, so that a faulty tag can be found in a
            // long configuration.
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

TEST(ChapterPackageConfigTest, PackageKindsReadAsTheirTextsAndAnUnknownNameRejectsTheDocument) {
    // The value is pasted into the JSON as it stands, so the bare 1 is a number and the quoted "1"
    // a string; both must read as Role. Upper and lower case names are both accepted.
    const struct {
        const char* value;
        std::optional<PkgType> kind;  // none: the document is rejected
    } cases[] = {
        {R"("ROLE")", PkgType::Role},       {"1", PkgType::Role},
        {R"("1")", PkgType::Role},          {"7", PkgType::Subject},
        {R"("subject")", PkgType::Subject}, {R"("fan")", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"Packages":[{"Id":"a","PkgType":)") + c.value + "}]}";
        if (!c.kind) {
            // One unknown kind makes the whole parse throw; the package is not dropped on its own.
            EXPECT_THROW((void)Utils::ParseAs1<ChapterPackagesConfig>(text), engine::json::JsonException)
                << c.value;
            continue;
        }
        auto config = Utils::ParseAs1<ChapterPackagesConfig>(text);
        ASSERT_TRUE(config && config->Packages[0].PkgType) << c.value;
        // The parsed member carries its text, and ParsePkgType turns that text into the enum
        // value. The ASSERT before it guards the index and the optional that are dereferenced
        // here.
        EXPECT_EQ(MediaPackageConfig::ParsePkgType(config->Packages[0].PkgType->text), *c.kind) << c.value;
    }
}

TEST(ChapterPackageConfigTest, TheThumbnailListIsReadUnderItsOwnSpellingOnly) {
    // The second chapter spells the key "ThumbnailUrls". That key is ignored without an error, so
    // its list stays empty while the document as a whole still loads.
    auto config = Utils::ParseAs1<ChapterPackagesConfig>(
        R"({"Packages":[{"Chapters":[{"ResourceConfig":{"Url":{"Urls":["/a"],"ThumbnaiUrls":["/t"]}}},
            {"ResourceConfig":{"Url":{"Urls":["/b"],"ThumbnailUrls":["/u"]}}}]}]})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Packages[0].Chapters[0].ResourceConfig.Url.ThumbnaiUrls,
              std::vector<std::string>{"/t"});
    EXPECT_TRUE(config->Packages[0].Chapters[1].ResourceConfig.Url.ThumbnaiUrls.empty());
}

// ---- progress records ----------------------------------------------------------------------------

std::shared_ptr<ChapterMediaItem> Item(int index, MediaItemState state, DownloadState download,
                                       const std::string& localPath = {}) {
    // State, download state and local path are set independently, so a test can build an item
    // marked Downloaded whether or not a file exists on disk.
    auto item = std::make_shared<ChapterMediaItem>();
    item->Index = index;
    item->State = state;
    item->DownloadState = download;
    item->MediaResource = std::make_shared<MediaResource>();
    item->MediaResource->MediaData =
        std::make_shared<MediaResourceData>("/media/x.png", QvbResourceType::Image,
                                            engine::DateTime(2030, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc));
    item->MediaResource->MediaData->SetLocalMediaPath(localPath);
    return item;
}

// The records read the storage root of the manager, which lives in a scene: a runtime is needed.
class ChapterPackageProgressTest : public testing_support::RuntimeTest {};

TEST_F(ChapterPackageProgressTest, ARoundTripKeepsTheStoredMembersOnly) {
    MediaProgressData progress;
    // The map has to be created before it is dereferenced below to store the "P1" record.
    progress.PackageProgress.emplace();
    auto package = std::make_shared<MediaPackageProgress>();
    package->PackageId = "P1";
    package->State = PackageState::Unlocked;
    package->UnlockTime = engine::DateTime(2026, 5, 6, 7, 8, 9, engine::DateTimeKind::Utc);
    package->CurrentChapterIndex = 1;
    auto chapter = std::make_shared<MediaChapterProgress>();
    chapter->ChapterId = 1;
    chapter->State = ChapterState::Unlocked;
    chapter->Items.push_back(Item(0, MediaItemState::Unlocked, DownloadState::Downloaded, "P1/1/0.png"));
    package->Chapters.push_back(chapter);
    (*progress.PackageProgress)["P1"] = package;
    progress.UnlockedPackageIds = {"P1"};
    // These totals and the save time are given values that differ from their defaults. If one of
    // them leaked into the stored text, it would come back non-zero after the parse below.
    progress.TotalMediaUnlocked = 4;
    progress.TotalMediaDownloaded = 3;
    progress.TotalDownloadedSize = 99;
    progress.LastSaveTime = engine::DateTime::UtcNow();

    const std::string text = Utils::ToJson(progress);
    const json stored = json::parse(text);
    EXPECT_EQ(stored.size(), 2u) << text;  // PackageProgress and UnlockedPackageIds
    const json& p = stored["PackageProgress"]["P1"];
    // Enum members are stored as numbers, here 1 for Unlocked, so renumbering the enumerators
    // would change the meaning of progress that players have already saved.
    EXPECT_EQ(p["State"], 1);
    // A Utc time is written with seven fractional digits and a trailing "Z"; the "Z" is what lets
    // the kind survive the round trip checked at the end.
    EXPECT_EQ(p["UnlockTime"], "2026-05-06T07:08:09.0000000Z");
    // A completion time that was not set is written as an explicit null instead of being left out.
    EXPECT_TRUE(p["CompleteTime"].is_null());
    EXPECT_FALSE(p.contains("TotalChapters"));
    const json& c = p["Chapters"][0];
    // A chapter time that was not set is written as the minimum date, without a "Z", unlike the
    // package's null completion time.
    EXPECT_EQ(c["LastMediaUpdateTime"], "0001-01-01T00:00:00.0000000");
    // The exact member counts catch a computed or temporary member that slips into the stored
    // form, which checks on single names would miss.
    EXPECT_EQ(c.size(), 4u) << c.dump();
    EXPECT_EQ(c["Items"][0].size(), 4u) << c["Items"][0].dump();
    const json& data = c["Items"][0]["MediaResource"]["MediaData"];
    EXPECT_EQ(data.size(), 4u) << data.dump();
    EXPECT_EQ(data["LocalMediaPath"], "P1/1/0.png");
    EXPECT_EQ(data["MediaType"], 2);

    auto back = Utils::ParseAs1<MediaProgressData>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->TotalMediaUnlocked, 0);
    EXPECT_EQ(back->TotalMediaDownloaded, 0);
    EXPECT_EQ(back->TotalDownloadedSize, 0);
    EXPECT_EQ(back->LastSaveTime, engine::DateTime::MinValue());
    // Writing the parsed records again must give the same text. This compares the stored members
    // at each level without the records needing comparison operators.
    EXPECT_EQ(Utils::ToJson(*back), text);
    EXPECT_EQ(back->Find("P1")->UnlockTime.Kind(), engine::DateTimeKind::Utc);
}

TEST_F(ChapterPackageProgressTest, CountsOfEmptyAndPartlyDoneChaptersAndPackages) {
    MediaChapterProgress empty;
    // With no items both questions are answered with true, as for any "all of" over an empty set.
    // A caller that means "has media and it is done" has to check Items as well.
    EXPECT_TRUE(empty.AreAllMediaUnlocked());
    EXPECT_TRUE(empty.AreAllMediaDownloaded());

    MediaPackageProgress package;
    // Four chapters with the first one Completed and the rest Locked: 1 / 4 gives the 0.25
    // expected below.
    for (int id = 1; id <= 4; ++id) {
        auto chapter = std::make_shared<MediaChapterProgress>();
        chapter->ChapterId = id;
        chapter->State = id == 1 ? ChapterState::Completed : ChapterState::Locked;
        package.Chapters.push_back(chapter);
    }
    ChapterPackageInfo info;
    // An info without a progress record reports 0 instead of failing, and the value is a fraction
    // from 0 to 1, not a number up to 100.
    EXPECT_FLOAT_EQ(info.ProgressPercentage(), 0.0f);
    // The record is copied, but its chapter list holds shared pointers, so the copy and the local
    // package still refer to the same chapter objects.
    info.Data = std::make_shared<MediaPackageProgress>(package);
    EXPECT_FLOAT_EQ(info.ProgressPercentage(), 0.25f);

    // The current chapter is taken by position; at the count there is none and no next one.
    package.CurrentChapterIndex = 2;
    // Position 2 is the third chapter, whose id is 3: positions start at 0 and ids at 1.
    EXPECT_EQ(package.GetCurrentChapter()->ChapterId, 3);
    // One call does two things: it moves the index from 2 to 3 and marks the chapter at the new
    // position Unlocked.
    EXPECT_TRUE(package.UnlockNextChapter());
    EXPECT_EQ(package.CurrentChapterIndex, 3);
    EXPECT_EQ(package.Chapters[3]->State, ChapterState::Unlocked);
    // The count is 2 because a Completed chapter counts as unlocked too: chapter 1 is Completed
    // and chapter 4 has just been opened.
    EXPECT_EQ(package.UnlockedChapters(), 2);
    package.CurrentChapterIndex = 4;
    EXPECT_EQ(package.GetCurrentChapter(), nullptr);
    // The refused call must leave the index at 4; moving it further would make later position
    // checks drift away from the list.
    EXPECT_FALSE(package.UnlockNextChapter());
    EXPECT_EQ(package.CurrentChapterIndex, 4);
}

// Starts each test from a reset manager and offers helpers that drive its asynchronous calls to
// completion. The usual order is Configure, then Boot, then the calls under test, since the
// lookups need both the configuration and the loaded progress.
class ChapterPackageManagerTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        manager_ = ChapterPackagesManager::Instance();
        // The manager is a shared instance, so progress left by an earlier test has to be cleared
        // before this one begins.
        manager_->ResetForTests();
    }
    void TearDown() override {
        // The reset comes before the base TearDown, while the runtime that holds the manager is
        // still up.
        manager_->ResetForTests();
        RuntimeTest::TearDown();
    }

    // The configuration as a cached copy, loaded as the boot loads it.
    void Configure(const std::string& text) {
        // The text is written under the loader's own storage key and then read back through the
        // loader, so the test takes the path of a cached configuration instead of filling the
        // structs by hand.
        auto& loader = AppConfig::Data().ChapterPackagesConfig;
        engine::Storage::Prefs().SetString(loader.StorageKey(), text);
        auto task = loader.InitializeAsync(std::nullopt);
        // The task advances only while the runtime is pumped. A failed ASSERT here leaves this
        // helper but not the calling test, which goes on without a configuration.
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    template <class T>
    T Await(engine::Task<T> task) {
        // EXPECT is used because ASSERT needs a function that returns void. After a timeout the
        // failure is recorded and Result is still called on the unfinished task.
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }, 20.0));
        return task.Result();
    }
    std::vector<std::pair<float, std::string>> Boot() {
        // Collects the progress reports in the order they arrive. The callback may refer to this
        // local list because Await returns only after the pumping has ended.
        std::vector<std::pair<float, std::string>> reports;
        EXPECT_TRUE(Await(manager_->LoadOnBootAsync(
            [&](float f, const std::string& text) { reports.emplace_back(f, text); })));
        return reports;
    }
    // Reads the raw saved text, which lets a test tell what reached storage from what the manager
    // merely holds in memory.
    static std::string Stored() {
        return engine::Storage::Prefs().GetString(ChapterPackagesManager::ProgressKey);
    }

    // Not owned. A test that shuts the runtime down and starts it again has to fetch the instance
    // anew before using this pointer.
    ChapterPackagesManager* manager_ = nullptr;
};

// Three packages. P1 announces four chapters but configures two, so 3 and 4 must be generated from
// tag table 0, where "-1" is the entry for chapters without a key of their own. P2 uses table 1,
// whose single entry has no readable count. P3 has neither a Count nor a table. The package-wide
// slide transition is "effects" with an empty value.
constexpr const char* kTwoPackages = R"({
  "TagValues": {"a": "1", "b": "2"},
  "Management": {"SlideTransition": {"Type": "effects", "Value": ""},
                 "ChapterTagResources": [{"-1": ["LP2@@@a"], "3": ["LP1@@@a", "LP4@@@b"]}, {"2": ["LPx@@@a"]}]},
  "Packages": [
    {"Id": "P1", "PkgType": "role", "Count": {"ChapterCount": 4}, "ChapterTagResourceIndex": 0,
     "Chapters": [{"Id": 1, "Count": 3, "ResourceFrom": "none",
                   "SlideTransitions": {"2": {"Type": "video", "Value": "/media/t.mp4"}, "3": null}},
                  {"Id": 2, "Count": 2, "ResourceFrom": "url",
                   "SlideTransitions": {"1": {"Type": "video", "Value": ""},
                                        "2": {"Type": "video", "Value": "/media/cached.mp4"}}}]},
    {"Id": "P2", "PkgType": "subject", "Count": {"ChapterCount": 2}, "ChapterTagResourceIndex": 1},
    {"Id": "P3", "PkgType": "subject"}
  ]})";

TEST_F(ChapterPackageManagerTest, ANewPlayerGetsANewProgressAndTheBootStepReportsTwice) {
    Configure(kTwoPackages);
    EXPECT_EQ(manager_->GetAllPackageInfos(), nullptr);  // before the boot step
    auto reports = Boot();
    // Comparing the whole list fixes the number of reports as well as their order, fractions and
    // texts.
    EXPECT_EQ(reports, (std::vector<std::pair<float, std::string>>{{0.2f, "Loading game data…"},
                                                                   {1.0f, "Almost ready…"}}));
    EXPECT_EQ(log_->Count("[PackageResource] => 新用户创建新进度数据"), 1);
    EXPECT_TRUE(fs::is_directory(manager_->BaseStoragePath()));
    EXPECT_EQ(manager_->BaseStoragePath(),
              (fs::path(engine::Application::persistentDataPath()) / "Storage/Packages").string());
    ASSERT_TRUE(manager_->Progress().PackageProgress);
    EXPECT_TRUE(manager_->Progress().PackageProgress->empty());
    // The second call answers true and must not create the progress again, which is why the log
    // count below stays at 1. It also shows that the callback may be null.
    EXPECT_TRUE(Await(manager_->LoadOnBootAsync(nullptr)));  // done once
    EXPECT_EQ(log_->Count("新用户创建新进度数据"), 1);
}

TEST_F(ChapterPackageManagerTest, AStoredProgressLoadsAndGarbageIsKeptAsideByteForByte) {
    Configure(kTwoPackages);
    const std::string valid =
        R"({"PackageProgress":{"P1":{"PackageId":"P1","State":1,"Chapters":[{"ChapterId":1}]}},"UnlockedPackageIds":["P1"]})";
    // The JSON breaks off in the middle and ends in a control byte and 0xFF, which is not valid
    // UTF-8. A copy that went through a text conversion would not match it, so the comparisons
    // below prove a raw copy.
    const std::string garbage = "{\"PackageProgress\":{\"P1\":\x01\xff";
    for (const std::string& text : {valid, garbage}) {
        SCOPED_TRACE(text);
        // The boot step does its work once, so each pass needs a reset manager to load again. The
        // log is cleared as well, so that the counts belong to this pass alone.
        manager_->ResetForTests();
        log_->Clear();
        engine::Storage::Prefs().SetString(ChapterPackagesManager::ProgressKey, text);
        Boot();
        if (text == valid) {
            EXPECT_TRUE(manager_->CheckPackageUnlock("P1"));
            EXPECT_EQ(manager_->Progress().Find("P1")->Chapters.size(), 1u);
            EXPECT_FALSE(log_->Contains("创建新进度"));
            continue;
        }
        // After unreadable text the player starts with a new, empty progress; the boot itself
        // still succeeds, as Boot checks.
        EXPECT_FALSE(manager_->CheckPackageUnlock("P1"));
        EXPECT_EQ(log_->Count("[PackageResource] => 加载进度失败: ", engine::LogLevel::Error), 1);
        EXPECT_EQ(log_->Count("新用户创建新进度数据"), 1);
        // The text waits under a key of its own, and the next save does not touch that copy.
        std::string aside;
        // The key's ending is not known in advance, so it is taken from the log line. The 17 is
        // the length of "kept it aside as ", and what follows up to the end of the line is the
        // key.
        for (const std::string& line : log_->Lines())
            if (auto at = line.find("kept it aside as "); at != std::string::npos)
                aside = line.substr(at + 17);
        ASSERT_TRUE(aside.starts_with("ChapterPackagesProgress.corrupt-")) << aside;
        EXPECT_EQ(engine::Storage::Prefs().GetString(aside), text);
        EXPECT_TRUE(Await(manager_->SaveProgress()));
        EXPECT_EQ(engine::Storage::Prefs().GetString(aside), text);
        // The save did write the new, empty progress under the usual key, so the unchanged copy
        // above is not just the result of a save that did nothing.
        EXPECT_EQ(json::parse(Stored())["UnlockedPackageIds"], json::array());
    }
}

TEST_F(ChapterPackageManagerTest, AFailedWriteKeepsTheStoredTextAndAnswersFalse) {
    Configure(kTwoPackages);
    Boot();
    // A first successful save provides a stored text that the failed write could damage.
    ASSERT_TRUE(Await(manager_->SaveProgress()));
    const std::string before = Stored();
    EXPECT_EQ(log_->Count("[PackageResource] => 持久化数据成功"), 1);
    // Memory now differs from storage, so a write that went through by mistake would show as a
    // changed text.
    manager_->Progress().UnlockedPackageIds.push_back("P1");
    // From here on writes to this key are refused, which stands for a storage failure without
    // touching the disk.
    SaveRecords::Protect(StorageType::PreferencesStore, ChapterPackagesManager::ProgressKey, "a test");
    // Without this the success line of the first save would make the check for its absence fail.
    log_->Clear();
    EXPECT_FALSE(Await(manager_->SaveProgress()));
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(log_->Count("[PackageResource] => 保存进度失败: ", engine::LogLevel::Error), 1);
    EXPECT_FALSE(log_->Contains("持久化数据成功"));
    EXPECT_TRUE(manager_->CheckPackageUnlock("P1"));  // memory keeps the change
}

TEST_F(ChapterPackageManagerTest, SummariesAreRebuiltOnceAfterEachSave) {
    Configure(kTwoPackages);
    Boot();
    const auto* first = manager_->GetAllPackageInfos();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 3u);
    EXPECT_FALSE((*first)[0].IsUnlocked);
    EXPECT_EQ((*first)[0].Detail->Id, "P1");
    // Between saves the flags stay as they were built.
    manager_->Progress().UnlockedPackageIds.push_back("P1");
    // The id was added straight to the progress and nothing was saved, so the summary still shows
    // the flag from when it was built.
    EXPECT_FALSE(manager_->GetPackageInfoById("P1")->IsUnlocked);
    // The false asks for a save at the end, and that save is what makes the next lookup rebuild
    // the summaries.
    Await(manager_->InitializePackageChapters("P1", false));
    std::optional<ChapterPackageInfo> rebuilt = manager_->GetPackageInfoById("P1");
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->IsUnlocked);
    EXPECT_EQ(rebuilt->Data, manager_->Progress().Find("P1"));  // the live record
    // The rebuild after the save has been used up by the lookup above, so this direct change stays
    // invisible until another save.
    manager_->Progress().UnlockedPackageIds.push_back("P2");
    EXPECT_FALSE(manager_->GetPackageInfoById("P2")->IsUnlocked);  // once per save
    EXPECT_FALSE(manager_->GetPackageInfoById("nope"));
}

TEST_F(ChapterPackageManagerTest, ChaptersAreMadeExtendedAndNoneForAnUnknownIdOrAPackageWithoutCount) {
    Configure(kTwoPackages);
    Boot();
    // With true the call changes only the progress in memory, and the check for an empty stored
    // text below relies on that.
    Await(manager_->InitializePackageChapters("P1", true));
    auto record = manager_->Progress().Find("P1");
    ASSERT_TRUE(record);
    // The call unlocks the package itself, yet its chapters start Locked; opening a chapter is a
    // separate step.
    EXPECT_EQ(record->State, PackageState::Unlocked);
    EXPECT_EQ(record->UnlockTime.Kind(), engine::DateTimeKind::Utc);
    ASSERT_EQ(record->Chapters.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Ids run from 1 to the configured ChapterCount of 4, including chapters 3 and 4, which
        // have no configuration entry of their own.
        EXPECT_EQ(record->Chapters[i]->ChapterId, i + 1);
        EXPECT_EQ(record->Chapters[i]->State, ChapterState::Locked);
    }
    EXPECT_EQ(Stored(), "");  // skipSave

    // A record of an earlier, shorter configuration keeps its chapters and gets the new ones.
    record->Chapters.resize(2);
    // Completed is a state that the call would not give to a new chapter, so finding it afterwards
    // proves the entry was kept and not made again.
    record->Chapters[0]->State = ChapterState::Completed;
    Await(manager_->InitializePackageChapters("P1", false));
    ASSERT_EQ(record->Chapters.size(), 4u);
    EXPECT_EQ(record->Chapters[0]->State, ChapterState::Completed);
    EXPECT_EQ(record->Chapters[3]->ChapterId, 4);
    EXPECT_EQ(json::parse(Stored())["PackageProgress"]["P1"]["Chapters"].size(), 4u);
    // The 2 is the number of chapters found before the record was extended, not the 4 it holds
    // afterwards.
    EXPECT_EQ(log_->Count("存在进度， 保留现有进度 2 章节"), 1);

    log_->Clear();
    // An unknown id is passed over silently: no record is made and nothing is logged.
    Await(manager_->InitializePackageChapters("unknown", false));
    EXPECT_FALSE(manager_->Progress().Find("unknown"));
    EXPECT_TRUE(log_->Lines().empty());

    // The same call runs twice, as on two boots. P3 gets a record without chapters, and the
    // missing Count is logged once, not on each call.
    for (int boot = 0; boot < 2; ++boot) Await(manager_->InitializePackageChapters("P3", true));
    ASSERT_TRUE(manager_->Progress().Find("P3"));
    EXPECT_TRUE(manager_->Progress().Find("P3")->Chapters.empty());
    EXPECT_EQ(log_->Count("图包配置缺少 Count", engine::LogLevel::Error), 1);
}

TEST_F(ChapterPackageManagerTest, GeneratedChaptersFollowTheTagTableAndRefuseWhatTheyCannotCount) {
    Configure(kTwoPackages);
    Boot();
    const MediaPackageConfig& p1 = manager_->Config()->Packages[0];
    // The count is the sum over the chapter's tags: chapter 3 has its own entry with 1 + 4 = 5,
    // while chapter 4 falls back to "-1" and gets 2. Chapter 9 lies past the ChapterCount of 4 and
    // is generated all the same, so this method does not check that limit.
    const struct {
        int chapterId;
        std::vector<std::string> tags;
        int count;
    } cases[] = {
        {3, {"LP1@@@a", "LP4@@@b"}, 5},
        {4, {"LP2@@@a"}, 2},
        {9, {"LP2@@@a"}, 2},
    };
    for (const auto& c : cases) {
        auto chapter = manager_->GenerateNormalChapter(p1, c.chapterId);
        ASSERT_TRUE(chapter) << c.chapterId;
        EXPECT_EQ(chapter->Id, c.chapterId);
        EXPECT_EQ(chapter->Count, c.count);
        EXPECT_EQ(chapter->ResourceFrom.text, "tag");
        EXPECT_EQ(chapter->ResourceConfig.Tag.Tags, c.tags);
    }
    // P2's table has no -1 and a count that is no number; P3 names no table.
    log_->Clear();
    // Generation fails for three different reasons: table 1 has no entry for chapter 1 and no
    // "-1", the entry for chapter 2 has an unreadable count, and P3 has no table. The caller gets
    // an empty result each time, and the reason goes to the log.
    EXPECT_FALSE(manager_->GetMediaChapterConfig("P2", 1));
    EXPECT_FALSE(manager_->GetMediaChapterConfig("P2", 2));
    EXPECT_FALSE(manager_->GetMediaChapterConfig("P3", 1));
    EXPECT_EQ(log_->Count("[PackageResource] => 无法生成章节", engine::LogLevel::Error), 3);
    EXPECT_FALSE(manager_->GetMediaChapterConfig("nope", 1));
    EXPECT_EQ(log_->Count("[PackageResource] => 图包资源配置不存在：nope", engine::LogLevel::Error), 1);

    // A configured chapter without a source keeps its count and takes the table's entries, in place.
    auto none = manager_->GetMediaChapterConfig("P1", 1);
    ASSERT_TRUE(none);
    // The result points into the loaded configuration and is no copy. Changing it changes the
    // configuration for later callers, and the chapter list must not reallocate while it is held.
    EXPECT_EQ(none.get(), &manager_->Config()->Packages[0].Chapters[0]);
    // The configured 3 wins over the 2 that the tag "LP2@@@a" would give.
    EXPECT_EQ(none->Count, 3);
    EXPECT_EQ(none->ResourceFrom.text, "tag");
    EXPECT_EQ(none->ResourceConfig.Tag.Tags, std::vector<std::string>{"LP2@@@a"});
    // A chapter that names a source of its own is handed back without the tag table being applied.
    EXPECT_EQ(manager_->GetMediaChapterConfig("P1", 2)->ResourceFrom.text, "url");
}

TEST_F(ChapterPackageManagerTest, AnItemIsFoundByItsPositionInsideTheList) {
    Configure(kTwoPackages);
    Boot();
    Await(manager_->InitializePackageChapters("P1", true));
    auto& items = manager_->Progress().Find("P1")->Chapters[1]->Items;
    // The Index values 5 and 6 are chosen to match no position in the list, so a lookup by Index
    // would find nothing at position 1.
    items = {Item(5, MediaItemState::Locked, DownloadState::Pending),
             Item(6, MediaItemState::Locked, DownloadState::Pending)};
    EXPECT_EQ(manager_->GetMediaItem("P1", 2, 1), items[1]);  // by position, not by Index
    // 2 is one past the end and -1 lies before the start; both must give null instead of reading
    // outside the list.
    for (int position : {2, -1}) EXPECT_EQ(manager_->GetMediaItem("P1", 2, position), nullptr) << position;
    EXPECT_EQ(manager_->GetMediaItem("P1", 9, 0), nullptr);
    // P2 is configured, but no progress was initialized for it, and items live in the progress.
    EXPECT_EQ(manager_->GetMediaItem("P2", 1, 0), nullptr);
}

TEST_F(ChapterPackageManagerTest, ADownloadedItemWhoseFileIsGoneReadsAsRemoteAndPathsSurviveAMovedFolder) {
    Configure(kTwoPackages);
    Boot();
    const fs::path root = manager_->BaseStoragePath();
    const fs::path file = root / "P1" / "1" / "0.png";
    // The file has to exist, because whether an item counts as downloaded depends on the disk and
    // not on its recorded state alone.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "png";
    testing_support::TempDir elsewhere{"outside"};
    const fs::path outside = elsewhere.WriteFile("o.png", "png");

    auto item = Item(0, MediaItemState::Unlocked, DownloadState::Downloaded, file.string());
    MediaResourceData& data = *item->MediaResource->MediaData;
    // Two views of one path: the recorded form is relative to the storage root and is what gets
    // saved, while LocalMediaPath joins it with the current root.
    EXPECT_EQ(data.RecordedLocalMediaPath(), "P1/1/0.png");  // stored relative
    EXPECT_EQ(data.LocalMediaPath(), file.string());
    EXPECT_TRUE(item->IsDownloaded());
    EXPECT_EQ(data.GetDisplayUrl(), file.string());

    const struct {
        std::string set;
        std::string recorded;
        std::string read;
    } rules[] = {
        {"", "", ""},
        {"rel/a.png", "rel/a.png", (root / "rel/a.png").string()},
        {outside.string(), outside.string(), outside.string()},  // outside the root: kept whole
    };
    for (const auto& r : rules) {
        MediaResourceData d;
        d.SetLocalMediaPath(r.set);
        EXPECT_EQ(d.RecordedLocalMediaPath(), r.recorded) << r.set;
        EXPECT_EQ(d.LocalMediaPath(), r.read) << r.set;
    }
    // An absolute path stored by an earlier build still reads.
    auto old = Utils::ParseAs1<MediaResourceData>(json{{"LocalMediaPath", file.string()}}.dump());
    // Reading applies the same rule as setting: an absolute path below the root is turned into its
    // relative form.
    EXPECT_EQ(old->RecordedLocalMediaPath(), "P1/1/0.png");
    EXPECT_TRUE(old->HasLocalFile());

    // Taken before the file is removed and used again at the end, where it plays the progress
    // saved before the move.
    const std::string stored = Utils::ToJson(*item);
    fs::remove(file);
    // The item still carries the state Downloaded; without its file it answers false, and the
    // display address falls back to the remote one, so the media can still be shown.
    EXPECT_FALSE(item->IsDownloaded());
    EXPECT_EQ(data.GetDisplayUrl(), "/media/x.png");

    // The data folder moves: the stored relative path finds the file under the new root.
    testing_support::TempDir moved{"moved"};
    // The data folder is chosen when the runtime starts, so moving it takes a full restart. The
    // manager is fetched, reset, configured and booted again before its root is used.
    engine::Runtime::Shutdown();
    engine::RuntimeOptions options;
    options.dataDir = moved.str();
    options.headless = true;
    engine::Runtime::Initialize(options);
    manager_ = ChapterPackagesManager::Instance();
    manager_->ResetForTests();
    Configure(kTwoPackages);
    Boot();
    const fs::path movedFile = fs::path(manager_->BaseStoragePath()) / "P1" / "1" / "0.png";
    fs::create_directories(movedFile.parent_path());
    std::ofstream(movedFile) << "png";
    auto reread = Utils::ParseAs1<ChapterMediaItem>(stored);
    // Only the relative path in the stored text can lead here, since the file under the previous
    // root has been deleted.
    EXPECT_TRUE(reread->IsDownloaded());
    EXPECT_EQ(reread->MediaResource->MediaData->LocalMediaPath(), movedFile.string());
}

// ---- slide transitions ---------------------------------------------------------------------------

class SlideTransitionTest : public ChapterPackageManagerTest {
  protected:
    // Adds a local HTTP server that hands out a real clip and counts the requests, and points the
    // game's server address at it.
    void SetUp() override {
        ChapterPackageManagerTest::SetUp();
        // A real video: the cache keeps only what checks out whole.
        const std::string path = (clipDir_.path() / "t.mp4").string();
        testing_support::WriteTestClip(path, {});
        const std::vector<std::uint8_t> bytes = testing_support::ReadAll(path);
        clip_.assign(bytes.begin(), bytes.end());
        // The route answers any name below /media/ with the same clip. It is registered before the
        // server starts and uses members of this fixture, so the server must be stopped before
        // they go away.
        peer_.server().Get("/media/(.+)", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content(clip_, "video/mp4");
        });
        peer_.Start();
        // The address is a static setting shared with other tests; it is saved here and put back
        // in TearDown.
        savedBase_ = NetworkService::Config::ServerBaseUrl;
        NetworkService::Config::ServerBaseUrl = peer_.Url("");
    }
    void TearDown() override {
        NetworkService::ResetTransport();
        peer_.Stop();
        NetworkService::Config::ServerBaseUrl = savedBase_;
        ChapterPackageManagerTest::TearDown();
    }
    // Folds a transition into "type:value" for comparison in a table. An absent value and an empty
    // one both print as nothing after the colon, and "none" means that no transition was returned.
    std::string TypeAt(const std::string& package, int chapter, int section) {
        auto t = manager_->GetChapterSlideTransition(package, chapter, section);
        if (!t) return "none";
        return t->Type->text + ":" + t->Value.value_or("");
    }

    engine::test::LoopbackPeer peer_;
    // Atomic because the server's handler runs on another thread than the test that resets and
    // reads the count.
    std::atomic<int> hits_{0};
    std::string savedBase_;
    testing_support::TempDir clipDir_{"slide-clip"};
    std::string clip_;
};

TEST_F(SlideTransitionTest, ASectionGivesItsOwnTransitionElseTheDefault) {
    Configure(kTwoPackages);
    Boot();
    // The section is the number used as key in the configuration. P2 has no chapter entries and
    // still gets the default; only an unknown package gives none.
    const struct {
        const char* package;
        int chapter, section;
        const char* expected;
    } cases[] = {
        {"P1", 1, 2, "video:/media/t.mp4"}, {"P1", 1, 1, "effects:"},
        {"P1", 1, 3, "effects:"},  // a null entry
        {"P1", 3, 2, "effects:"},  // a generated chapter
        {"P2", 1, 1, "effects:"},           {"nope", 1, 1, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeAt(c.package, c.chapter, c.section), c.expected) << c.package << c.chapter << c.section;
    EXPECT_EQ(log_->Count("[PackageResource] => 图包不存在: nope", engine::LogLevel::Error), 1);
}

TEST_F(SlideTransitionTest, ThePreloadFetchesOnlyAVideoNotYetCachedOnce) {
    Configure(kTwoPackages);
    Boot();
    FileCacheManager* cache = FileCacheManager::Instance();
    const std::string cachedId = FileCacheManager::GetUrlCacheId("/media/cached.mp4");
    // Stored under the id of the URL before any preload, so that a needless download would show up
    // as a hit on the server.
    ASSERT_TRUE(cache->SaveToCache(cachedId, {1, 2, 3}));
    // The media index starts at 0 and the section keys at 1, so index 1 asks for section 2. The
    // order matters: the last case expects no fetch only because the one before it has filled the
    // cache.
    const struct {
        int chapter, mediaIndex;
        int fetches;
    } cases[] = {
        {1, 0, 0},  // Effects (the default)
        {2, 0, 0},  // a Video without a URL
        {2, 1, 0},  // a video already cached
        {1, 5, 0},  // past the configured sections: the default
        {1, 1, 1},  // section 2: the video
        {1, 1, 0},  // now cached
    };
    for (const auto& c : cases) {
        // Reset for each case, so that the number compared below belongs to this call alone.
        hits_ = 0;
        Await(manager_->PreloadSectionSlideTransitionDataAsync("P1", c.chapter, c.mediaIndex));
        EXPECT_EQ(hits_.load(), c.fetches) << c.chapter << "/" << c.mediaIndex;
    }
    // The cache id is made from the relative URL of the configuration, not from the server's full
    // address.
    EXPECT_TRUE(cache->HasCache(FileCacheManager::GetUrlCacheId("/media/t.mp4")));
    log_->Clear();
    // An unknown package ends the preload normally, with an error in the log and no exception for
    // the caller.
    Await(manager_->PreloadSectionSlideTransitionDataAsync("nope", 1, 0));
    EXPECT_EQ(log_->Count("[PackageResource] => 图包不存在: nope", engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace game
