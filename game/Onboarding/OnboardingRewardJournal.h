// The journal of the tutorial's free-draw payouts: every covered save file is copied into
// ".onboarding-growth-payout" before the payout runs, so that a stop in the middle is put back at the
// next start and the stored draw is paid again whole. A second ClaimJournal beside the assets' one.
#pragma once

#include "game/Core/ClaimJournal.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace game {

class OnboardingRewardJournal {
  public:
    OnboardingRewardJournal() = delete;
    static constexpr const char* kFileName = ".onboarding-growth-payout";

    [[nodiscard]] static ClaimJournal& Instance();
    // Runs the payout under the journal; true when it ran and committed.
    static bool Apply(const std::function<void()>& payout) { return Instance().Apply(payout); }
    // At start-up, before any save data is read.
    static bool Recover() { return Instance().Recover(); }
    [[nodiscard]] static std::filesystem::path Journal() { return Instance().Journal(); }
    [[nodiscard]] static const std::vector<std::string>& Keys() { return ClaimJournal::Keys(); }
};

}  // namespace game
