/*
 * Checks how DataStorage loads, migrates, saves and resets versioned JSON records. The
 * parameterised suite runs its tests against both the save store and the preferences store: it
 * plants raw text, calls Load or Save, then compares the stored text and the log. The edge suite
 * uses the save store alone, because it works with real files, folders and injected faults. The
 * rule behind many of the tests is that unreadable text is not overwritten by defaults until it
 * has been kept under another key.
 */
#include "game/Config/AppConfig.h"
#include "game/Core/DataStorage.h"

#include "engine/core/Application.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::DataStorage;
using game::StorageType;

// A record at version 1 with no migration of its own. InitDefault sets other values than the
// member initialisers ("fresh" and 1 against "" and 0), so a reset record can be told from one
// that was merely constructed.
struct Profile : game::DataStorageModelBase<Profile> {
    std::string Name;
    int Level = 0;
    int validations = 0;  // not stored

    void InitDefault() override {
        Name = "fresh";
        Level = 1;
    }
    // Counts calls instead of setting a flag, so a test can tell one validation per load from two.
    void Validate() override { ++validations; }
};
// The base members come first and then these in this order. Tests compare whole stored strings, so
// reordering the list breaks them.
ENGINE_JSON_RECORD_DERIVED(Profile, game::DataStorageModelBase<Profile>, Name, Level)

struct ProfileV1 {
    // Holds just the old name; reading it from a full old record works because the other members
    // in the text are passed over.
    std::string Nick;
};
ENGINE_JSON_RECORD(ProfileV1, Nick)

// Version 2 renamed "Nick" to "Name"; a migration that answers another type for version 9.
struct ProfileV2 : game::DataStorageModelBase<ProfileV2> {
    std::string Name;
    int CurrentVersion() const override { return 2; }
    // Receives the version found in the text and the whole old text. For {"Version":1,"Nick":"Bo"}
    // it gets 1 and answers a copy of this record with Name set to "Bo".
    std::shared_ptr<game::IDataStorageModel> Migrate(int fromVersion,
                                                     const std::string& oldDataJson) override {
        // A Profile is a valid model but not a ProfileV2, so the load cannot use it and has to
        // treat the migration as failed.
        if (fromVersion == 9) return std::make_shared<Profile>();
        auto migrated = std::make_shared<ProfileV2>(*this);
        migrated->Name = game::Utils::ParseAs1<ProfileV1>(oldDataJson)->Nick;
        return migrated;
    }
};
ENGINE_JSON_RECORD_DERIVED(ProfileV2, game::DataStorageModelBase<ProfileV2>, Name)

// A record whose writing can be made to fail.
struct Fragile : game::DataStorageModelBase<Fragile> {
    std::string Name;
    bool broken = false;
    // Written out as a member of the record, so throwing here makes the serialisation fail part of
    // the way through.
    bool Check() const {
        if (broken) throw std::runtime_error("cannot write");
        return true;
    }
    void InitDefault() override { throw std::logic_error("half done"); }
};
inline engine::json::RecordInfo<Fragile> JsonMembers(engine::json::Tag<Fragile>) {
    using namespace engine::json;
    // Check is a method, so its result can be written, as "Check":true, but there is no field to
    // read it back into. The broken flag is not listed and never reaches the stored text.
    return Members<Fragile>("Fragile", Inherit<game::DataStorageModelBase<Fragile>>(),
                            Field("Name", &Fragile::Name), ReadOnly("Check", &Fragile::Check));
}

