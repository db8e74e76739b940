// The tutorial's record of the level attempt being played: its chapter package and sub-level, and a
// version that every new attempt raises, so late answers of an older attempt can tell they are stale.
#pragma once

#include "game/ImagePacks/UserLevelDataModel.h"

#include <optional>
#include <string>

namespace game {

class OnboardingAttempt {
  public:
    OnboardingAttempt() = delete;

    static inline std::optional<std::string> Package;
    static inline int SubLevel = 0;
    static inline int Version = 0;
    static inline bool FreeReviveUsed = false;
    static inline bool Reviving = false;

    // A classic level starts: records it, raises the version, clears the revive marks and the lesson
    // runner's per-level state.
    static void Begin(const UserLevelDataModel& level);

    // Sub-level 1 of one of the three teaching packs, in the classic mode, with the lessons that point
    // at buttons on.
    [[nodiscard]] static bool IsTutorial();
    // A tutorial attempt whose free revive is neither used nor running, that did not end by its clock,
    // with a dock filled to its tutorial capacity.
    [[nodiscard]] static bool CanFreeRevive();
    // Marks a free revive running when one is possible.
    static bool BeginRevive();
    // Ends the running revive; on success the free revive is used and the tutorial hears "revived".
    static void FinishRevive(bool success);
};

}  // namespace game
