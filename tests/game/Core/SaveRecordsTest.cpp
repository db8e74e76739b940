// The one read / keep-aside / write path of the save records, against broken files on disk.
#include "game/Core/SaveRecords.h"

#include "engine/json/JsonRecord.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using game::SaveRecords;

// A small record for the store. Its members are written in the order given to the macro below, so
// Entry{7, 1} becomes {"Id":7,"Count":1}, a text the tests compare byte for byte.
struct Entry {
    int Id = 0;
    int Count = 0;
};
ENGINE_JSON_RECORD(Entry, Id, Count)
using List = std::vector<Entry>;

class SaveRecordsTest : public testing_support::RuntimeTest {
  protected:
    engine::SaveGameStore& Store() { return engine::Storage::SaveGames(); }
    std::filesystem::path Folder() { return Store().folder(); }
    // The names that start with key + ".corrupt-".
    std::vector<std::string> Asides(const std::string& key) {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            std::string name = entry.path().filename().string();
            // The dot in the prefix keeps the record itself out, and keeps a key that merely
            // begins with this one from matching.
            if (name.starts_with(key + ".corrupt-")) found.push_back(name);
        }
        return found;
    }
    // Reads below the data folder directly and not through the store, so the checks see what is
    // really on disk. The name may also be a path into a folder that was kept aside.
    std::string Bytes(const std::string& name) { return dataDir_.ReadFile("persistent/" + name); }
    // A new run on the same folder.
    void Restart() { engine::Storage::Close(); }
};

TEST_F(SaveRecordsTest, AnUnusableRecordIsKeptAsideByteForByteBeforeTheDefaultTakesItsKey) {
    struct Case {
        const char* name;
        std::string bytes;
        bool folder;
    };
    // The first text needs its explicit length: it starts with a zero byte, which would end a
    // plain C string at once. The 14 takes in thirteen characters and the literal's closing zero.
    const Case cases[] = {
        {"not JSON", std::string("\x00\x1b[2J garbage", 14), false},
        {"torn", R"([{"Id":1,"Cou)", false},
        {"wrong type", R"({"Id":1})", false},
        {"wrong member type", R"([{"Id":"many"}])", false},
        {"empty", "", false},
        {"a folder", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The position in the array gives every case its own key, LocalUserElementData0 to
        // LocalUserElementData5, so the record put aside by one case is not counted in the next.
        const std::string key = std::string("LocalUserElementData") + std::to_string(&c - cases);
        // A folder stands where the record's file belongs. It has to be moved aside whole, with
        // the file inside it.
        if (c.folder)
            dataDir_.WriteFile("persistent/" + key + "/inside", "folder content");
        else
            dataDir_.WriteFile("persistent/" + key, c.bytes);
        log_->Clear();

        List loaded = SaveRecords::LoadOrCreate<List>(key, [] { return List{{7, 1}}; });
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0].Id, 7);
        auto asides = Asides(key);
        ASSERT_EQ(asides.size(), 1u);
        if (c.folder)
            EXPECT_EQ(Bytes(asides[0] + "/inside"), "folder content");
        else
            EXPECT_EQ(Bytes(asides[0]), c.bytes);
        EXPECT_EQ(log_->Count("[SaveRecords] " + key + " is unusable", engine::LogLevel::Error), 1);
        EXPECT_EQ(Bytes(key), R"([{"Id":7,"Count":1}])") << "the default is saved once the record is aside";

        // After the restart the saved default loads like any other record: no second copy is put
        // aside and nothing is logged, so the repair happens once.
        Restart();
        log_->Clear();
        EXPECT_EQ(SaveRecords::Load<List>(key)->size(), 1u);
        EXPECT_EQ(Asides(key).size(), 1u);
        EXPECT_TRUE(log_->Lines().empty());
    }
}

TEST_F(SaveRecordsTest, NothingStoredOrNullIsNoProblem) {
    EXPECT_EQ(SaveRecords::Load<List>("Missing"), std::nullopt);
    // The stored text null is valid JSON and counts as no record, unlike the empty text above,
    // which counts as unusable.
    Store().WriteText("Null", "null");
    EXPECT_EQ(SaveRecords::Load<List>("Null"), std::nullopt);
    EXPECT_TRUE(Asides("Null").empty());
    EXPECT_EQ(log_->Count("", engine::LogLevel::Error), 0);
}

