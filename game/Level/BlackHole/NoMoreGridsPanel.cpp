/*
 * Chains the banner's slide, its wait and the opening of the lose window through callbacks, each
 * holding a Ref so that a panel gone in the meantime is skipped. The lose window pauses the music
 * and the level clock when it opens, and paused_ records that it still owes the clock a resume.
 * The return button or the disable pays that debt, whichever comes first.
 */
#include "game/Level/BlackHole/NoMoreGridsPanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// One screen height in the units of `t`'s parent: the canvas height when it sits on one.
float ScreenHeightFor(const engine::Transform* t) {
    // The walk starts at the parent, so a RectTransform on the object itself does not count. Only
    // the topmost ancestor is asked for its height; without a parent, or with a plain Transform at
    // the top, the screen height is used.
    for (const engine::Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (!p->parent())
            if (auto* rect = p->GetComponent<engine::RectTransform>()) return rect->rect().height;
    return static_cast<float>(engine::Screen::height());
}

}  // namespace

void NoMoreGridsPanel::OnEnable() {
    engine::Ref<NoMoreGridsPanel> self(this);
    auto afterWait = [self] {
        if (NoMoreGridsPanel* panel = self.get()) {
            panel->wait_ = engine::Tweens::DelayedCall(
                panel->waitTime,
                [self] {
                    if (NoMoreGridsPanel* live = self.get()) live->ShowLoseWindow();
                },
                true);
            panel->wait_.SetTarget(panel->gameObject());
        }
    };
    // The resting place is read before the banner is moved up, because the slide needs it as its
    // end. Without a banner the wait starts at once, so the lose window still opens.
    if (engine::Image* banner = slideImage.get()) {
        engine::Transform* t = banner->transform();
        initialPosition = t->localPosition();
        t->SetLocalPosition(initialPosition + glm::vec3(0, ScreenHeightFor(t), 0));
        slide_ = engine::DOLocalMoveY(t, initialPosition.y, slideDuration)
                     .SetEase(engine::Ease::OutBack)
                     .SetUpdate(true)
                     .OnComplete(afterWait);
    } else {
        afterWait();
    }
}

void NoMoreGridsPanel::OnDisable() {
    // Only the banner's own tweens: the rest of the level's animations go on.
    slide_.Kill(false);
    wait_.Kill(false);
    if (engine::Image* banner = slideImage.get()) engine::Tweens::Kill(banner->transform());
}

void NoMoreGridsPanel::ShowLoseWindow() {
    if (Pages* pages = Pages::Instance()) {
        // The lose window is opened before the banner is hidden. Without a Pages instance the
        // banner only switches itself off.
        pages->Open(LAYERS::NoMoreGridsGameOverPanel);
        pages->Hide(LAYERS::NoMoreGridsPanel, true);
        return;
    }
    gameObject()->SetActive(false);
}

void NoMoreGridsGameOverPanel::Start() {
    if (engine::Button* button = Returnbtn.get()) {
        engine::Ref<NoMoreGridsGameOverPanel> self(this);
        button->onClick().AddListener([self] {
            if (NoMoreGridsGameOverPanel* panel = self.get()) panel->OnReturn();
        });
    }
}

void NoMoreGridsGameOverPanel::OnEnable() {
    level_flow::PauseBgm();
    EventManager::PauseClock(this);
    paused_ = true;
    if (engine::RectTransform* window = losewindow.get(); window && gameObject()->activeInHierarchy()) {
        glm::vec3 p = window->localPosition();
        // Starts one height up and drops to local y 0, whatever y the window was laid out at.
        window->SetLocalPosition({p.x, ScreenHeightFor(window), p.z});
        engine::DOLocalMoveY(window, 0, kDropSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
    level_flow::PlaySound(&Audio::gameOverAudio);
}

void NoMoreGridsGameOverPanel::OnDisable() {
    if (paused_) EventManager::ResumeClock(this);
    paused_ = false;
}

void NoMoreGridsGameOverPanel::OnReturn() {
    level_flow::ResumeBgm();
    if (paused_) EventManager::ResumeClock(this);
    // Cleared before the object is switched off below, so that OnDisable does not resume the clock
    // a second time.
    paused_ = false;
    // The older menu scene is gone: home is "MainScene", as every other panel's way home.
    level_flow::LoadScene("MainScene");
    gameObject()->SetActive(false);
}

}  // namespace game
