/*
 * Wires the two buttons once in Start; a click plays the normal click sound first, then asks the
 * complete panel to move on or loads the main scene.
 */
#include "game/Level/SettlementScreen.h"

#include "game/Audio/Audio.h"
#include "game/Level/CompletePanel.h"
#include "game/Level/LevelFlow.h"

#include "engine/ui/Button.h"

namespace game {

void SettlementScreen::Start() {
    // The listeners hold this reference and resolve it at each click, so a click after the screen
    // is gone does nothing.
    engine::Ref<SettlementScreen> self(this);
    if (engine::Button* next = nextButton.get())
        next->onClick().AddListener([self] {
            if (SettlementScreen* screen = self.get()) screen->Next();
        });
    if (engine::Button* home = homeButton.get())
        home->onClick().AddListener([self] {
            if (SettlementScreen* screen = self.get()) screen->Home();
        });
}

void SettlementScreen::Next() {
    level_flow::PlaySound(&Audio::normalClickAudio);
    if (CompletePanel* panel = completePanel.get()) panel->ToNextPanel();
}

void SettlementScreen::Home() {
    level_flow::PlaySound(&Audio::normalClickAudio);
    level_flow::LoadScene("MainScene");
}

}  // namespace game
