/*
 * Forwards the skip button's click to the level's GameManager, and does nothing when there is
 * none.
 */
#include "game/Level/Panels/PreivewPanel.h"

#include "engine/ui/Button.h"
#include "game/Level/Director/GameManager.h"

namespace game {

void PreivewPanel::OnClickSkipClipButton() {
    if (GameManager* director = GameManager::Existing()) director->HanldeSkipClip();
}

}  // namespace game