TEST_F(SaveRecordsTest, WhenKeepingAsideFailsTheKeyIsNotWrittenThisRun) {
    const std::string broken = "{broken";
    Store().WriteText("LocalUserSignInDatas", broken);
    // EXDEV is what a rename across file systems reports. If the default were written now, it
    // would replace the only copy of the broken bytes, so the key has to stay unwritten.
    Store().InjectFaults({.keepAside = EXDEV});
    List loaded = SaveRecords::LoadOrCreate<List>("LocalUserSignInDatas", [] { return List{{1, 1}}; });
    EXPECT_EQ(loaded.size(), 1u) << "the game goes on with the default in memory";
    EXPECT_EQ(log_->Count("LocalUserSignInDatas: it is unusable", engine::LogLevel::Error), 1);
    EXPECT_EQ(log_->Count("it is not written in this run", engine::LogLevel::Error), 1);
    // The refusal holds for later saves too, not just for the default, and each refused save
    // answers false and logs its reason.
    EXPECT_FALSE(SaveRecords::Save("LocalUserSignInDatas", List{{2, 2}}));
    EXPECT_EQ(
        log_->Count("[SaveRecords] LocalUserSignInDatas was not saved (the key is protected for this run)",
                    engine::LogLevel::Error),
        1);
    EXPECT_EQ(Bytes("LocalUserSignInDatas"), broken);
    EXPECT_TRUE(Asides("LocalUserSignInDatas").empty());

    Restart();  // the next run tries again, and the broken record is still there to keep
    (void)SaveRecords::LoadOrCreate<List>("LocalUserSignInDatas", [] { return List{}; });
    ASSERT_EQ(Asides("LocalUserSignInDatas").size(), 1u);
    EXPECT_EQ(Bytes(Asides("LocalUserSignInDatas")[0]), broken);
    // The new store has neither the injected fault nor the protection, so the record moves aside
    // and the empty default is written as [].
    EXPECT_EQ(Bytes("LocalUserSignInDatas"), "[]");
}

TEST_F(SaveRecordsTest, AFailedReadLeavesTheRecordUntouchedForTheNextRun) {
    Store().WriteText("LocalUserLevelDatas", R"([{"Id":3,"Count":9}])");
    // A read error says nothing about the bytes, which may be good. So the record is not put aside
    // as unusable; the key is only protected until the restart.
    Store().InjectFaults({.read = EIO});
    List loaded = SaveRecords::LoadOrCreate<List>("LocalUserLevelDatas", [] { return List{}; });
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(SaveRecords::IsProtected(game::StorageType::SaveStore, "LocalUserLevelDatas"));
    EXPECT_EQ(log_->Count("reading it failed", engine::LogLevel::Error), 1);
    EXPECT_FALSE(SaveRecords::Save("LocalUserLevelDatas", List{}));
    EXPECT_TRUE(Asides("LocalUserLevelDatas").empty());

    Restart();
    EXPECT_EQ(SaveRecords::Load<List>("LocalUserLevelDatas")->at(0).Count, 9);
}

TEST_F(SaveRecordsTest, AFailedWriteIsReportedAndTheNextSaveWritesTheRecord) {
    game::CachedSaveRecord<List> cached;
    // A missing record becomes an empty list here, so the cache has something to hold and change.
    auto load = [] { return SaveRecords::Load<List>("LocalUserActionsDatas").value_or(List{}); };
    cached.Get(load).push_back({1, 1});
    // A full disk, unlike a failed read or a failed keep-aside, does not protect the key: the save
    // after the fault is cleared goes through.
    Store().InjectFaults({.write = ENOSPC});
    EXPECT_FALSE(SaveRecords::Save("LocalUserActionsDatas", cached.Get(load)));
    EXPECT_EQ(log_->Count("[SaveRecords] LocalUserActionsDatas was not saved", engine::LogLevel::Error), 1);
    EXPECT_FALSE(Store().Exists("LocalUserActionsDatas"));
    EXPECT_EQ(cached.Get(load).size(), 1u) << "the change stays in memory";

    Store().InjectFaults({});
    // The entry that failed to be saved is still in the cache, so this makes two and the next save
    // writes both.
    cached.Get(load).push_back({2, 2});
    EXPECT_TRUE(SaveRecords::Save("LocalUserActionsDatas", cached.Get(load)));
    Restart();
    EXPECT_EQ(cached.Get(load).size(), 2u) << "a new store reads what was written";
}

}  // namespace
