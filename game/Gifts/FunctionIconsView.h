// Two pack offers that take turns in one home slot: the mini pack and the advert-free pack. Every few
// seconds the shown icon shrinks away and the other grows in its place; a player who owns the
// advert-free privilege keeps the mini pack. While the tutorial runs both stay at full size, since it
// takes the pair apart and reveals each icon on its own.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>

namespace game {

class FunctionIconView;

class FunctionIconsView : public engine::ComponentBase<FunctionIconsView> {
  public:
    static constexpr double kFirstSwitchSeconds = 0.5;
    static constexpr double kSwitchSeconds = 5.0;
    static constexpr float kTurnSeconds = 1.0f;

    engine::Ref<FunctionIconView> functionIconMiniPack;
    engine::Ref<FunctionIconView> functionIconAdFree;
    int _iconShowIndex = 0;  // 0: the mini pack shows, 1: the advert-free pack

    // The mini pack in place, the advert-free pack shrunk away.
    void Init();
    // One turn: the shown icon shrinks, then the other grows. A player who now owns the advert-free
    // privilege gets the mini pack back and the turns stop.
    void SwitchIcon();
    // Stops the turns and the icons' running tweens (the tutorial takes the pair apart).
    void StopSwitching();
    [[nodiscard]] bool IsSwitching() const { return repeating_ != nullptr; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> SwitchLoop(engine::CancellationToken token);
    [[nodiscard]] FunctionIconView* Shown() const;
    [[nodiscard]] FunctionIconView* Other() const;
    static bool IsTweening(const FunctionIconView* icon);
    static void KillTweens(FunctionIconView* icon);

    std::shared_ptr<engine::CancellationTokenSource> repeating_;
};

}  // namespace game
