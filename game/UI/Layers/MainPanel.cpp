/*
 * Slides the two side columns of the panel and switches its red dot. Each enable parks the columns
 * outside, starts the enter slide and subscribes to the red-dot event; each disable stops the
 * slides and unsubscribes. The two tween handles are shared, so a new slide first kills the
 * running one.
 */
#include "game/UI/Layers/MainPanel.h"

#include "game/Core/EventManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void MainPanel::OnEnable() {
    KillColumnTweens();
    // The columns start at x -300 and +300 with their y kept, so the enter slide has a distance to
    // cover on its way to 0.
    if (engine::RectTransform* left = MLeftRec.get())
        left->SetAnchoredPosition({-kColumnOffset, left->anchoredPosition().y});
    if (engine::RectTransform* right = MRightRec.get())
        right->SetAnchoredPosition({kColumnOffset, right->anchoredPosition().y});
    PlayMiddlePanelAnim(true, 0.6f);
    EventManager::OnRedDotChanged.Subscribe(engine::Bind<&MainPanel::RedEvent>(this));
}

void MainPanel::OnDisable() {
    KillColumnTweens();
    EventManager::OnRedDotChanged.Unsubscribe(engine::Bind<&MainPanel::RedEvent>(this));
}

void MainPanel::KillColumnTweens() {
    mLeftTween.Kill();
    mRightTween.Kill();
}

void MainPanel::PlayMiddlePanelAnim(bool isEnter, float duration, std::function<void()> onComplete) {
    KillColumnTweens();
    // OutBack runs a little past the target and settles; InBack first pulls back the other way.
    const engine::Ease ease = isEnter ? engine::Ease::OutBack : engine::Ease::InBack;
    if (engine::RectTransform* left = MLeftRec.get())
        mLeftTween = engine::DOAnchorPosX(left, isEnter ? 0.0f : -kColumnOffset, duration)
                         .SetEase(ease)
                         .SetUpdate(true);
    // The callback hangs on the right tween alone so that it runs once, not once per column;
    // without a right column it does not run.
    if (engine::RectTransform* right = MRightRec.get()) {
        mRightTween = engine::DOAnchorPosX(right, isEnter ? 0.0f : kColumnOffset, duration)
                          .SetEase(ease)
                          .SetUpdate(true)
                          .OnComplete([done = std::move(onComplete)] {
                              // Calling an empty std::function would throw, and the default
                              // argument is empty.
                              if (done) done();
                          });
    }
}

void MainPanel::RedEvent(bool isShow) {
    if (engine::GameObject* dot = redPoint.get()) dot->SetActive(isShow);
}

}  // namespace game
