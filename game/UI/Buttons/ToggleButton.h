// A plain two-state switch: one object shows while on, the other while off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

class ToggleButton : public engine::ComponentBase<ToggleButton> {
  public:
    engine::Ref<engine::GameObject> goOn;
    engine::Ref<engine::GameObject> goOff;

    void SetState(bool isOn);
    [[nodiscard]] bool IsOn() const { return _isOn; }

  private:
    bool _isOn = false;
};

}  // namespace game
