// The two gift-growth lessons' state and their free draws. The growth lesson runs inside the gift-level
// warning and gives one free draw of a gem box; the failure-growth lesson runs on the page of a level
// lost for weak gifts and gives one more. A draw is stored before it is paid, and paid in one claim of
// the tutorial's payout journal, so a stop mid-payout is undone and the next draw pays the same lines.
#pragma once

#include "game/Economy/IsHasRewardModel.h"
#include "game/Onboarding/OnboardingProgress.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class OnboardingGrowth {
  public:
    OnboardingGrowth() = delete;
    static constexpr const char* DrawTransactionId = "onboarding-growth-diamond-v2";

    // The gift-level warning of a pack was opened: after the third tutorial chapter's first level, the
    // lesson starts (or goes on) for that pack; once its draw was paid it goes on at the upgrade.
    static void Opened(const std::string& packId);
    [[nodiscard]] static const std::string& LastOpenedPack() { return lastPack_; }
    // Guides on, the growth rule not switched off, "growth" not done, a stage under way and the
    // gift-level warning open.
    [[nodiscard]] static bool Active();
    // Stores the stage and saves.
    static bool SetStage(OnboardingGrowthStage stage);
    // The lesson's confirm button.
    static void Confirm();
    // "level-ready": the level the lesson sent the player to has loaded; at the start step, the
    // lesson's own pack and sub-level complete "growth".
    static void LevelReady();
    // The gift options page's bulk upgrade starts: true (the lesson's upgrade runs) only while the lesson
    // is active at its upgrade step and no lesson upgrade runs yet.
    static bool BeginUpgrade();
    // Called however that bulk upgrade ended, when BeginUpgrade answered true; an upgrade that ran to
    // its end moves the lesson to its result.
    static void UpgradeFinished(int count, bool insufficient, bool completed);

    // The lesson offers its free draw of this box.
    [[nodiscard]] static bool IsFreeDraw(int boxId);
    // The stored (or newly drawn) lines, paid once; none when not offered, already drawing, the box
    // gives nothing, or the payout was not committed.
    static std::optional<std::vector<IsHasRewardModel>> Draw(int boxId);
    static void RevealFinished();

    [[nodiscard]] static bool Drawing() { return drawing_; }
    [[nodiscard]] static bool Upgrading() { return upgrading_; }
    static void SetUpgrading(bool upgrading) { upgrading_ = upgrading; }
    // At the earliest start-up point.
    static void Reset() {
        lastPack_.clear();
        drawing_ = false;
        upgrading_ = false;
    }

  private:
    static inline std::string lastPack_;
    static inline bool drawing_ = false;
    static inline bool upgrading_ = false;
};

class OnboardingFailureGrowth {
  public:
    OnboardingFailureGrowth() = delete;
    static constexpr const char* GuideId = "failure-growth";
    static constexpr const char* DrawTransactionId = "onboarding-failure-growth-diamond-v1";

    static constexpr float ReminderSeconds = 5.0f;

    // The not-enough fail page opened: once "growth" is done it is the failure-growth window, and the
    // first time the draw is granted.
    static void Opened(engine::Component* page);
    [[nodiscard]] static engine::Component* Window() { return window_.get(); }
    // Guides on and the failure-growth rule not switched off.
    [[nodiscard]] static bool Enabled();
    // Enabled, and the window's page is alive and shown.
    [[nodiscard]] static bool IsWindowActive();
    // The page is shown and is the screen manager's top screen.
    [[nodiscard]] static bool IsTopWindow();
    // The top screen, with its options block shown and through its entrance.
    [[nodiscard]] static bool OptionsReady();
    // Completes "failure-growth".
    static void Confirm();

    // The box of the draw: the one stored, else the lowest gem-priced box card of the loaded scenes
    // whose box is configured (stored once found); -1 while there is none.
    static int ResolveBox();
    [[nodiscard]] static bool IsFreeDraw(int boxId);
    static std::optional<std::vector<IsHasRewardModel>> Draw(int boxId);

    [[nodiscard]] static bool ReminderShown() { return reminderShown_; }
    [[nodiscard]] static float ReminderUntil() { return reminderUntil_; }
    // The reminder was shown and stays until then (unscaled time).
    static void ShowReminderUntil(float until) {
        reminderShown_ = true;
        reminderUntil_ = until;
    }
    // The skip dialog's open time does not count against the reminder.
    static void ShiftReminder(float seconds) { reminderUntil_ += seconds; }
    [[nodiscard]] static bool Drawing() { return drawing_; }
    // At the earliest start-up point and when the tutorial restarts.
    static void Reset() {
        window_ = nullptr;
        reminderShown_ = false;
        reminderUntil_ = 0;
        drawing_ = false;
    }

  private:
    static inline engine::Ref<engine::Component> window_;
    static inline bool reminderShown_ = false;
    static inline float reminderUntil_ = 0;
    static inline bool drawing_ = false;
};

}  // namespace game
