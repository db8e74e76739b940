/*
 * Writes its caption to the Text on its own object, and does nothing without one.
 */
#include "game/UI/Buttons/Level.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void Level::OnEnable() {
    if (auto* text = gameObject()->GetComponent<engine::Text>()) {
        text->SetRichText(true);
        text->SetText("Play");
    }
}

}  // namespace game
