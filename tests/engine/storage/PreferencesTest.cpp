/*
 * Exercises a key-value store kept in an SQLite file: typed reads and writes, what survives
 * reopening, and what happens when the file cannot be used. A damaged database is moved aside and
 * replaced by a fresh one, while a locked, unwritable or misplaced one is left where it is and the
 * run goes on in memory. The tests tell these outcomes apart by IsPersistent, by the logged errors
 * and by the files left in the folder. Closing one Preferences and opening another on the same
 * path stands for a restart.
 */
#include "engine/storage/Preferences.h"

#include "engine/log/Debug.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sqlite3.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::Preferences;

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Debug::AddSink(capture_); }
    void TearDown() override { engine::Debug::RemoveSink(capture_); }

    std::filesystem::path DbPath() const { return dir_.path() / "prefs.db"; }
    // Finds databases that were moved aside by the start of their name; what follows the prefix is
    // left open. An empty result means that the file was kept in place.
    std::vector<std::filesystem::path> AsideFiles() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
                found.push_back(entry.path());
        }
        return found;
    }

    testing_support::TempDir dir_{"prefs"};
    std::shared_ptr<engine::CaptureSink> capture_ = std::make_shared<engine::CaptureSink>();
};

TEST_F(PreferencesTest, TypedValuesWithDefaults) {
    Preferences prefs(DbPath());
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(prefs.GetInt("graphics_quality_preference"), 0);
    EXPECT_EQ(prefs.GetInt("graphics_quality_preference", 2), 2);
    // 0.5, 0.25 and 3.5 have exact binary forms, so these tests can compare floats for equality.
    EXPECT_EQ(prefs.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("app_locale", "en"), "en");
    EXPECT_FALSE(prefs.HasKey("app_locale"));

    prefs.SetInt("graphics_quality_preference", -7);
    prefs.SetFloat("volume", 0.25f);
    prefs.SetString("app_locale", "zh-CN");
    EXPECT_EQ(prefs.GetInt("graphics_quality_preference", 2), -7);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs.GetString("app_locale"), "zh-CN");
    EXPECT_TRUE(prefs.HasKey("app_locale"));

    // A key read as another type than it was written gives the default.
    EXPECT_EQ(prefs.GetInt("app_locale", 9), 9);
    EXPECT_EQ(prefs.GetString("volume", "none"), "none");
    // A later write of another type replaces the value.
    prefs.SetString("volume", "loud");
    EXPECT_EQ(prefs.GetFloat("volume", 1.0f), 1.0f);
    EXPECT_EQ(prefs.GetString("volume"), "loud");
}

TEST_F(PreferencesTest, KeysAndTextsAreDataNotSql) {
    Preferences prefs(DbPath());
    const std::string key = "k'); DROP TABLE prefs; --";
    // The explicit length carries the text past its inner NUL, where a string made from the bare
    // literal would stop. The bytes after it are one UTF-8 character, so the value tests quotes,
    // NUL and non-ASCII text together.
    const std::string value = std::string("quote ' \" and a NUL \0 inside", 29) + "\xe4\xb8\xad";
    prefs.SetString(key, value);
    prefs.SetString("cfg_V3_Json_Common_0", std::string(200 * 1024, '{'));
    EXPECT_EQ(prefs.GetString(key), value);
    EXPECT_EQ(prefs.GetString("cfg_V3_Json_Common_0").size(), 200u * 1024);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    Preferences prefs(DbPath());
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetString("c", "3");
    prefs.DeleteKey("a");
    // Deleting a key that is not there is allowed and leaves the others alone.
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("b"), 2);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("c"));
    // DeleteAll empties the store but keeps it usable, so a key can be written again at once.
    prefs.SetInt("b", 5);
    EXPECT_EQ(prefs.GetInt("b"), 5);
}

