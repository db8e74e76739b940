// The tutorial's view of the home screen: whether the home is uncovered (no screen of the layer
// manager is shown), which feature entries under it show, and the reveal of newly usable entries one
// after another (each grows out of nothing with a sparkle burst and is saved as revealed). The home's
// popup queue opens the day's sign-in and the other popups once the reveals are done.
#pragma once

#include "game/Onboarding/OnboardingEntryView.h"
#include "game/Onboarding/OnboardingRevealGraphic.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Sequence.h"

#include <optional>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class HomeOnboardingView : public engine::ComponentBase<HomeOnboardingView> {
  public:
    // The wait before a sequence's first reveal, and between two reveals (real time).
    static constexpr double kStartDelay = 0.65;
    static constexpr double kBetweenDelay = 0.16;
    // One reveal: growth from a fraction of the rest scale with an out-back ease, the fade-in beside it,
    // a punch, then a rest (unscaled time): 1.25 s in all.
    static constexpr float kStartScale = 0.12f;
    static constexpr float kGrowSeconds = 0.52f;
    static constexpr float kGrowOvershoot = 1.9f;
    static constexpr float kFadeSeconds = 0.18f;
    static constexpr float kPunch = 0.1f;
    static constexpr float kPunchSeconds = 0.35f;
    static constexpr int kPunchVibrato = 2;
    static constexpr float kPunchElasticity = 0.3f;
    static constexpr float kRestSeconds = 0.38f;
    // The sparkle canvas draws this far above the home's root canvas.
    static constexpr int kEffectSortingOffset = 20;

    // Active and enabled, the layer manager exists and none of its screens is active.
    [[nodiscard]] bool IsHomeVisible() const;
    // The reveal sequence runs (its waits included); the home's business-event opening waits meanwhile.
    [[nodiscard]] bool IsRevealingEntries() const { return routine_ != Routine::None; }
    // An entry is waiting for its reveal (entry guides on; an entry that may show, not revealed yet, its
    // parent shown, a gift button in view): the home's popups wait for it.
    [[nodiscard]] bool HasRevealsDue() const;
    // Asks for the entries to be refreshed on a later frame.
    void RequestRefresh() { refreshRequested_ = true; }
    [[nodiscard]] bool IsRefreshRequested() const { return refreshRequested_; }
    // Stops the sequence; an entry halfway through its reveal is put back and hidden again (it was not
    // saved as revealed, so it is revealed from the start next time).
    void CancelReveal();

    // The entries found by the last refresh (destroyed ones read as null).
    [[nodiscard]] std::vector<OnboardingEntryView*> Entries() const;
    // The entry being revealed now.
    [[nodiscard]] OnboardingEntryView* Current() const;
    // The sparkle burst of the current reveal.
    [[nodiscard]] OnboardingRevealGraphic* Effect() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    enum class Routine { None, Waiting, Revealing };

    // The frame's checks: the entry-guide switch, the home in front, lessons and dialogs in the way.
    void CheckFrame();
    void RefreshEntries();
    void StartSequence();
    void StopSequence();
    // One frame of the sequence, after the frame's own checks.
    void StepSequence();
    [[nodiscard]] OnboardingEntryView* NextEntry() const;
    void BeginReveal(OnboardingEntryView* entry);
    void FinishReveal();
    void CreateEffect(const engine::RectTransform* target);
    void ClearEffect();

    std::vector<engine::Ref<OnboardingEntryView>> entries_;
    Routine routine_ = Routine::None;
    double resumeAt_ = 0;  // real time at which a wait ends
    float effectTime_ = 0;
    engine::Ref<OnboardingEntryView> current_;
    engine::Sequence sequence_;
    engine::Ref<engine::GameObject> effectRoot_;
    engine::Ref<OnboardingRevealGraphic> effectGraphic_;
    bool refreshRequested_ = false;
    std::optional<bool> entryTeachingEnabled_;
    bool wasVisible_ = false;
    bool initialized_ = false;
};

}  // namespace game
