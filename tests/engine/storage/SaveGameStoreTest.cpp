/*
 * Tests a store that keeps each record as a file named by its key, and replaces a record through a
 * temporary file and a rename. A reader therefore finds the old or the new text, even after a
 * process dies in the middle of a write. Making a store on a folder clears temporaries left there,
 * so the tests build a new one where they need a fresh start. Errors are provoked by folders in a
 * record's place, by injected faults and by killing a child process.
 */
#include "engine/storage/SaveGameStore.h"

#include "engine/log/Debug.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

using engine::SaveGameStore;

// Lists the bare names directly in the folder, dot files and subfolders included, so a leftover
// temporary shows up in a comparison.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// The captured log lets the tests check that a refusal is reported as well as thrown.
class SaveGameStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Debug::AddSink(capture_); }
    void TearDown() override { engine::Debug::RemoveSink(capture_); }

    testing_support::TempDir dir_{"savegame"};
    std::shared_ptr<engine::CaptureSink> capture_ = std::make_shared<engine::CaptureSink>();
};

TEST_F(SaveGameStoreTest, RecordsAreFilesNamedAsTheirKeysAndNothingElse) {
    SaveGameStore store(dir_.path());
    EXPECT_FALSE(store.Exists("UserData"));
    EXPECT_EQ(store.ReadText("UserData"), std::nullopt);

    store.WriteText("UserData", R"({"Version":1})");
    store.WriteText("LocalUserLevelDatas", "first");
    store.WriteText("LocalUserLevelDatas", "second, longer than the first");
    store.WriteText("Empty", "");

    EXPECT_TRUE(store.Exists("UserData"));
    EXPECT_EQ(store.ReadText("UserData"), R"({"Version":1})");
    EXPECT_EQ(store.ReadText("LocalUserLevelDatas"), "second, longer than the first");
    // An empty record exists and reads as empty text, while a missing one reads as nullopt, so the
    // two stay distinct.
    EXPECT_EQ(store.ReadText("Empty"), "");
    // Other code (the payout journal) reads the same files directly.
    EXPECT_EQ(dir_.ReadFile("UserData"), R"({"Version":1})");
    // The exact set also proves that the four writes left no temporary behind.
    EXPECT_EQ(FilesIn(dir_.path()), (std::set<std::string>{"UserData", "LocalUserLevelDatas", "Empty"}));

    EXPECT_TRUE(store.Delete("UserData"));
    // The second call finds nothing and says so by its result; deleting an absent record is not an
    // error.
    EXPECT_FALSE(store.Delete("UserData"));
    EXPECT_FALSE(store.Exists("UserData"));
    EXPECT_EQ(FilesIn(dir_.path()), (std::set<std::string>{"LocalUserLevelDatas", "Empty"}));
}

TEST_F(SaveGameStoreTest, BinaryContentRoundTrips) {
    SaveGameStore store(dir_.path());
    std::string bytes;
    // The cast keeps the low eight bits, so 768 steps give each byte value three times, among them
    // NUL and both line-end characters, which text handling might change.
    for (int i = 0; i < 256 * 3; ++i) bytes.push_back(static_cast<char>(i));
    store.WriteText("blob", bytes);
    EXPECT_EQ(store.ReadText("blob"), bytes);
}

TEST_F(SaveGameStoreTest, RefusesKeysThatAreNotBareSafeFileNames) {
    SaveGameStore store(dir_.path());
    // Refused are separators, control characters, a leading "..", the store's own temporary prefix
    // and names that are empty or too long. 256 bytes is one too many: a key of 255 is accepted in
    // the next test.
    const std::string refused[] = {"",
                                   ".",
                                   "..",
                                   "../UserData",
                                   "..hidden",
                                   "/",
                                   "/etc/passwd",
                                   "a/b",
                                   "a\\b",
                                   std::string("a\0b", 3),
                                   "line\nbreak",
                                   "tab\there",
                                   "del\x7f",
                                   std::string(256, 'k'),
                                   std::string(SaveGameStore::kTempPrefix) + "x"};
    for (const auto& key : refused) {
        SCOPED_TRACE(::testing::PrintToString(key));
        // Cleared for each key, so the count below covers this key's four calls: one logged
        // refusal for each of write, read, exists and delete.
        capture_->Clear();
        EXPECT_THROW(store.WriteText(key, "x"), engine::InvalidSaveKeyException);
        EXPECT_THROW((void)store.ReadText(key), engine::InvalidSaveKeyException);
        EXPECT_THROW((void)store.Exists(key), engine::InvalidSaveKeyException);
        EXPECT_THROW(store.Delete(key), engine::InvalidSaveKeyException);
        EXPECT_EQ(capture_->Count("[SaveGameStore] refused the save key", engine::LogLevel::Error), 4);
    }
    EXPECT_TRUE(FilesIn(dir_.path()).empty());
    // "../UserData" would have landed in the parent folder, which the check above does not cover.
    EXPECT_TRUE(FilesIn(dir_.path().parent_path()).count("UserData") == 0);
}

