/*
 * Runs work in a forked child that stops at a chosen write, and reads the save files the claim
 * journal names. One byte on a pipe tells the parent how it went: 'w' at the chosen write, 'd' at
 * a clean end, and end of file when the child exits without either.
 */
#include "tests/support/level/KilledAfterWrite.h"

#include "game/Core/ClaimJournal.h"

#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

namespace testing_support {

SavedFiles ClaimJournalFiles() {
    SavedFiles files;
    for (const std::string& key : game::ClaimJournal::Keys())
        files[key] = engine::Storage::SaveGames().ReadText(key);
    return files;
}

bool RunKilledAfterWrite(const std::function<bool()>& work, int killAfter) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        int writes = 0;
        engine::Storage::SaveGames().ObserveWritesForTests([&](std::string_view) {
            // The count rises before the comparison, so the first write is 1 and a killAfter of 0
            // never matches.
            if (++writes != killAfter) return;
            if (::write(ready[1], "w", 1) != 1) ::_exit(2);
            for (;;) ::pause();  // the parent kills it here, between two writes
        });
        bool done = false;
        try {
            done = work();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(done && ::write(ready[1], "d", 1) == 1 ? 0 : 3);
    }
    ::close(ready[1]);
    char said = 0;
    // The parent has closed its own writing end by now, otherwise this read would block forever
    // after a child that exits silently.
    const bool heard = ::read(ready[0], &said, 1) == 1;
    ::close(ready[0]);
    if (heard && said == 'w') ::kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(heard);
    if (said == 'w') return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return false;
}

}  // namespace testing_support
