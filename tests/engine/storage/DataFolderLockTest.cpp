#include "engine/storage/DataFolderLock.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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
        EXPECT_EQ(second.holder(), std::to_string(::getpid()));
        EXPECT_FALSE(DataFolderLock(other.path()).IsTaken());

        // And by another process.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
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
    EXPECT_FALSE(lock.IsTaken());
    EXPECT_NE(lock.problem().find("No such file or directory"), std::string::npos) << lock.problem();
}

}  // namespace