class DataStorageTest : public testing_support::RuntimeTest,
                        public ::testing::WithParamInterface<StorageType> {
  protected:
    // The reset switch is static and would stay off for later tests. Restoring it here also covers
    // a test that ends early on a failed assertion.
    void TearDown() override {
        game::AppConfig::SetUserDataForceResetEnabled(true);
        RuntimeTest::TearDown();
    }

    StorageType Store() const { return GetParam(); }
    // Goes round DataStorage, so a test can plant text that Save would not produce, such as old
    // versions or broken JSON.
    void WriteRaw(const std::string& key, const std::string& text) {
        if (Store() == StorageType::SaveStore)
            engine::Storage::SaveGames().WriteText(key, text);
        else
            engine::Storage::Prefs().SetString(key, text);
    }
    std::string ReadRaw(const std::string& key) {
        if (Store() == StorageType::SaveStore)
            return engine::Storage::SaveGames().ReadText(key).value_or("<none>");
        auto& prefs = engine::Storage::Prefs();
        return prefs.HasKey(key) ? prefs.GetString(key) : "<none>";
    }
    // The key the unreadable text went to, as its error line names it.
    std::string AsideKey() const {
        // Takes the rest of the first log line that contains the marker, or an empty string when
        // nothing was kept aside. The log must therefore not be cleared between the load and this
        // call.
        const std::string marker = "无法读取的原始数据已另存为 ";
        for (const auto& line : log_->Lines()) {
            if (auto at = line.find(marker); at != std::string::npos) return line.substr(at + marker.size());
        }
        return {};
    }
};

