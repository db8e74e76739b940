// The tutorial's switches and the home features' entry rules, over the saved tutorial progress.
#pragma once

#include "game/Gifts/FunctionModel.h"
#include "game/Onboarding/OnboardingConfig.h"

#include "engine/events/Event.h"

#include <memory>

namespace game {

struct OnboardingProgress;

class OnboardingController {
  public:
    OnboardingController() = delete;

    // The configuration in force: the remote section when there is one, else the packaged defaults.
    [[nodiscard]] static const OnboardingConfig& GuideConfig();
    [[nodiscard]] static bool HasRemoteConfig();

    // False until the configuration is ready; then the remote section's switch (false without one).
    [[nodiscard]] static bool Enabled();
    [[nodiscard]] static bool OperationGuidesEnabled();
    [[nodiscard]] static bool TeachingEnabled();
    [[nodiscard]] static bool EntryGuidesEnabled();
    [[nodiscard]] static bool AutoOpenSignIn();
    // Teaching is on and a home lesson is due; the home screen holds back its popups meanwhile.
    [[nodiscard]] static bool HomeGuidesPending();

    [[nodiscard]] static bool MeetsCondition(const FunctionModel& function);
    [[nodiscard]] static bool CanUse(const std::shared_ptr<FunctionModel>& function);
    [[nodiscard]] static bool CanUse(FunctionEnum function);
    [[nodiscard]] static bool WasRevealed(FunctionEnum function);

    // A home feature's entry was tapped; the lessons that wait for a tap listen here.
    static inline engine::Event<FunctionEnum> EntryClicked;
    static void NotifyEntryClicked(FunctionEnum function);

    // Starts the tutorial over: no lesson running, tutorials on, no completed or skipped guide, role
    // lesson, pending celebration or revealed entry, the growth lessons from the start; saved, then
    // announced through TutorialsRestarted (the home tutorial view refreshes on it).
    static void RestartTutorials();
    static inline engine::Event<> TutorialsRestarted;

    static void MarkLevelEntered();
    static void MarkSignInClosed();

    // Reads the remote section again on next use (a new configuration, tests).
    static void Reset();

    // The saved tutorial progress (the home's role pop-over records its lesson choices in it) and its
    // save.
    static OnboardingProgress* Progress();
    static void SaveProgress();
};

}  // namespace game
