// The vignette of the level's post-processing volume: off at start, a red alarm pulse while the level
// is in danger (the dock's notice), and a fade back to nothing when the danger passes.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"

#include <memory>

namespace engine {
class Vignette;
class Volume;
}  // namespace engine

namespace game {

class GlobalVolumeManager : public engine::ComponentBase<GlobalVolumeManager> {
  public:
    GlobalVolumeManager() = default;
    // A copy starts without a pulse of its own.
    GlobalVolumeManager(const GlobalVolumeManager& other);

    engine::Ref<engine::Volume> volume;
    engine::Vignette* vignette = nullptr;
    float alarmIntensityMin = 0.3f;
    float alarmIntensityMax = 0.5f;
    float alarmSpeed = 1.5f;  // each rise and each fall lasts 1 / alarmSpeed seconds
    engine::Color alarmColor{1, 0, 0, 1};

    void OnGameIsInDanger(bool isDangerous);
    [[nodiscard]] bool IsPulsing() const { return alarmCoroutine_ != nullptr; }
    // Pulses started so far (tests read it).
    [[nodiscard]] int PulseCount() const { return pulses_; }
    [[nodiscard]] float Intensity() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> AlarmPulse(engine::CancellationToken token);
    engine::Task<void> Fade(float from, float to, float duration, engine::CancellationToken token);

    std::unique_ptr<engine::CancellationTokenSource> alarmCoroutine_;
    std::unique_ptr<engine::CancellationTokenSource> fade_;
    int pulses_ = 0;
};

}  // namespace game