TEST_P(DataStorageTest, SaveWritesTheCurrentVersionAndLoadReadsItBack) {
    auto profile = std::make_shared<Profile>();
    profile->Name = "Ann";
    profile->Level = 12;
    // A wrong version on purpose: Save must replace the 7 with the record's current version, 1.
    profile->SetVersion(7);
    DataStorage<Profile>::Save(Store(), "UserData", profile);
    EXPECT_EQ(ReadRaw("UserData"), R"({"Version":1,"CurrentVersion":1,"Name":"Ann","Level":12})");
    EXPECT_TRUE(DataStorage<Profile>::Exists(Store(), "UserData"));

    log_->Clear();
    auto loaded = DataStorage<Profile>::Load(Store(), "UserData");
    EXPECT_EQ(loaded->Name, "Ann");
    EXPECT_EQ(loaded->Level, 12);
    // The count is 1 on the loaded object because validations is not stored and starts at 0 there.
    EXPECT_EQ(loaded->validations, 1);
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_P(DataStorageTest, TextWithoutVersionMigratesFromZeroAndIsSavedBack) {
    // Two things differ from a current record: there is no version, which counts as 0, and "name"
    // is in lower case, which still has to match Name.
    WriteRaw("UserData", R"({"name":"Old","Level":4})");
    auto loaded = DataStorage<Profile>::Load(Store(), "UserData");
    EXPECT_EQ(loaded->Name, "Old");
    EXPECT_EQ(loaded->Level, 4);
    EXPECT_EQ(loaded->Version(), 1);
    EXPECT_EQ(loaded->validations, 1);
    EXPECT_EQ(log_->Count("[DataStorage<Profile>] UserData 版本升级: 0 -> 1", engine::LogLevel::Info), 1);
    EXPECT_EQ(ReadRaw("UserData"), R"({"Version":1,"CurrentVersion":1,"Name":"Old","Level":4})");

    log_->Clear();
    // The silent second load shows that the upgraded text was saved; otherwise the upgrade line
    // would appear again.
    EXPECT_EQ(DataStorage<Profile>::Load(Store(), "UserData")->Name, "Old");
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_P(DataStorageTest, OlderVersionGoesThroughTheRecordsMigration) {
    WriteRaw("UserData", R"({"Version":1,"Nick":"Bo"})");
    auto loaded = DataStorage<ProfileV2>::Load(Store(), "UserData");
    EXPECT_EQ(loaded->Name, "Bo");
    EXPECT_EQ(loaded->Version(), 2);
    EXPECT_EQ(log_->Count("[DataStorage<ProfileV2>] UserData 版本升级: 1 -> 2"), 1);
    // The text is rewritten in the new shape, with Name in place of Nick, so the migration does
    // not have to run again.
    EXPECT_EQ(ReadRaw("UserData"), R"({"Version":2,"CurrentVersion":2,"Name":"Bo"})");
}

TEST_P(DataStorageTest, NullTextTakesTheResetPathSilently) {
    // This is valid JSON that yields no record. There is nothing to rescue, so the defaults are
    // saved without an error line and without a copy kept aside.
    WriteRaw("UserData", "null");
    auto loaded = DataStorage<Profile>::Load(Store(), "UserData");
    EXPECT_EQ(loaded->Name, "fresh");
    EXPECT_EQ(log_->Count("[DataStorage<Profile>] UserData 远程重置开关已开启，创建新数据并保存",
                          engine::LogLevel::Warning),
              1);
    EXPECT_EQ(log_->Count("", engine::LogLevel::Error), 0);
    EXPECT_EQ(AsideKey(), "");

    log_->Clear();
    auto again = DataStorage<Profile>::Load(Store(), "UserData");
    EXPECT_EQ(again->Name, "fresh");
    EXPECT_EQ(again->Version(), 1);
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_P(DataStorageTest, UnreadableTextIsKeptAsideBeforeTheReset) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first three texts fail in the plain parse. The fourth has no version, so it goes through
    // the upgrade from 0 and fails there, under a different message.
    const Case cases[] = {
        {"this is not JSON", "[DataStorage<Profile>] UserData JSON反序列化失败: "},
        {R"({"Version":1,"Name":"Ann","Lev)", "[DataStorage<Profile>] UserData JSON反序列化失败: "},
        {R"({"Version":1,"Level":"many"})", "[DataStorage<Profile>] UserData JSON反序列化失败: "},
        {R"({"Name":"Ann","Level":[1]})", "[DataStorage<Profile>] UserData 版本升级兼容性反序列化失败: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // AsideKey takes the first matching line, so a line left from the previous case would give
        // that case's key.
        log_->Clear();
        WriteRaw("UserData", c.text);
        auto loaded = DataStorage<Profile>::Load(Store(), "UserData");
        EXPECT_EQ(loaded->Name, "fresh");
        EXPECT_EQ(log_->Count(c.error, engine::LogLevel::Error), 1);
        EXPECT_EQ(log_->Count("远程重置开关已开启，创建新数据并保存", engine::LogLevel::Warning), 1);
        std::string aside = AsideKey();
        ASSERT_TRUE(aside.starts_with("UserData.corrupt-")) << ::testing::PrintToString(log_->Lines());
        EXPECT_EQ(ReadRaw(aside), c.text);
        // The kept copy and the new defaults exist side by side: the old bytes under the aside
        // key, the fresh record under the original one.
        EXPECT_EQ(ReadRaw("UserData"), R"({"Version":1,"CurrentVersion":1,"Name":"fresh","Level":1})");
    }
}

TEST_P(DataStorageTest, FailedMigrationKeepsTheTextAsideAndResets) {
    // The text parses and its version is above the current 2, yet it is still handed to Migrate,
    // whose answer for 9 has the wrong type.
    WriteRaw("UserData", R"({"Version":9,"Name":"Zed"})");
    auto loaded = DataStorage<ProfileV2>::Load(Store(), "UserData");
    // ProfileV2 sets no defaults of its own, so an empty name means that "Zed" was not carried
    // into the new record.
    EXPECT_EQ(loaded->Name, "");
    EXPECT_EQ(loaded->Version(), 2);
    EXPECT_EQ(
        log_->Count("[DataStorage<ProfileV2>] UserData 迁移失败，将使用默认实例", engine::LogLevel::Error),
        1);
    EXPECT_EQ(ReadRaw(AsideKey()), R"({"Version":9,"Name":"Zed"})");
}

TEST_P(DataStorageTest, ResetSwitchOffThrowsEveryTimeAndWritesNothing) {
    game::AppConfig::SetUserDataForceResetEnabled(false);
    WriteRaw("UserData", "garbage");
    // The second attempt shows that the first stored nothing: a saved default would let it load.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            (void)DataStorage<Profile>::Load(Store(), "UserData");
            // Reached only when Load returns normally. The try block is used instead of
            // EXPECT_THROW so that the message can be compared too.
            ADD_FAILURE() << "no exception";
        } catch (const game::DataStorageLoadException& e) {
            EXPECT_STREQ(e.what(), "无法加载 Profile UserData 数据，且重置开关未开启");
        }
    }
    EXPECT_EQ(ReadRaw("UserData"), "garbage");
    EXPECT_EQ(AsideKey(), "");
    EXPECT_FALSE(log_->Contains("远程重置开关已开启"));
    // With the switch off, a key that was never stored is refused as well, and no default is
    // created for it.
    EXPECT_THROW((void)DataStorage<Profile>::Load(Store(), "Missing"), game::DataStorageLoadException);
    EXPECT_EQ(ReadRaw("Missing"), "<none>");
}

TEST_P(DataStorageTest, FailedSerialisationKeepsThePreviousRecord) {
    auto record = std::make_shared<Fragile>();
    record->Name = "kept";
    DataStorage<Fragile>::Save(Store(), "Fragile", record);
    const std::string good = ReadRaw("Fragile");
    // Later comparisons use this text as the good state, so the test stops here if the first save
    // went wrong.
    ASSERT_EQ(good, R"({"Version":1,"CurrentVersion":1,"Name":"kept","Check":true})");

    record->Name = "lost";
    record->broken = true;
    DataStorage<Fragile>::Save(Store(), "Fragile", record);
    // The failed conversion must be noticed before the store is touched, or the earlier record
    // would be lost.
    EXPECT_EQ(ReadRaw("Fragile"), good);
    EXPECT_EQ(log_->Count("[Utils] ToJson error: std::runtime_error: cannot write", engine::LogLevel::Error),
              1);
    // Counted before the null save below, because that line contains this text as well and would
    // raise the count to 2.
    EXPECT_EQ(log_->Count("[DataStorage<Fragile>] Fragile 保存失败", engine::LogLevel::Error), 1);

    DataStorage<Fragile>::Save(Store(), "Fragile", nullptr);
    EXPECT_EQ(log_->Count("[DataStorage<Fragile>] Fragile 保存失败: 数据为null", engine::LogLevel::Error), 1);
    EXPECT_EQ(ReadRaw("Fragile"), good);
}

// Runs the suite once for each store. The last argument gives each run a readable suffix, which
// GoogleTest requires to be unique and made of plain letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, DataStorageTest,
                         ::testing::Values(StorageType::SaveStore, StorageType::PreferencesStore),
                         [](const auto& info) {
                             return info.param == StorageType::SaveStore ? "SaveStore" : "PreferencesStore";
                         });

