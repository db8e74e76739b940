// The energy counter of the home top bar, and what drives energy regeneration: while it is enabled it
// checks about once a second of unscaled time whether a period of HpValueRestoreMinutes has passed on
// the device's UTC clock, and then grants one unit below HpValueRestoreOfflineLimit. Nothing
// regenerates while no counter is enabled; missed periods are not made up.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class HeartPanel : public engine::ComponentBase<HeartPanel> {
  public:
    // The preference of the second (UTC, since 1970) at which the current period began; 0: none yet.
    static constexpr const char* kLastRestoreEnergyTime = "LastRestoreEnergyTime";
    static constexpr float kAnimationSeconds = 0.3f;
    static constexpr float kAnimationDelay = 0.85f;

    engine::Ref<engine::Button> btnHeart;  // optional
    engine::Ref<engine::Text> txtHeart;
    float lastUpdateTime = 0;  // the unscaled time of the last periodic check

    // One regeneration check, then the displayed energy (unless the counter is animating).
    void CalcAndShowHeart();
    // One check at once, then the periodic check.
    void UpdateUI();
    // Listener of EventManager::OnEnergyUpdate: rolls the counter to the displayed energy.
    void OnEnergyUpdate(int amountChange, std::string stage);
    // Listener of RewardPresentation::OnSilentRefresh: the displayed energy at once.
    void SyncDisplayedEnergy();
    void OnClickHeart();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> PeriodicCheck(engine::CancellationToken token);

    std::shared_ptr<engine::CancellationTokenSource> checks_;
};

}  // namespace game
