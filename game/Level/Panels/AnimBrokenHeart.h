// The warning content of the gift-level pages: a broken heart that shakes once (not in the level,
// where the page opens over play), two hints staged in turn, the buttons shown one by one, and a hand
// hint brought back every few seconds through the guide area.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>

namespace engine {
class Transform;
}

namespace game {

class GuideArea;

class AnimBrokenHeart : public engine::ComponentBase<AnimBrokenHeart> {
  public:
    static constexpr double kGuideFirstSeconds = 3.0;
    static constexpr double kGuideEverySeconds = 5.0;

    engine::Ref<engine::Transform> levelGiftHint;
    engine::Ref<engine::Transform> upgradeHeader;  // kept for the template; no step moves it
    engine::Ref<engine::Transform> upgradeHint;
    engine::Ref<engine::Transform> upgradeAction;  // kept for the template; no step moves it
    engine::Ref<engine::Transform> buttons;        // its children are shown one by one
    engine::Ref<GuideArea> guideArea;

    // Shows `element` over `duration`: it rises 100 units into place and fades in (when it has a group).
    static void Display(engine::Transform* element, float duration);
    // The repeating hand hint: shown when the guide area has no hand up.
    void CheckNeedGuide();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> ShowButtons(engine::CancellationToken token);
    engine::Task<void> StageHints(engine::CancellationToken token);
    engine::Task<void> GuideLoop(engine::CancellationToken token);
    void Cancel();

    std::shared_ptr<engine::CancellationTokenSource> running_;
    std::shared_ptr<engine::CancellationTokenSource> intro_;
};

}  // namespace game
