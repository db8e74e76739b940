// The one way the box screens ask whether the tutorial pays a draw of a box, and take that free draw:
// the growth lesson's, else the failure-growth lesson's. Each draw is kept in the tutorial's saved
// progress and paid once, under the tutorial's payout journal.
#pragma once

#include "game/Economy/IsHasRewardModel.h"

#include <optional>
#include <vector>

namespace game {

enum class OnboardingDrawSource : int { None = 0, Growth = 1, FailureGrowth = 2 };

class OnboardingDrawEntitlements {
  public:
    OnboardingDrawEntitlements() = delete;

    // Which lesson draws this box for free now; None when none does.
    [[nodiscard]] static OnboardingDrawSource Resolve(int boxId);
    // The lines of the lesson's free draw of the box, paid and recorded in one claim; none when the
    // draw is not free now, one is being paid, the box gives nothing, or the payout did not commit.
    static std::optional<std::vector<IsHasRewardModel>> Draw(OnboardingDrawSource source, int boxId);
    // The reveal of the lesson's draw ended (or its screen closed); only the growth lesson moves on.
    static void RevealFinished(OnboardingDrawSource source);
};

}  // namespace game