class DataStorageEdgeTest : public testing_support::RuntimeTest {
  protected:
    engine::SaveGameStore& Store() { return engine::Storage::SaveGames(); }
    // Reads the folder and not the log, so it can also prove that no copy was made. The order of
    // the names is unspecified.
    std::vector<std::string> Asides() {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(Store().folder()))
            if (entry.path().filename().string().starts_with("UserData.corrupt-"))
                found.push_back(entry.path().filename().string());
        return found;
    }
};

TEST_F(DataStorageEdgeTest, AnEmptyRecordOrAFolderInItsPlaceIsKeptAsideWithAnErrorLine) {
    // An empty record exists but cannot be parsed, so it counts as damaged and not as missing.
    Store().WriteText("UserData", "");
    EXPECT_TRUE(DataStorage<Profile>::Exists(StorageType::SaveStore, "UserData"));
    EXPECT_EQ(DataStorage<Profile>::Load(StorageType::SaveStore, "UserData")->Name, "fresh");
    EXPECT_EQ(
        log_->Count("[DataStorage<Profile>] UserData 存储的数据为空，按损坏处理", engine::LogLevel::Error),
        1);
    ASSERT_EQ(Asides().size(), 1u);
    EXPECT_EQ(Store().ReadText(Asides()[0]), "");

    // The reset has just written a fresh record under this name, and the folder can only be
    // created once that file is gone.
    Store().Delete("UserData");
    std::filesystem::create_directory(Store().folder() / "UserData");
    EXPECT_TRUE(DataStorage<Profile>::Exists(StorageType::SaveStore, "UserData")) << "something is there";
    EXPECT_EQ(DataStorage<Profile>::Load(StorageType::SaveStore, "UserData")->Name, "fresh");
    EXPECT_EQ(log_->Count("[DataStorage<Profile>] UserData 存储的数据不可用: a folder stands in its place",
                          engine::LogLevel::Error),
              1);
    // One copy comes from the empty record above and one is the folder, moved aside under its own
    // name.
    EXPECT_EQ(Asides().size(), 2u);
    EXPECT_EQ(Store().ReadText("UserData"), R"({"Version":1,"CurrentVersion":1,"Name":"fresh","Level":1})");
}