TEST_F(PreferencesTest, EveryWriteIsCommittedAndSaveCheckpointsIntoTheDatabaseFile) {
    Preferences prefs(DbPath());
    prefs.SetString("AFLocalData", R"({"Version":1})");
    {
        // Another connection sees the write at once: it was committed, not held in a transaction.
        Preferences other(DbPath());
        EXPECT_EQ(other.GetString("AFLocalData"), R"({"Version":1})");
    }
    prefs.Save();

    // Opens the file with plain SQLite, beside the live Preferences, to read the journal mode that
    // the database itself reports.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and is gone once that is finalized, so it is compared
    // first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    // The statement has to be finalized before the close, as sqlite3_close refuses to close a
    // connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(PreferencesTest, ValuesSurviveReopening) {
    {
        Preferences prefs(DbPath());
        prefs.SetInt("UserDataForceReset", 1);
        prefs.SetFloat("f", 3.5f);
        prefs.Save();
    }
    Preferences prefs(DbPath());
    EXPECT_EQ(prefs.GetInt("UserDataForceReset"), 1);
    EXPECT_EQ(prefs.GetFloat("f"), 3.5f);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PreferencesTest, SixtyFourBitIntegersAreTheSameIntegersAsInts) {
    // 2147483647 + 3600 = 2147487247, just past the 32-bit range. Cut to 32 bits it would come
    // back as -2147480049.
    const std::int64_t after2038 = std::int64_t{INT32_MAX} + 3600;
    {
        Preferences prefs(DbPath());
        prefs.SetInt64("LastRestoreEnergyTime", after2038);
        prefs.SetInt("written32", -7);
        prefs.SetString("text", "12");
        prefs.Save();
    }
    Preferences prefs(DbPath());
    EXPECT_EQ(prefs.GetInt64("LastRestoreEnergyTime"), after2038) << "kept whole, not wrapped";
    EXPECT_EQ(prefs.GetInt64("written32"), -7) << "a value an older build wrote as int reads back";
    // The text "12" is not parsed as a number: the stored kind decides, not what the text looks
    // like.
    EXPECT_EQ(prefs.GetInt64("text", 5), 5) << "another kind reads as the default";
    EXPECT_EQ(prefs.GetInt64("missing", 9), 9);
}

TEST_F(PreferencesTest, ACorruptDatabaseIsMovedAsideAndAFreshOneUsed) {
    const std::string garbage = "this is not a database, just some bytes that a crash left behind";
    // The garbage must be in place before Preferences opens the path, since the check and the move
    // happen during construction.
    dir_.WriteFile("prefs.db", garbage);

    Preferences prefs(DbPath());
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(capture_->Count("[Preferences] the database", engine::LogLevel::Error), 1);
    EXPECT_EQ(prefs.GetInt("any", 4), 4);
    prefs.SetInt("any", 8);
    prefs.Save();

    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file is kept byte for byte, so its content can still be examined or rescued.
    EXPECT_EQ(dir_.ReadFile(aside[0].filename().string()), garbage);

    // A second connection finds the value, which proves that the fresh database is on disk and not
    // an in-memory stand-by.
    Preferences reopened(DbPath());
    EXPECT_EQ(reopened.GetInt("any"), 8);
}

TEST_F(PreferencesTest, AGoodDatabaseWithItsPageDamagedIsMovedAside) {
    {
        Preferences prefs(DbPath());
        // 200 values of 100 bytes are at least 20000 bytes, enough to fill pages beyond the first
        // 8192 bytes. Save brings them from the write-ahead log into the main file, which is
        // damaged next.
        for (int i = 0; i < 200; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
        prefs.Save();
    }
    // Overwrite the middle of the file: the header is intact, the b-tree pages are not.
    std::string bytes = dir_.ReadFile("prefs.db");
    ASSERT_GT(bytes.size(), 8192u);
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    dir_.WriteFile("prefs.db", bytes);
    // A log left beside the file could supply intact copies of the damaged pages, so both side
    // files go. remove just answers false for one that does not exist.
    std::filesystem::remove(dir_.path() / "prefs.db-wal");
    std::filesystem::remove(dir_.path() / "prefs.db-shm");

    Preferences prefs(DbPath());
    EXPECT_EQ(capture_->Count("[Preferences] the database", engine::LogLevel::Error), 1);
    EXPECT_EQ(prefs.GetString("key1", "gone"), "gone");
    prefs.SetString("key1", "again");
    EXPECT_EQ(prefs.GetString("key1"), "again");
}

TEST_F(PreferencesTest, AFolderInPlaceOfTheDatabaseIsLeftAloneAndTheRunGoesOnInMemory) {
    dir_.Subdir("prefs.db");
    Preferences prefs(DbPath());
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_EQ(capture_->Count("empty preferences in memory", engine::LogLevel::Error), 1);
    prefs.SetInt("x", 1);
    EXPECT_EQ(prefs.GetInt("x"), 1);
    // A folder under the database's name is no damaged database: it is not renamed, and the values
    // live in memory for this run.
    EXPECT_TRUE(std::filesystem::is_directory(DbPath()));
    EXPECT_TRUE(AsideFiles().empty());
}

}  // namespace