TEST_F(SaveGameStoreTest, AcceptsDottedAndUnicodeKeys) {
    SaveGameStore store(dir_.path());
    // One leading dot and dots inside a name are fine. The limit counts bytes, and a key of 255
    // leaves no room to build a temporary's name by putting a prefix before the key where file
    // names end at 255 bytes.
    const std::string accepted[] = {".onboarding-growth-payout",
                                    ".onboarding-growth-payout.tmp",
                                    ".onboarding-growth-payout.committed",
                                    "a.b..c",
                                    "存档 1",
                                    std::string(255, 'k')};
    for (const auto& key : accepted) {
        SCOPED_TRACE(key);
        store.WriteText(key, key);
        EXPECT_EQ(store.ReadText(key), key);
    }
    EXPECT_EQ(FilesIn(dir_.path()).size(), std::size(accepted));
}

TEST_F(SaveGameStoreTest, StartUpRemovesOnlyTheStoresOwnTemporaries) {
    // The prefix decides what is cleared, whether the file has content or is empty. An ending such
    // as ".tmp" does not, because those files may belong to other code.
    dir_.WriteFile(std::string(SaveGameStore::kTempPrefix) + "0123456789abcdef.42", "torn");
    dir_.WriteFile(std::string(SaveGameStore::kTempPrefix) + "fedcba9876543210.7", "");
    dir_.WriteFile(".onboarding-growth-payout.tmp", "journal being written");
    dir_.WriteFile("UserData", "kept");
    dir_.WriteFile("notes.tmp", "kept too");

    SaveGameStore store(dir_.path());
    EXPECT_EQ(FilesIn(dir_.path()),
              (std::set<std::string>{".onboarding-growth-payout.tmp", "UserData", "notes.tmp"}));
    EXPECT_EQ(capture_->Count("[SaveGameStore] removed 2 unfinished write(s)"), 1);
}

TEST_F(SaveGameStoreTest, CreatesAMissingFolder) {
    // Two levels are missing here, so the whole chain of folders has to be created.
    SaveGameStore store(dir_.path() / "persistent" / "data");
    store.WriteText("k", "v");
    EXPECT_EQ(store.ReadText("k"), "v");
}

TEST_F(SaveGameStoreTest, AFailedWriteThrowsLogsAndLeavesNoTemporary) {
    SaveGameStore store(dir_.path());
    dir_.Subdir("DownloadedPhotos");  // a folder, so the final rename cannot replace it
    EXPECT_THROW(store.WriteText("DownloadedPhotos", "x"), engine::SaveGameStoreException);
    EXPECT_EQ(capture_->Count("[SaveGameStore] cannot write \"DownloadedPhotos\"", engine::LogLevel::Error),
              1);
    EXPECT_EQ(FilesIn(dir_.path()), (std::set<std::string>{"DownloadedPhotos"}));
    // A folder is not a record: it does not exist for the store, and Delete answers false and
    // leaves it in place.
    EXPECT_FALSE(store.Exists("DownloadedPhotos"));
    EXPECT_FALSE(store.Delete("DownloadedPhotos"));
}

