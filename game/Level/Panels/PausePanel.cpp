/*
 * Holds the level clock and the combo while the panel is enabled, and pulses three dots in a loop.
 * Each hold is taken in OnEnable and given back in OnDisable under the same key, this panel, so
 * the two must stay paired. Continue only asks for the screen to be hidden; the release is left to
 * OnDisable, which covers other ways of closing as well.
 */
#include "game/Level/Panels/PausePanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/Level/Score/ComboManager.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace game {

namespace {
constexpr float kDotSeconds = 0.5f;
constexpr float kDotGrown = 1.4f;

engine::Task<void> Wait(engine::Tween tween) {
    // A killed tween is no longer active, so the wait ends for it too and not only for one that
    // plays to its end.
    auto done = engine::WaitUntil([tween] { return !tween.IsActive() || tween.IsComplete(); });
    co_await done;
}
}  // namespace

void PausePanel::Start() {
    engine::Ref<PausePanel> self(this);
    if (engine::Button* go = continuebtn.get())
        go->onClick().AddListener([self] {
            if (PausePanel* panel = self.get()) panel->OnClickcontinue();
        });
    // The scene's exit: the quit confirmation.
    if (engine::Button* exit = Exitbtn.get())
        exit->onClick().AddListener([] {
            if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::SureQuitPanel);
        });
}

void PausePanel::OnEnable() {
    EventManager::PauseClock(this);
    // The combo's window waits with the clock, or a pause would cost the player the combo.
    if (ComboManager* combo = ComboManager::Existing()) combo->Pause(this);
    // The last showing may have been cut off in mid-pulse with a dot at up to 1.4 times its size,
    // so each one starts again from 1.
    for (auto* dot : {point1.get(), point2.get(), point3.get()})
        if (dot) dot->SetLocalScale(glm::vec3(1.0f));
    AnimateDots().BindTo(this).Forget();
}

void PausePanel::OnDisable() {
    for (auto* dot : {point1.get(), point2.get(), point3.get()})
        if (dot) engine::Tweens::Kill(dot);
    EventManager::ResumeClock(this);
    if (ComboManager* combo = ComboManager::Existing()) combo->Resume(this);
}

void PausePanel::OnClickcontinue() {
    level_flow::HideScreen(gameObject());
    level_flow::PlaySound(&Audio::normalClickAudio);
}

engine::Task<void> PausePanel::AnimateDots() {
    engine::Ref<PausePanel> self(this);
    // One pass has four waits of 0.5 s, about 2 s in all: the three dots grow in turn, then the
    // last one shrinks.
    while (self.get() && isActiveAndEnabled()) {
        engine::Transform* a = point1.get();
        engine::Transform* b = point2.get();
        engine::Transform* c = point3.get();
        if (!a || !b || !c) co_return;
        auto t1 = Wait(engine::DOScale(a, kDotGrown, kDotSeconds));
        co_await t1;
        // Not waited for, so this dot shrinks while the next one grows.
        engine::DOScale(a, 1.0f, kDotSeconds);
        auto t2 = Wait(engine::DOScale(b, kDotGrown, kDotSeconds));
        co_await t2;
        engine::DOScale(b, 1.0f, kDotSeconds);
        auto t3 = Wait(engine::DOScale(c, kDotGrown, kDotSeconds));
        co_await t3;
        // This shrink is waited for, so that the next pass starts with the dots at rest.
        auto t4 = Wait(engine::DOScale(c, 1.0f, kDotSeconds));
        co_await t4;
    }
}

}  // namespace game