namespace {

// The preferences the player had: the locale, the player id, a cached configuration.
void WriteKnownValues(const std::filesystem::path& db) {
    Preferences prefs(db);
    prefs.SetString("app_locale", "de");
    prefs.SetString("UserId", "4d820de685044de1");
    prefs.SetString("cfg_V3_Json_GameLevel_0", std::string(3000, 'c'));
    prefs.Save();
}

TEST_F(PreferencesTest, ALockedDatabaseIsWaitedForAndNeverMovedAside) {
    WriteKnownValues(DbPath());
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &holder), SQLITE_OK);
    // The exclusive transaction keeps other connections from reading as well as writing, so
    // Preferences cannot even load the stored values.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        // Held for longer than the busy timeout: the run goes on in memory, the file stays.
        Preferences prefs(DbPath());
        EXPECT_FALSE(prefs.IsPersistent());
        EXPECT_EQ(capture_->Count("it is kept as it is", engine::LogLevel::Error), 1);
        // This change goes to memory and is lost with the object, which is why "de" is read again
        // at the end.
        prefs.SetString("app_locale", "fr");
        EXPECT_EQ(prefs.GetString("app_locale"), "fr");
    }
    // The holder has to let go before the reopening below, or that would fall back to memory too.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(AsideFiles().empty());
    Preferences reopened(DbPath());
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_EQ(reopened.GetString("app_locale"), "de");
    EXPECT_EQ(reopened.GetString("UserId"), "4d820de685044de1");
}

// Writes beyond a file-size limit fail as on a full disk; the limit holds for the whole process, so
// each case runs in a child of its own and reports through its exit status.
template <class Body>
int InChildWithFullDisk(rlim_t bytes, Body&& body) {
    pid_t child = ::fork();
    // SIGXFSZ is ignored because by default it kills a process that writes past the limit;
    // ignored, the write fails with an error that the store can handle.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(PreferencesTest, AWriteThatFailsLikeAFullDiskGoesOnInMemoryAndKeepsTheFile) {
    WriteKnownValues(DbPath());
    const std::string before = dir_.ReadFile("prefs.db");
    // Room for the shared-memory file (32 KB), not for the log of a large write.
    int result = InChildWithFullDisk(40 * 1024, [&] {
        Preferences prefs(DbPath());
        if (!prefs.IsPersistent()) return 1;
        // 64 KB does not fit under the 40 KB limit, so this write fails and the store switches to
        // memory. The checks below expect both the value that failed and the earlier ones to be
        // there.
        prefs.SetString("cfg_V3_Json_Task_0", std::string(64 * 1024, 't'));  // does not fit
        if (prefs.IsPersistent()) return 2;
        if (prefs.GetString("cfg_V3_Json_Task_0").size() != 64 * 1024) return 3;
        if (prefs.GetString("UserId") != "4d820de685044de1" || prefs.GetString("app_locale") != "de")
            return 4;
        prefs.SetString("app_locale", "fr");
        // Without a database behind it Save must still be harmless, and the changed value must
        // stay readable.
        prefs.Save();
        return prefs.GetString("app_locale") == "fr" ? 0 : 5;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(AsideFiles().empty());
    // The main file is compared byte for byte: the failed write must not have touched it, nor may
    // the later in-memory changes reach it.
    EXPECT_EQ(dir_.ReadFile("prefs.db"), before);
    Preferences reopened(DbPath());
    EXPECT_EQ(reopened.GetString("app_locale"), "de");
    EXPECT_EQ(reopened.GetString("UserId"), "4d820de685044de1");
    EXPECT_FALSE(reopened.HasKey("cfg_V3_Json_Task_0"));
}

TEST_F(PreferencesTest, ADatabaseThatCannotBeOpenedForWritingIsCopiedIntoMemory) {
    WriteKnownValues(DbPath());
    // Without its shared-memory file the database needs room to make one (32 KB), which is refused.
    std::filesystem::remove(dir_.path() / "prefs.db-wal");
    std::filesystem::remove(dir_.path() / "prefs.db-shm");
    // 16 KB is less than the 32 KB that the shared-memory file needs, so opening for writing fails
    // from the start, unlike the case above, where a later write fails.
    int result = InChildWithFullDisk(16 * 1024, [&] {
        Preferences prefs(DbPath());
        if (prefs.IsPersistent()) return 1;
        if (prefs.GetString("UserId") != "4d820de685044de1") return 2;
        // The 3000 characters show that whole values were copied into memory, not just the keys or
        // the short ones.
        return prefs.GetString("cfg_V3_Json_GameLevel_0").size() == 3000 ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(AsideFiles().empty());
}

}  // namespace
