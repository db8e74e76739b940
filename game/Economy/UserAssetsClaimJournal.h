// The claim journal of the player's assets: a grant or claim that writes more than one save record (a
// service with its privileges, the daily privilege claim with its prize) runs under it, so that a
// stop or a failure between its writes leaves the records as they were before it.
#pragma once

#include "game/Core/ClaimJournal.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class UserAssetsClaimJournal {
  public:
    UserAssetsClaimJournal() = delete;

    static constexpr const char* kFileName = ".user-assets-claim";

    [[nodiscard]] static ClaimJournal& Journal();
    // ClaimJournal::Apply on the assets' journal; after an undo the counters redraw silently.
    static bool Apply(const std::function<void()>& claim);
    // At start-up, before any save data is read.
    static bool Recover() { return Journal().Recover(); }

    // Inside a claim: a write of it was refused, so the claim is undone (with an error line naming
    // why) however it ends. Outside a claim it does nothing: the caller's own answer says it.
    static void FailRunning(const std::string& why);
    // What a grant shows beside its records (badges, notices): ClaimJournal::AfterCommit, so it waits
    // for the outermost claim of either journal to commit and is dropped when that claim is put back.
    static void AfterCommit(std::function<void()> action);
};

}  // namespace game
