/*
 * Hooks the close button on enable; a click deactivates this object.
 */
#include "game/UI/Layers/DwonLOadTypeSelect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void DwonLOadTypeSelect::OnEnable() {
    if (engine::Button* button = closeBtn.get())
        button->onClick().AddListener(engine::Bind<&DwonLOadTypeSelect::CloseSelf>(this));
}

void DwonLOadTypeSelect::OnDisable() {
    // Removes the listeners that other code put on the button too, not just CloseSelf.
    if (engine::Button* button = closeBtn.get()) button->onClick().RemoveAllListeners();
}

void DwonLOadTypeSelect::CloseSelf() {
    gameObject()->SetActive(false);
}

}  // namespace game
