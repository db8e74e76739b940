#include "game/Onboarding/GameplayPause.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace game {

void GameplayPause::Set(const void* owner, OnboardingPause mode) {
    if (mode != OnboardingPause::None)
        owners_[owner] = mode;
    else
        owners_.erase(owner);
    const bool anyFull = std::any_of(owners_.begin(), owners_.end(),
                                     [](const auto& entry) { return entry.second == OnboardingPause::Full; });
    if (anyFull && !frozeTime_) {
        restoreScale_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
        frozeTime_ = true;
    }
    if (!anyFull && frozeTime_) {
        // A scale someone else set while time was frozen is theirs to keep.
        if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(restoreScale_);
        frozeTime_ = false;
    }
    fullPaused_ = anyFull;
}

void GameplayPause::Reset() {
    owners_.clear();
    frozeTime_ = false;
    fullPaused_ = false;
}

}  // namespace game