// A child process rewrites one record in a loop and is killed at arbitrary points: the record must
// always be one complete version, and the next start must clear the torn temporary.
TEST_F(SaveGameStoreTest, AProcessKilledMidWriteLeavesTheOldOrTheNewRecord) {
    std::vector<std::string> versions;
    for (int v = 0; v < 4; ++v) {
        // Different sizes and fills, large enough that a kill often lands inside a write.
        versions.push_back(
            std::string(static_cast<std::size_t>(96 * 1024 + v * 7919), static_cast<char>('a' + v)));
    }
    {
        SaveGameStore store(dir_.path());
        store.WriteText("UserGameData", versions[0]);
    }
    // The fixed seed repeats the same waits in every run, though where a kill lands still depends
    // on the machine.
    std::mt19937 random(12345);
    int tornWrites = 0;  // rounds killed inside a write, with its temporary on disk
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SaveGameStore store(dir_.path());
            // Starts at 1, so the first write brings the "b" version. The byte goes into the pipe
            // after that write, so the parent does not kill a child that has yet to write.
            for (std::size_t i = 1;; ++i) {
                store.WriteText("UserGameData", versions[i % versions.size()]);
                if (i == 1 && ::write(ready[1], "r", 1) != 1) ::_exit(2);
            }
        }
        // However this round ends, the child does not outlive it.
        struct Reaper {
            pid_t pid;
            ~Reaper() {
                if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
            }
        } reaper{child};
        ::close(ready[1]);
        // The parent has closed its own write end, so if the child dies early, read returns 0 and
        // the ASSERT fails instead of waiting for good.
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // the child has finished one write
        ::close(ready[0]);
        // Let it run a random while into its following writes, without sleeping.
        volatile std::uint64_t spin = 0;
        std::uint64_t until = std::uniform_int_distribution<std::uint64_t>(0, 3'000'000)(random);
        while (spin < until) spin = spin + 1;
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure that the child is gone before the folder is examined, so nothing
        // changes under the checks below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Once reaped, the process id may be given to another process, so the guard must not
        // signal it any more.
        reaper.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status));

        // Has to be counted before the next store is made, because its constructor removes the
        // temporary that shows a torn write.
        if (FilesIn(dir_.path()).size() > 1) ++tornWrites;
        SaveGameStore store(dir_.path());
        auto text = store.ReadText("UserGameData");
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(std::find(versions.begin(), versions.end(), *text) != versions.end())
            << "round " << round << ": a torn record of " << text->size() << " bytes";
        EXPECT_EQ(FilesIn(dir_.path()), (std::set<std::string>{"UserGameData"})) << "round " << round;
    }
    // Recorded and not asserted, since the number depends on timing; it tells whether the kills
    // hit writes at all.
    RecordProperty("rounds_killed_mid_write", tornWrites);
}

}  // namespace

