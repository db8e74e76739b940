// Reports the thermal and low-power state of an iPhone to the performance presets. This build has no
// native side: the state is always Nominal with both flags off, announced once (forced) when the
// bridge first wakes, before any scene object listens.
#pragma once

#include "game/DevTools/MobilePerformanceLauncher.h"

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"

#include <string>

namespace game::Corvanta::Tools {

class IOSPowerStateBridge : public engine::ComponentBase<IOSPowerStateBridge> {
  public:
    // The bridge, made on an object "IOSPowerStateBridge" kept across scenes when missing.
    static IOSPowerStateBridge* Instance();
    static constexpr bool IsSupported = false;
    [[nodiscard]] static IOSPowerStateInfo CurrentState() { return current_; }
    [[nodiscard]] static IOSThermalState ThermalState() { return current_.ThermalState; }
    [[nodiscard]] static bool LowPowerModeEnabled() { return current_.LowPowerModeEnabled; }
    [[nodiscard]] static bool ShouldEnablePowerSavingMode() { return current_.ShouldEnablePowerSavingMode; }
    // Queries the state and announces it as a forced refresh does.
    static IOSPowerStateInfo Refresh();
    // The native side's notice of a change.
    void OnNativePowerStateChanged(const std::string& message);

    static inline engine::Event<IOSPowerStateInfo> StateChanged;
    static inline engine::Event<bool> PowerSavingModeSuggestionChanged;

  protected:
    void Awake() override;

  private:
    static IOSPowerStateInfo Query();
    static void RefreshInternal(bool force);

    static inline engine::Ref<IOSPowerStateBridge> instance_;
    static inline IOSPowerStateInfo current_;
    static inline bool refreshed_ = false;
};

}  // namespace game::Corvanta::Tools
