// A cooldown on a button: a second click within `cdTime` is dropped, and the button can be greyed out
// meanwhile. It wraps the button's click listeners one frame after start and gives them back on destroy.
// The cooldown runs on real time, so a paused game (time scale 0) does not freeze the button.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>

namespace engine {
class Button;
}

namespace game {

class ButtonClickCd : public engine::ComponentBase<ButtonClickCd> {
  public:
    float cdTime = 1;
    bool disableButtonInCd = true;

    // The guarded click, as if the button had been pressed (cooldown included).
    void SimulateClick();
    [[nodiscard]] bool isInCd() const { return _isInCd; }
    [[nodiscard]] bool isWrapped() const { return wrapped_; }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ProxyClick();
    void Wrap();
    void EndCooldown();

    engine::Ref<engine::Button> _targetBtn;
    bool _isInCd = false;
    engine::UIEvent<> _originClickEvent;
    bool wrapped_ = false;
    bool wrapPending_ = false;
    std::int64_t startFrame_ = 0;
    double cdEndsAt_ = 0;
};

}  // namespace game
