/*
 * Runs the game-over panel on its own: enabling it pauses the level clock, pops the window in and
 * swaps the music for the game-over sound, and disabling it releases the clock. The pause is held
 * under this panel's pointer, so both calls must pass the same one.
 */
#include "game/Level/SPGameoverPanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Level/FinallyGameoverPanel.h"
#include "game/Level/LevelFlow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void SPGameoverPanel::Start() {
    // The retry and home buttons act as the final panel's; the coin ways have no behaviour.
    for (auto* hidden : {CoinRetrybtn.get(), CoinADbtn.get()})
        if (hidden) hidden->gameObject()->SetActive(false);
    if (engine::Text* text = currencytext.get()) text->gameObject()->SetActive(false);
    // The listeners hold a Ref and test it on each click, so a click that finds the panel gone
    // does nothing.
    engine::Ref<SPGameoverPanel> self(this);
    if (engine::Button* retry = Retrybtn.get())
        retry->onClick().AddListener([self] {
            if (SPGameoverPanel* panel = self.get()) FinallyGameoverPanel::RetryLevel(panel->nextScene);
        });
    if (engine::Button* back = Returnbtn.get())
        back->onClick().AddListener([self] {
            if (self.get()) level_flow::LoadScene("MainScene");
        });
}

void SPGameoverPanel::OnEnable() {
    EventManager::PauseClock(this);
    if (engine::RectTransform* window = losewindow.get()) {
        // Starting from 0 makes the pop visible on every opening, not just the first.
        window->SetLocalScale(glm::vec3(0.0f));
        engine::DOScale(window, 1.0f, 0.5f).SetEase(engine::Ease::OutSine);
    }
    level_flow::StopBgm();
    level_flow::PlaySound(&Audio::gameOverAudio);
}

void SPGameoverPanel::OnDisable() {
    EventManager::ResumeClock(this);
}

}  // namespace game
