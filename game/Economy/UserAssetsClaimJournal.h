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
    // ClaimJournal::Apply on the assets' journal; after an undo the counters redraw silently. The
    // outermost claim runs what AfterCommit queued once it committed, and drops it when it did not.
    static bool Apply(const std::function<void()>& claim);
    // At start-up, before any save data is read.
    static bool Recover() { return Journal().Recover(); }

    // Inside a claim: a write of it was refused, so the claim is undone (with an error line naming
    // why) however it ends. Outside a claim it does nothing: the caller's own answer says it.
    static void FailRunning(const std::string& why);
    // What a grant shows beside its records (badges, notices): run now outside a claim of this
    // journal, else once the outermost claim has committed; never when it was undone.
    static void AfterCommit(std::function<void()> action);

  private:
    static inline bool collecting_ = false;
    static inline std::vector<std::function<void()>> afterCommit_;
};

}  // namespace game
