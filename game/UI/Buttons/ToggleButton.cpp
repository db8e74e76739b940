/*
 * Stores the state and shows the matching object; either object may be unset.
 */
#include "game/UI/Buttons/ToggleButton.h"

#include "engine/core/GameObject.h"

namespace game {

void ToggleButton::SetState(bool isOn) {
    _isOn = isOn;
    if (engine::GameObject* on = goOn.get()) on->SetActive(isOn);
    if (engine::GameObject* off = goOff.get()) off->SetActive(!isOn);
}

}  // namespace game
