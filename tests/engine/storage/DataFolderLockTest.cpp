/*
 * Checks that a data folder has one holder at a time and that odd things in the lock file's place
 * are reported, not damaged. The tests make a DataFolderLock on a temporary folder and read its
 * outcome: held, taken by somebody else, or a problem told in words. The lock lasts as long as its
 * object, so the braces and the unnamed temporaries in the tests decide when it is released.
 */
#include "engine/storage/DataFolderLock.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using engine::DataFolderLock;

TEST(DataFolderLockTest, OneHolderPerFolderUntilItLetsGo) {
    testing_support::TempDir dir("lock");
    testing_support::TempDir other("lock-other");
    {
        DataFolderLock first(dir.path());
        EXPECT_FALSE(first.IsTaken());
        EXPECT_TRUE(first.problem().empty());

        // flock belongs to the open file, so a second open in this process is turned away like a second
        // process would be.
        DataFolderLock second(dir.path());
        EXPECT_TRUE(second.IsTaken());
        // The refused lock learns the holder's process id, which the holder wrote into the lock
        // file. Both locks live in this process, so it is our own id.
        EXPECT_EQ(second.holder(), std::to_string(::getpid()));
        EXPECT_FALSE(DataFolderLock(other.path()).IsTaken());

        // And by another process.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports through its exit status, 0 for "taken". It leaves by _exit, so the
        // copies of the parent's objects, the held lock among them, are not destroyed in the
        // child.
        if (child == 0) ::_exit(DataFolderLock(dir.path()).IsTaken() ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_FALSE(DataFolderLock(dir.path()).IsTaken()) << "released with its holder";
}

TEST(DataFolderLockTest, AFolderThatCannotHoldTheFileIsAProblemNotACopy) {
    testing_support::TempDir dir("lock-missing");
    DataFolderLock lock(dir.path() / "no" / "such" / "folder");
    // A missing folder is neither created nor mistaken for another running copy; the system's own
    // error text ends up in problem().
    EXPECT_FALSE(lock.IsTaken());
    EXPECT_NE(lock.problem().find("No such file or directory"), std::string::npos) << lock.problem();
}

// Whatever stands in the lock file's place that is not a plain file: not held, not "taken" by anyone,
// a problem naming the path, and nothing written through a link.
TEST(DataFolderLockTest, AnythingButAFileInItsPlaceIsNotHeldAndNothingIsWrittenThroughIt) {
    namespace fs = std::filesystem;
    testing_support::TempDir dir("lock-odd");
    // This target is shared by the cases, which depend on their order: the second makes it a file,
    // the third turns it into a folder, the fourth removes it.
    const fs::path outside = dir.path() / "outside";
    struct Case {
        const char* name;
        const char* problem;
        void (*plant)(const fs::path& lock, const fs::path& outside);
    };
    const Case cases[] = {
        {"folder", "a folder stands in its place",
         [](const fs::path& lock, const fs::path&) { fs::create_directories(lock); }},
        {"link to a file", "it is a symbolic link",
         [](const fs::path& lock, const fs::path& outside) {
             std::ofstream(outside) << "12345";
             fs::create_symlink(outside, lock);
         }},
        {"link to a folder", "it is a symbolic link",
         [](const fs::path& lock, const fs::path& outside) {
             fs::remove(outside);
             fs::create_directories(outside);
             fs::create_symlink(outside, lock);
         }},
        {"dangling link", "it is a symbolic link",
         [](const fs::path& lock, const fs::path& outside) {
             fs::remove_all(outside);
             fs::create_symlink(outside, lock);
         }},
        {"fifo", "it is not a regular file",
         [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir.Subdir(std::string("data-") + c.name);
        const fs::path file = folder / DataFolderLock::kFileName;
        c.plant(file, outside);
        const bool outsideWasFile = fs::is_regular_file(outside);
        // symlink_status does not follow a link, so the check holds for whatever stands at the
        // path itself. Taken after planting and before locking, it is the state that the lock must
        // leave alone.
        const auto outsideWas =
            fs::exists(fs::symlink_status(outside)) ? fs::status(outside).type() : fs::file_type::not_found;

        DataFolderLock lock(folder);
        EXPECT_FALSE(lock.IsHeld());
        EXPECT_FALSE(lock.IsTaken()) << "nobody else holds it";
        EXPECT_EQ(lock.path(), file);
        EXPECT_NE(lock.problem().find(file.string()), std::string::npos) << lock.problem();
        EXPECT_NE(lock.problem().find(c.problem), std::string::npos) << lock.problem();
        // For the dangling link this stays not_found: opening the lock must not create the link's
        // target.
        EXPECT_EQ(
            fs::exists(fs::symlink_status(outside)) ? fs::status(outside).type() : fs::file_type::not_found,
            outsideWas);
        if (outsideWasFile) {
            std::ifstream in(outside);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "12345") << "no pid written through the link";
        }
    }
    // A plain file left by an earlier run is taken as ever.
    dir.WriteFile("data-plain/zephrin.lock", "999\n");
    // The old process id in the file does not count, since no open file holds the lock. It is
    // replaced, not appended to: "999" is gone afterwards.
    DataFolderLock plain(dir.path() / "data-plain");
    EXPECT_TRUE(plain.IsHeld());
    EXPECT_EQ(dir.ReadFile("data-plain/zephrin.lock"), std::to_string(::getpid()) + "\n");
}

}  // namespace
