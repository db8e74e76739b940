/*
 * Sends asset claims through one shared ClaimJournal, which also carries the means to fail a
 * running claim or queue work for after its commit.
 */
#include "game/Economy/UserAssetsClaimJournal.h"

#include "game/Economy/RewardPresentation.h"

#include "engine/log/Debug.h"

#include <stdexcept>
#include <utility>

namespace game {

ClaimJournal& UserAssetsClaimJournal::Journal() {
    // Built on the first call, then the same journal for every later one.
    static ClaimJournal journal(
        kFileName,
        {"[UserAssetsClaimJournal]",
         "An interrupted asset claim must be put back on restart; this claim is refused.",
         "Invalid asset claim journal save key."},
        [] { RewardPresentation::RefreshSilently(); });
    return journal;
}

bool UserAssetsClaimJournal::Apply(const std::function<void()>& claim) {
    return Journal().Apply(claim);
}

void UserAssetsClaimJournal::FailRunning(const std::string& why) {
    // Outside a claim, Apply would start one of its own just to throw.
    if (!ClaimJournal::InClaim()) return;
    // A nested claim that throws marks the running one failed, whichever journal runs it.
    (void)Journal().Apply([&why] { throw std::runtime_error(why); });
}

void UserAssetsClaimJournal::AfterCommit(std::function<void()> action) {
    ClaimJournal::AfterCommit(std::move(action));
}

}  // namespace game
