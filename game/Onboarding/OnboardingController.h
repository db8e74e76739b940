// The tutorial's static facade: its switches, the saved progress and the operations that change it
// (lessons completed and skipped, entries revealed, the restart from the settings panel), and whether
// a home feature may be used or shown yet.
#pragma once

#include "game/Gifts/FunctionModel.h"
#include "game/Onboarding/OnboardingConfig.h"

#include "engine/events/Event.h"

#include <memory>
#include <string>

namespace engine {
class RectTransform;
}

namespace game {

struct OnboardingProgress;

class OnboardingController {
  public:
    OnboardingController() = delete;

    // ---- switches (recomputed on every read) ----

    // The configuration in force: the remote section when there is one, else the packaged defaults.
    [[nodiscard]] static const OnboardingConfig& GuideConfig();
    [[nodiscard]] static bool HasRemoteConfig();
    // False until the configuration is ready; then the remote section's switch (false without one).
    [[nodiscard]] static bool Enabled();
    [[nodiscard]] static bool OperationGuidesEnabled();
    [[nodiscard]] static bool TeachingEnabled();
    [[nodiscard]] static bool EntryGuidesEnabled();
    [[nodiscard]] static bool AutoOpenSignIn();
    // Teaching is on and the energy lesson or a home lesson is due; the home screen holds back its
    // popups meanwhile.
    [[nodiscard]] static bool HomeGuidesPending();
    // The first gift upgrade is taught: lessons on, the second chapter's first level cleared, the
    // third's not, and the upgrade lesson not done.
    [[nodiscard]] static bool CanTeachUpgrade();

    // ---- saved progress ----

    // The player game data's tutorial record; null before the player's data is loaded.
    [[nodiscard]] static OnboardingProgress* Progress();
    // Saves the player game data; true only when the store kept it.
    static bool Save();
    [[nodiscard]] static bool GuideDone(const std::string& id);
    [[nodiscard]] static bool GuideSkipped(const std::string& id);
    [[nodiscard]] static bool GuideFinished(const std::string& id) {
        return GuideDone(id) || GuideSkipped(id);
    }
    // Records the lesson done (once) and saves; true when it was saved or was done already.
    static bool CompleteGuide(const std::string& id);
    // Skips the strong lesson on screen (through the lesson runner, when there is one).
    static void SkipCurrentGuide();
    // Switches every lesson off for this player, sends the shown one away and says so in a toast.
    static void SkipAllGuides();
    // Starts the tutorial over; the free draws and the upgrade grant stay as they were, so a replay
    // never pays them twice.
    static void RestartTutorials();
    static inline engine::Event<> TutorialsRestarted;
    // The home entry view redraws which entries show (a skip, a restart).
    static inline engine::Event<> EntriesChanged;

    // ---- home features ----

    [[nodiscard]] static bool MeetsCondition(const FunctionModel& function);
    [[nodiscard]] static bool CanUse(const std::shared_ptr<FunctionModel>& function);
    [[nodiscard]] static bool CanUse(FunctionEnum function);
    // CanUse, and the advert-free icon only while the player does not hold "NoMandatoryAds".
    [[nodiscard]] static bool CanShow(FunctionEnum function);
    [[nodiscard]] static bool WasRevealed(FunctionEnum function);
    // Records the feature revealed (once, while the entry guides' switch is on), saves, and announces
    // it with its icon's rectangle.
    static void CompleteReveal(FunctionEnum function, engine::RectTransform* target);
    static inline engine::Event<FunctionEnum, engine::RectTransform*> EntryRevealed;
    // A home feature's entry was tapped; the lessons that wait for a tap listen here.
    static inline engine::Event<FunctionEnum> EntryClicked;
    static void NotifyEntryClicked(FunctionEnum function);

    static void MarkLevelEntered();
    static void MarkSignInClosed();

    // Reads the remote section again on next use (a new configuration, tests).
    static void Reset();
};

}  // namespace game
