// The boost badge's own animation in the level HUD: its entrance pop, a pulse for each final countdown
// second, its clock while the boost runs and its exit.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <vector>

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class LuckyStarHudFeedback : public engine::ComponentBase<LuckyStarHudFeedback> {
  public:
    static constexpr float EntranceSeconds = 0.32f;
    static constexpr float PulseSeconds = 0.45f;

    engine::Ref<engine::Image> Badge;
    engine::Ref<engine::RectTransform> WingStar;
    engine::Ref<engine::Image> WingGlow;
    engine::Ref<engine::Image> DurationFill;
    engine::Ref<engine::Image> EnergyHead;
    engine::Ref<engine::Image> EnergyHighlight;
    std::vector<engine::Ref<engine::Image>> Sparkles;

    // Initialises and resets (before an activation hands over to the boost).
    void Prepare();
    // Draws the entrance at elapsed seconds, clamped to 0..EntranceSeconds.
    void SetEntrance(float elapsed);
    // Shows the badge fully; a hand-off keeps the entrance it had reached.
    void BeginBoost(bool continueEntrance);
    void PulseCountdown();
    // Advances its clock, entrance and pulse.
    void Tick(float deltaTime);
    // Fades, shrinks by up to 15 % and dims its glow, progress 0..1.
    void SetExit(float progress);
    void ResetPresentation();

    [[nodiscard]] float entrance() const { return entrance_; }
    [[nodiscard]] float exitProgress() const { return exit_; }
    [[nodiscard]] int pulses() const { return pulses_; }
    [[nodiscard]] bool boosting() const { return boosting_; }

  private:
    void Apply();

    float entrance_ = EntranceSeconds;
    float exit_ = 0;
    float clock_ = 0;
    float pulseAge_ = -1;
    int pulses_ = 0;
    bool boosting_ = false;
};

}  // namespace game