namespace {

using State = engine::SaveGameRead::State;

TEST_F(SaveGameStoreTest, ReadTellsNothingARecordAFolderAndAFailedReadApart) {
    SaveGameStore store(dir_.path());
    store.WriteText("UserData", "{}");
    store.WriteText("Empty", "");
    dir_.Subdir("LocalUserElementData");
    EXPECT_EQ(store.Read("Missing").state, State::Missing);
    EXPECT_EQ(store.Read("UserData").state, State::Text);
    EXPECT_EQ(store.Read("UserData").text, "{}");
    EXPECT_EQ(store.Read("Empty").state, State::Text);
    auto folder = store.Read("LocalUserElementData");
    EXPECT_EQ(folder.state, State::NotAFile);
    EXPECT_EQ(folder.error, "a folder stands in its place");
    // ReadText treats a folder like a missing record but throws on a failed read, so trouble with
    // the disk is not mistaken for an empty start.
    EXPECT_EQ(store.ReadText("LocalUserElementData"), std::nullopt);

    // The fault stays until the next InjectFaults, so both reads of "UserData" below fail by this
    // one call.
    store.InjectFaults({.read = EIO});
    auto failed = store.Read("UserData");
    EXPECT_EQ(failed.state, State::Failed);
    EXPECT_NE(failed.error.find("Input/output error"), std::string::npos) << failed.error;
    EXPECT_TRUE(failed.text.empty());
    EXPECT_THROW((void)store.ReadText("UserData"), engine::SaveGameStoreException);
    EXPECT_EQ(store.Read("Missing").state, State::Missing) << "nothing there is still nothing";
}

TEST_F(SaveGameStoreTest, KeepAsideMovesAFileOrAFolderUnchangedUnderAStampedKey) {
    SaveGameStore store(dir_.path());
    // The explicit length keeps the NUL in the text, so the comparison after the move covers bytes
    // that a C string would lose.
    const std::string torn("{\"Id\":\"a\0\x1b", 9);
    store.WriteText("UserData", torn);
    dir_.WriteFile("LocalUserLevelDatas/inside", "kept");

    std::string first = store.KeepAside("UserData");
    EXPECT_TRUE(first.starts_with("UserData.corrupt-")) << first;
    // The example stamp fixes the length: a date, "T", a time and "Z", with nothing more on the
    // first use of a name.
    EXPECT_EQ(first.size(), std::string("UserData.corrupt-20260101T000000Z").size());
    EXPECT_EQ(dir_.ReadFile(first), torn);
    EXPECT_EQ(store.Read("UserData").state, State::Missing);

    // A second one in the same second gets its own name.
    store.WriteText("UserData", "second");
    std::string second = store.KeepAside("UserData");
    EXPECT_NE(second, first);
    EXPECT_EQ(dir_.ReadFile(second), "second");

    std::string folder = store.KeepAside("LocalUserLevelDatas");
    EXPECT_EQ(dir_.ReadFile(folder + "/inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "LocalUserLevelDatas"));

    EXPECT_THROW(store.KeepAside("Missing"), engine::SaveGameStoreException);
    store.WriteText("UserGameData", "x");
    store.InjectFaults({.keepAside = EXDEV});
    EXPECT_THROW(store.KeepAside("UserGameData"), engine::SaveGameStoreException);
    // The move failed, so the record has to be still readable under its own key.
    EXPECT_EQ(store.ReadText("UserGameData"), "x");
}

TEST_F(SaveGameStoreTest, AProtectedKeyIsNeitherWrittenNorDeletedWhileTheStoreLives) {
    {
        SaveGameStore store(dir_.path());
        store.WriteText("UserData", "original");
        // Protection lives in the store object, not on disk, which is why the store made after
        // this block may write the key again.
        store.Protect("UserData");
        EXPECT_TRUE(store.IsProtected("UserData"));
        EXPECT_THROW(store.WriteText("UserData", "fresh"), engine::SaveGameStoreException);
        EXPECT_THROW(store.Delete("UserData"), engine::SaveGameStoreException);
        EXPECT_THROW(store.KeepAside("UserData"), engine::SaveGameStoreException);
        EXPECT_EQ(store.ReadText("UserData"), "original");
        // One error each for the write, the delete and the move aside. Reading stays allowed and
        // logs nothing of the kind.
        EXPECT_EQ(capture_->Count("the key is protected for this run", engine::LogLevel::Error), 3);
        store.WriteText("Other", "fine");
    }
    SaveGameStore next(dir_.path());  // the next run
    EXPECT_FALSE(next.IsProtected("UserData"));
    next.WriteText("UserData", "fresh");
    EXPECT_EQ(next.ReadText("UserData"), "fresh");
}

TEST_F(SaveGameStoreTest, AWriteThatFailsLikeAFullDiskKeepsTheRecordAndLeavesNoTemporary) {
    SaveGameStore store(dir_.path());
    store.WriteText("LocalUserSignInDatas", "old");
    store.InjectFaults({.write = ENOSPC});
    try {
        store.WriteText("LocalUserSignInDatas", "new");
        // Reached when the write did not throw; without it the test would pass over a silent
        // failure.
        ADD_FAILURE() << "no exception";
    } catch (const engine::SaveGameStoreException& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    EXPECT_EQ(store.ReadText("LocalUserSignInDatas"), "old");
    // The failed write has to clean up its own temporary at once, not leave it to the next start.
    EXPECT_EQ(FilesIn(dir_.path()), (std::set<std::string>{"LocalUserSignInDatas"}));
    // Empty faults switch the injection off, and the same store can write again: one failure does
    // not disable it.
    store.InjectFaults({});
    store.WriteText("LocalUserSignInDatas", "new");
    EXPECT_EQ(store.ReadText("LocalUserSignInDatas"), "new");
}

// Both stores are alive on the same folder, so the id cannot be drawn from the path alone.
TEST_F(SaveGameStoreTest, EveryStoreHasItsOwnId) {
    SaveGameStore a(dir_.path());
    SaveGameStore b(dir_.path());
    EXPECT_NE(a.id(), b.id());
}

}  // namespace
