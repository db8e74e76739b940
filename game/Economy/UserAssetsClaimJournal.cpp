#include "game/Economy/UserAssetsClaimJournal.h"

#include "game/Economy/RewardPresentation.h"

#include "engine/log/Debug.h"

#include <stdexcept>
#include <utility>

namespace game {

ClaimJournal& UserAssetsClaimJournal::Journal() {
    static ClaimJournal journal(
        kFileName,
        {"[UserAssetsClaimJournal]",
         "An interrupted asset claim must be put back on restart; this claim is refused.",
         "Invalid asset claim journal save key."},
        [] { RewardPresentation::RefreshSilently(); });
    return journal;
}

bool UserAssetsClaimJournal::Apply(const std::function<void()>& claim) {
    // Inside a claim of another journal nothing here knows when it commits: AfterCommit runs at once.
    const bool outermost = !ClaimJournal::InClaim();
    if (!outermost) return Journal().Apply(claim);
    afterCommit_.clear();
    collecting_ = true;
    bool committed = false;
    try {
        committed = Journal().Apply(claim);
    } catch (...) {
        collecting_ = false;
        afterCommit_.clear();
        throw;
    }
    collecting_ = false;
    std::vector<std::function<void()>> actions = std::exchange(afterCommit_, {});
    if (!committed) return false;
    for (const auto& action : actions) {
        try {
            action();
        } catch (...) {
            engine::Debug::LogError("[UserAssetsClaimJournal] What a committed claim shows failed: " +
                                    engine::DescribeException(std::current_exception()));
        }
    }
    return true;
}

void UserAssetsClaimJournal::FailRunning(const std::string& why) {
    if (!ClaimJournal::InClaim()) return;
    // A nested claim that throws marks the running one failed, whichever journal runs it.
    (void)Journal().Apply([&why] { throw std::runtime_error(why); });
}

void UserAssetsClaimJournal::AfterCommit(std::function<void()> action) {
    if (!action) return;
    if (!collecting_ || !ClaimJournal::InClaim()) {
        action();
        return;
    }
    afterCommit_.push_back(std::move(action));
}

}  // namespace game
