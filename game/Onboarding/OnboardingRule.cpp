/*
 * Holds the built-in lessons as one table and answers lookups in it. Defaults makes a new list on
 * each call, while Table keeps one copy for the whole run, which both BuiltIn lookups search.
 * BuiltInRules wraps another new list for the configuration. HasKnownValues tests a record's
 * enumerations by number, since a record from outside may hold numbers that no enumerator has.
 */
#include "game/Onboarding/OnboardingRule.h"

#include "game/Onboarding/OnboardingConfig.h"

#include <array>

namespace game {

namespace {

using T = OnboardingTrigger;
using F = FingerMoveType;
using P = OnboardingPause;

OnboardingRule Row(const char* id, T trigger, bool strong, int priority, const char* text, const char* target,
                   F gesture, P pause, P explanation, const char* completion) {
    OnboardingRule r;
    r.Id = id;
    r.Trigger = trigger;
    r.Strong = strong;
    r.Priority = priority;
    r.TextKey = text;
    r.Target = target;
    r.Gesture = gesture;
    r.Pause = pause;
    r.ExplanationPause = explanation;
    r.Enabled = true;
    r.Completion = completion;
    return r;
}

// References and pointers returned by BuiltIn point into this list. It is const and lives to the
// end of the program, so callers may keep them.
const std::vector<OnboardingRule>& Table() {
    static const std::vector<OnboardingRule> table = OnboardingRule::Defaults();
    return table;
}

}  // namespace

// Each trigger may appear once: the lookup by trigger stops at the first match and would never
// reach a second row. Ids also serve as keys for finished and skipped lessons, so renaming one
// detaches it from stored progress.
std::vector<OnboardingRule> OnboardingRule::Defaults() {
    // Completions "confirm", "danger-cleared", "growth-entered" and "celebration-finished" are never
    // reported: those lessons end through their own logic.
    return {
        Row("failure-growth", T::FailureGrowth, true, 80, "FailureGrowthIntro", "", F::None, P::None, P::None,
            ""),
        Row("failure-growth-reminder", T::FailureGrowthReminder, false, 15, "FailureGrowthReminder",
            "growth-box", F::None, P::None, P::None, ""),
        Row("energy-restore", T::EnergyRestore, true, 110, "EnergyRestore", "energy-restore", F::Jump,
            P::None, P::None, "energy-restored"),
        Row("first-home", T::FirstHome, true, 50, "Welcome", "start", F::Jump, P::Timers, P::Full,
            "level-ready"),
        Row("first-match", T::FirstMatch, true, 50, "Match", "gift", F::Jump, P::Timers, P::Full,
            "match-scored"),
        Row("first-score", T::FirstScore, true, 50, "Progress", "progress", F::None, P::Full, P::Full,
            "confirm"),
        Row("second-date", T::SecondDate, true, 50, "Swipe", "carousel", F::Down, P::None, P::Full,
            "level-ready"),
        Row("third-date", T::ThirdDate, true, 50, "UpgradeIntro", "gift-entry", F::Jump, P::None, P::Full,
            "gift-upgraded"),
        Row("lucky-star", T::LuckyStar, true, 40, "Lucky", "lucky", F::Jump, P::None, P::Full,
            "lucky-activated"),
        Row("free-revive", T::Revive, true, 100, "Revive", "revive", F::Jump, P::None, P::None, "revived"),
        Row("fourth-date", T::FourthDate, true, 50, "QuickSelect", "role-ready", F::Jump, P::None, P::Full,
            "level-ready"),
        Row("growth", T::Growth, true, 50, "GrowthIntro", "growth-box", F::Jump, P::None, P::None,
            "growth-entered"),
        Row("chapter-celebration", T::ChapterCelebration, true, 60, "CelebrateFirst", "", F::None, P::None,
            P::None, "celebration-finished"),
        Row("opening-hint", T::OpeningHint, false, 5, "DateWaiting", "dock", F::None, P::None, P::None,
            "gift-picked"),
        Row("dock-danger", T::DockDanger, false, 10, "Danger", "dock", F::None, P::None, P::Full,
            "danger-cleared"),
    };
}

const OnboardingRule& OnboardingRule::BuiltIn(OnboardingTrigger trigger) {
    for (const OnboardingRule& rule : Table())
        if (rule.Trigger == trigger) return rule;
    return Table().front();  // unreachable for a known trigger
}

// The id must match exactly. Keys from LessonKey with a package added find nothing here.
const OnboardingRule* OnboardingRule::BuiltIn(const std::string& id) {
    for (const OnboardingRule& rule : Table())
        if (rule.Id == id) return &rule;
    return nullptr;
}

// The limits are the highest number of each enumeration and must grow with it, or a rule using the
// new value is refused. A Trigger of 14 passes; 15 or -1 does not.
bool OnboardingRule::HasKnownValues() const {
    const auto in = [](auto value, int last) {
        const int n = static_cast<int>(value);
        return n >= 0 && n <= last;
    };
    return in(Trigger, 14) && in(Gesture, 4) && in(Pause, 2) && in(ExplanationPause, 2);
}

std::vector<engine::json::Lenient<OnboardingRule>> OnboardingConfig::BuiltInRules() {
    std::vector<engine::json::Lenient<OnboardingRule>> list;
    // Moves out of a list made for this loop, so the shared table stays whole.
    for (OnboardingRule& rule : OnboardingRule::Defaults()) list.emplace_back(std::move(rule));
    return list;
}

}  // namespace game
