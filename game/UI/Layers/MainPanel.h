// The main tab's panel: its two side columns slide in whenever it is shown (and the image-pack views
// move them out and back); its badge follows the red-dot notice.
#pragma once

#include "game/Core/MonoSingleton.h"

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace game {

class MainPanel : public MonoSingleton<MainPanel> {
  public:
    static constexpr float kColumnOffset = 300.0f;

    engine::Ref<engine::RectTransform> MLeftRec;
    engine::Ref<engine::RectTransform> MRightRec;
    engine::Tween mLeftTween;
    engine::Tween mRightTween;
    engine::Ref<engine::GameObject> redPoint;

    // Slides the columns in (or out) on unscaled time; onComplete runs when the right column arrives.
    void PlayMiddlePanelAnim(bool isEnter, float duration = 0.6f, std::function<void()> onComplete = {});
    void RedEvent(bool isShow);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void KillColumnTweens();
};

}  // namespace game
