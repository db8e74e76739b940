// The level's countdown on the HUD: counts the level's time down on game time, shows it as
// minutes:seconds, stands still while the game is paused, an advert plays or the level is won, and ends
// the attempt with a game over (not final) on the frame after the time went below zero.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class Clock : public engine::ComponentBase<Clock> {
  public:
    // Added by the time tool, and by a resume after the clock's own time-out (a revive).
    static constexpr float kExtraSeconds = 60.0f;
    static constexpr double kStartWaitSeconds = 1.5;

    engine::Ref<engine::Text> timertmp;
    float totalTime = 600.0f;
    engine::Ref<engine::GameObject> GameoverPanel;  // kept for the scene; nothing reads it
    float remainingTime = 0.0f;
    bool isRunning = true;

    void PauseClock();
    void ResumeClock();
    void PauseTimer();
    void ResumeTimer();
    void UpdateTimerDisplay();
    // "{0:00}:{1:00}" of floored minutes and seconds; below zero reads as zero.
    [[nodiscard]] static std::string FormatTime(float seconds);
    // The clock stopped itself at zero and no resume has given time back since.
    [[nodiscard]] bool EndedByTimeout() const { return endedByTimeout_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    [[nodiscard]] static bool HeldStill();
    bool endedByTimeout_ = false;
};

}  // namespace game
