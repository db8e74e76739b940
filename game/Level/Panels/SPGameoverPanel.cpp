#include "game/Level/Panels/SPGameoverPanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Level/Panels/FinallyGameoverPanel.h"
#include "game/Level/Director/LevelFlow.h"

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
    // On the final panel's screen its buttons are the final panel's, already wired.
    if (Shared()) return;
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

bool SPGameoverPanel::Shared() const {
    return gameObject()->GetComponent<FinallyGameoverPanel>() != nullptr;
}

void SPGameoverPanel::OnEnable() {
    // On the final panel's screen the final panel pauses, pops in and sounds; a dead end stops the music.
    if (Shared()) {
        level_flow::StopBgm();
        return;
    }
    EventManager::PauseClock(this);
    if (engine::RectTransform* window = losewindow.get()) {
        window->SetLocalScale(glm::vec3(0.0f));
        engine::DOScale(window, 1.0f, 0.5f).SetEase(engine::Ease::OutSine);
    }
    level_flow::StopBgm();
    level_flow::PlaySound(&Audio::gameOverAudio);
}

void SPGameoverPanel::OnDisable() {
    if (Shared()) return;
    EventManager::ResumeClock(this);
}

}  // namespace game