TEST_F(DataStorageEdgeTest, ARecordThatCannotBeKeptAsideOrReadIsNeverOverwrittenThisRun) {
    struct Case {
        const char* name;
        engine::SaveGameStore::Faults faults;
        const char* error;
    };
    // In the first case the broken text can be read but not moved aside; in the second its content
    // is unknown. Either way, saving the defaults would destroy the only copy. Fault members that
    // are not named stay zero.
    const Case cases[] = {
        {"keep-aside fails", {.keepAside = EXDEV}, "UserData: it is unusable"},
        {"read fails", {.read = EIO}, "[DataStorage<Profile>] UserData 读取原始数据异常: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A blocked key stays blocked for the whole run, so without this the second case would
        // start with UserData already blocked by the first.
        engine::Storage::Close();  // a run of its own
        // The JSON is cut off after "Level", so even a successful read ends in a parse failure.
        Store().WriteText("UserData", "{\"Name\":\"Ann\",\"Level\":");
        Store().InjectFaults(c.faults);
        log_->Clear();
        auto loaded = DataStorage<Profile>::Load(StorageType::SaveStore, "UserData");
        EXPECT_EQ(loaded->Name, "fresh") << "the game goes on with the default in memory";
        EXPECT_EQ(log_->Count(c.error, engine::LogLevel::Error), 1);
        EXPECT_EQ(log_->Count("[DataStorage<Profile>] UserData 本次运行不写入该键", engine::LogLevel::Error),
                  1);
        EXPECT_FALSE(DataStorage<Profile>::Save(StorageType::SaveStore, "UserData", loaded));
        // The read fault has to be lifted before the stored bytes can be compared.
        Store().InjectFaults({});
        EXPECT_EQ(Store().ReadText("UserData"), "{\"Name\":\"Ann\",\"Level\":");
        EXPECT_TRUE(Asides().empty());
    }
}

TEST_F(DataStorageEdgeTest, DefaultInstanceSurvivesAFailingInitDefault) {
    // Fragile's InitDefault throws, yet an instance with its version set must still come back,
    // with the exception only logged.
    auto record = DataStorage<Fragile>::CreateDefaultInstance();
    EXPECT_EQ(record->Version(), 1);
    EXPECT_EQ(log_->Count(
                  "[DataStorage<Fragile>] 创建默认实例时 InitDefault() 抛出异常: std::logic_error: half done",
                  engine::LogLevel::Error),
              1);
    EXPECT_EQ(DataStorage<ProfileV2>::GetCurrentVersion(), 2);
    EXPECT_EQ(DataStorage<ProfileV2>::CreateDefaultInstance()->Version(), 2);
}

TEST_F(DataStorageEdgeTest, BadKeysAndOtherStoreValuesNeverThrowFromExists) {
    EXPECT_FALSE(DataStorage<Profile>::Exists(StorageType::SaveStore, "../escape"));
    EXPECT_FALSE(DataStorage<Profile>::Exists(StorageType::SaveStore, ""));
    // The cast gives a value that names neither store, and Exists has to answer false for it as
    // well.
    EXPECT_FALSE(DataStorage<Profile>::Exists(static_cast<StorageType>(5), "UserData"));
    EXPECT_FALSE(DataStorage<Profile>::Exists(StorageType::SaveStore, "UserData"));

    // A key the store refuses is logged as a read failure and then treated as nothing stored.
    auto loaded = DataStorage<Profile>::Load(StorageType::SaveStore, "../escape");
    EXPECT_EQ(loaded->Name, "fresh");
    EXPECT_EQ(log_->Count("[DataStorage<Profile>] ../escape 读取原始数据异常: ", engine::LogLevel::Error), 1);
    // Load still tries to save the default under the same key, so the refusal shows up a second
    // time, as a save error.
    EXPECT_EQ(log_->Count("[DataStorage<Profile>] ../escape 保存异常: ", engine::LogLevel::Error), 1);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(engine::Application::persistentDataPath()) /
                                         ".." / "escape"));
}

}  // namespace
