// One lesson of the tutorial as a record: what triggers it, whether it blocks the screen, how much it
// matters, what it says and points at, how it pauses the level and which completion ends it. The game
// carries fifteen built-in rules; the remote configuration may replace any of them by trigger.
#pragma once

#include "game/Onboarding/GameplayPause.h"

#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

enum class OnboardingTrigger : int {
    FirstHome = 0,
    FirstMatch = 1,
    FirstScore = 2,
    SecondDate = 3,
    ThirdDate = 4,
    LuckyStar = 5,
    Revive = 6,
    DockDanger = 7,
    FourthDate = 8,
    Growth = 9,
    OpeningHint = 10,
    ChapterCelebration = 11,
    EnergyRestore = 12,
    FailureGrowth = 13,
    FailureGrowthReminder = 14,
};

// The motion of the guide's pointing hand.
enum class FingerMoveType : int { None = 0, LeftRight = 1, UpDown = 2, Jump = 3, Down = 4 };

struct OnboardingRule {
    std::string Id;
    OnboardingTrigger Trigger = OnboardingTrigger::FirstHome;
    bool Strong = true;
    int Priority = 50;
    std::string TextKey;
    // The target key the lesson points at; empty: no target.
    std::string Target;
    FingerMoveType Gesture = FingerMoveType::Jump;
    OnboardingPause Pause = OnboardingPause::Timers;
    OnboardingPause ExplanationPause = OnboardingPause::Full;
    bool Enabled = true;
    std::string Completion;

    // A new list of the fifteen built-in rules, in table order.
    [[nodiscard]] static std::vector<OnboardingRule> Defaults();
    // The built-in rule of a trigger (every trigger has exactly one).
    [[nodiscard]] static const OnboardingRule& BuiltIn(OnboardingTrigger trigger);
    // The built-in rule of an id; null for an id that is none of the fifteen.
    [[nodiscard]] static const OnboardingRule* BuiltIn(const std::string& id);
    // Whether every enumeration of the record names one of its values (a remote rule may not).
    [[nodiscard]] bool HasKnownValues() const;
};
ENGINE_JSON_RECORD(OnboardingRule, Id, Trigger, Strong, Priority, TextKey, Target, Gesture, Pause,
                   ExplanationPause, Enabled, Completion)

}  // namespace game
