// The one way the box screens ask whether the tutorial pays a draw of a box, and take that free draw.
// The lessons that grant a free draw (growth, failure growth) come with the tutorial's lessons; until
// one is granted every box is paid for (Resolve answers None).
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
    // The prizes of the lesson's free draw of the box, paid and recorded in one claim; none when the
    // draw is not free, already running or already settled, or could not be settled.
    static std::optional<std::vector<IsHasRewardModel>> Draw(OnboardingDrawSource source, int boxId);
    // The reveal of the lesson's draw ended (or its screen closed).
    static void RevealFinished(OnboardingDrawSource source);

    // A lesson grants its free draw of a box (0: the first box drawn).
    static void Grant(OnboardingDrawSource source, int boxId);
    // Whether the lesson's draw was settled and whether its reveal was reported finished.
    [[nodiscard]] static bool Settled(OnboardingDrawSource source);
    [[nodiscard]] static bool RevealReported(OnboardingDrawSource source);
    static void ResetForTests();
};

}  // namespace game
