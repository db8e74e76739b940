/*
 * Stages the warning content with timed tasks and tweens. Start plays the shake and the button
 * intro once, outside the level scene, while each enable restarts the hints and the guide loop.
 * Those two share one token source, cancelled on disable; the intro has its own, cancelled on
 * destroy. Display is the common entrance for hints and buttons.
 */
#include "game/Level/Panels/AnimBrokenHeart.h"

#include "game/Level/Hud/GuideArea.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

void Hide(engine::Transform* t) {
    if (t) t->gameObject()->SetActive(false);
}

bool InLevelScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene && scene->name() == "GameScene";
}

}  // namespace

void AnimBrokenHeart::Display(engine::Transform* element, float duration) {
    if (!element) return;
    // The current position is taken as the resting place before the element is moved: one at y =
    // 40 starts at -60 and rises back to 40.
    const glm::vec3 at = element->localPosition();
    if (auto* group = element->gameObject()->GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(0);
        engine::DOFade(group, 1.0f, duration).SetEase(engine::Ease::OutSine);
    }
    element->gameObject()->SetActive(true);
    element->SetLocalScale(glm::vec3(1));
    element->SetLocalPosition(at - glm::vec3(0, 100, 0));
    engine::DOLocalMove(element, at, duration).SetEase(engine::Ease::OutQuad);
}

void AnimBrokenHeart::Start() {
    // The shake greets the player on the home; over a lost level it would only distract.
    if (InLevelScene()) return;
    Hide(buttons.get());
    engine::DOShakePosition(transform(), 0.5f, glm::vec3(20, 10, 0), 15, 90.0f, false, true)
        .SetEase(engine::Ease::OutSine);
    engine::DOLocalMoveY(transform(), 180.0f, 0.1f).SetEase(engine::Ease::InQuad);
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetAlpha(0.1f);
    // Kept apart from `running_` because Start does not run again: if a disable cancelled the
    // intro, the buttons would stay hidden.
    intro_ = std::make_shared<engine::CancellationTokenSource>();
    ShowButtons(intro_->Token()).BindTo(this).Forget();
}

engine::Task<void> AnimBrokenHeart::ShowButtons(engine::CancellationToken token) {
    try {
        co_await engine::Delay(1.0, engine::Clock::Game, token);
        // Looked up after the wait, as the container may have gone in the meantime.
        engine::Transform* container = buttons.get();
        if (!container) co_return;
        container->gameObject()->SetActive(true);
        // The children are hidden before their turn comes. The first appears about 1.6 s after the
        // start (1.0 + 0.5 + 0.1) and the others follow 0.1 s apart, so their 0.3 s entrances
        // overlap.
        for (int i = 0; i < container->childCount(); ++i) Hide(container->GetChild(i));
        co_await engine::Delay(0.5, engine::Clock::Game, token);
        for (int i = 0; i < container->childCount(); ++i) {
            co_await engine::Delay(0.1, engine::Clock::Game, token);
            Display(container->GetChild(i), 0.3f);
        }
    } catch (const engine::OperationCanceledException&) {
    }
}

void AnimBrokenHeart::OnEnable() {
    // Ends the previous pair of tasks, so enabling again cannot leave two guide loops running.
    Cancel();
    running_ = std::make_shared<engine::CancellationTokenSource>();
    StageHints(running_->Token()).BindTo(this).Forget();
    GuideLoop(running_->Token()).BindTo(this).Forget();
}

void AnimBrokenHeart::OnDisable() {
    Cancel();
}

void AnimBrokenHeart::OnDestroy() {
    Cancel();
    if (intro_) intro_->Cancel();
}

void AnimBrokenHeart::Cancel() {
    if (!running_) return;
    running_->Cancel();
    running_.reset();
}

// The gift hint comes at 0.3 s and the upgrade hint at 1.6 s, counted from the enable.
engine::Task<void> AnimBrokenHeart::StageHints(engine::CancellationToken token) {
    Hide(upgradeHint.get());
    Hide(levelGiftHint.get());
    try {
        co_await engine::Delay(0.3, engine::Clock::Game, token);
        Display(levelGiftHint.get(), 0.3f);
        co_await engine::Delay(1.3, engine::Clock::Game, token);
        Display(upgradeHint.get(), 0.3f);
    } catch (const engine::OperationCanceledException&) {
    } catch (...) {
        // Cancelling is a normal end and stays silent; other errors are logged here because nobody
        // awaits this task.
        engine::Debug::LogException(std::current_exception());
    }
}

engine::Task<void> AnimBrokenHeart::GuideLoop(engine::CancellationToken token) {
    try {
        // With 3 s first and 5 s between, the checks fall at about 3, 8 and 13 s.
        co_await engine::Delay(kGuideFirstSeconds, engine::Clock::Game, token);
        while (true) {
            CheckNeedGuide();
            co_await engine::Delay(kGuideEverySeconds, engine::Clock::Game, token);
        }
    } catch (const engine::OperationCanceledException&) {
    }
}

void AnimBrokenHeart::CheckNeedGuide() {
    GuideArea* area = guideArea.get();
    if (!area || area->IsGuideShowing()) return;
    // The task is bound to the area and takes no token, so Cancel() does not reach it.
    area->ShowGuide(nullptr, 0.3f).BindTo(area).Forget();
}

}  // namespace game
