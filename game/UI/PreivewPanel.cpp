/*
 * Forwards a press of the skip button to the game manager's HanldeSkipClip; without a button or a
 * manager nothing happens.
 */
#include "game/UI/PreivewPanel.h"

#include "engine/ui/Button.h"
#include "game/Level/GameManager.h"

namespace game {

void PreivewPanel::Awake() {
    if (engine::Button* skip = skipClipButton.get())
        skip->onClick().AddListener(engine::Bind<&PreivewPanel::OnClickSkipClipButton>(this));
}

void PreivewPanel::OnClickSkipClipButton() {
    if (GameManager* director = GameManager::Existing()) director->HanldeSkipClip();
}

}  // namespace game
