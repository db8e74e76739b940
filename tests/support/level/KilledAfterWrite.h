// Kill tests of the save: a piece of work run in a child process that is killed right after the save
// store's n-th write, and the covered save files as the next process finds them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace testing_support {

using SavedFiles = std::map<std::string, std::optional<std::string>>;

// Every save file the claim journal covers, as read now.
SavedFiles ClaimJournalFiles();

// Runs `work` in a forked child that is killed right after the store's `killAfter`-th write (0: it
// runs to its end, and must then exit cleanly: `work` answered true and threw nothing). Answers
// whether the child was killed.
bool RunKilledAfterWrite(const std::function<bool()>& work, int killAfter);

}  // namespace testing_support
