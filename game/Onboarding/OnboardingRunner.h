// What the lesson runner tells the rest of the game: whether a blocking lesson is on screen, whether a
// home chapter lesson is due, and which gift the player may pick. While no lesson runs nothing is
// blocked and nothing is due.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace game {

class Object;  // the gift component of the level scene

class OnboardingRunner {
  public:
    OnboardingRunner() = delete;

    // A strong (blocking) lesson's overlay is visible and not leaving.
    [[nodiscard]] static bool StrongActive() { return strongActive_; }
    // A home chapter lesson is due.
    [[nodiscard]] static bool NeedsHomeGuide() { return needsHomeGuide_; }
    // The id of the shown lesson's rule; none while no lesson runs.
    [[nodiscard]] static const std::optional<std::string>& ActiveRule() { return activeRule_; }
    static void SetActiveRule(std::optional<std::string> rule) { activeRule_ = std::move(rule); }
    // Teaching is on, a home lesson is due and the attempt was the first sub-level: the level's end
    // leads home for that lesson.
    [[nodiscard]] static bool ReturnHomeForNextLesson();
    // Whether a gift in the box may be picked now: never while the tutorial's choice dialog is open;
    // always while no strong lesson is shown; during one only the lesson's allowed gift, and only
    // while the lesson waits for the player's action.
    [[nodiscard]] static bool AllowsGift(const Object* gift);

    // Reports a completion ("gift-picked", "match-scored", ...) with a gift id (-1: none). Nothing
    // happens while operation guides are off. No lesson is shown yet, so only what the runner
    // remembers of the attempt is kept: whether the player picked a gift.
    static void Notify(const std::string& completion, int elementId = -1);
    // A gift landed in the dock since the last reset.
    [[nodiscard]] static bool GiftPicked() { return giftPicked_; }

    static void SetStrongActive(bool active) { strongActive_ = active; }
    static void SetNeedsHomeGuide(bool due) { needsHomeGuide_ = due; }
    static void SetChoiceDialogOpen(bool open) { choiceDialogOpen_ = open; }
    // The runner's overlay (its dimming and pointing view) exists and is visible.
    [[nodiscard]] static bool OverlayVisible() { return overlayVisible_; }
    static void SetOverlayVisible(bool visible) { overlayVisible_ = visible; }
    // The running strong lesson's gift and whether it waits for the player (null: no gift of its own).
    static void SetAllowedGift(Object* gift, bool waitingForPlayer);
    static void Reset();

  private:
    static inline bool strongActive_ = false;
    static inline bool needsHomeGuide_ = false;
    static inline bool choiceDialogOpen_ = false;
    static inline bool overlayVisible_ = false;
    static inline bool waitingForPlayer_ = false;
    static inline bool giftPicked_ = false;
    static inline std::optional<std::string> activeRule_;
};

}  // namespace game
