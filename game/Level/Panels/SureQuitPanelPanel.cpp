/*
 * Asks for confirmation before the level is left, holding the level clock and the music while it
 * is open. OnEnable takes a clock pause under this panel's own pointer, and OnDisable and Restart
 * release it under the same pointer. Start wires the two buttons to ReturnMainMenu and Restart,
 * which either load a scene or, in black-hole mode, hand over to the settlement panel of the HUD.
 */
#include "game/Level/Panels/SureQuitPanelPanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/Store/QvbClickEventData.h"
#include "game/Store/QvbPublisher.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {

void SureQuitPanelPanel::Start() {
    engine::Ref<SureQuitPanelPanel> self(this);
    if (engine::Button* back = Returnbtn.get())
        back->onClick().AddListener([self] {
            if (SureQuitPanelPanel* panel = self.get()) panel->ReturnMainMenu();
        });
    if (engine::Button* retry = Restartbtn.get())
        retry->onClick().AddListener([self] {
            if (SureQuitPanelPanel* panel = self.get()) panel->Restart();
        });
}

void SureQuitPanelPanel::OnEnable() {
    if (engine::Button* retry = Restartbtn.get()) {
        // The pulse loops without end, so the one from an earlier opening has to go before a new
        // one drives the same scale.
        buttonTween.Kill();
        if (retry->interactable())
            buttonTween = engine::DOScale(retry->transform(), glm::vec3(1.1f, 1.1f, 1.0f), 0.5f)
                              .SetEase(engine::Ease::InOutQuad)
                              .SetLoops(-1, engine::LoopType::Yoyo);
        else
            retry->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    EventManager::PauseClock(this);
    if (engine::RectTransform* window = losewindow.get()) {
        // The tween grows from the current scale; without this reset a reopened window would
        // already stand at 1 and show no pop.
        window->SetLocalScale(glm::vec3(0.0f));
        engine::DOScale(window, 1.0f, 0.5f).SetEase(engine::Ease::OutSine);
    }
    level_flow::PauseBgm();
}

// The clock's pauses are held per screen, so closing the confirmation lets its own pause go; the pause
// panel behind it keeps the clock stopped until it is continued.
void SureQuitPanelPanel::OnDisable() {
    EventManager::ResumeClock(this);
}

void SureQuitPanelPanel::ReturnMainMenu() {
    // The black-hole challenge ends in its points settlement within the level scene, so no scene
    // is loaded here.
    if (Cache::Game_cache::mode == Gamemode::BlackHolemode) {
        GamePanel* hud = GamePanel::Instance();
        if (engine::GameObject* settlement = hud ? hud->PointsSettlementPanel.get() : nullptr)
            settlement->SetActive(true);
        if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::SureQuitPanel);
        return;
    }
    level_flow::LoadScene("MainScene");
}

void SureQuitPanelPanel::Restart() {
    // Checked before anything changes: when no level can be started, the panel stays open with
    // clock and music still held.
    if (!level_flow::CanStartLevel()) {
        level_flow::ShowNotEnoughEnergy();
        return;
    }
    QvbPublisher::PublishEvent(QvbClickEventData(QvbBtnIds::Level_ChallengeFailed_Retry));
    if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::SureQuitPanel);
    level_flow::LoadScene(nextScene);
    level_flow::PlaySound(&Audio::normalClickAudio);
    level_flow::ResumeBgm();
    EventManager::ResumeClock(this);
}

}  // namespace game
