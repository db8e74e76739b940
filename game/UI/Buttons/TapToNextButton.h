// A tap-to-continue label: it fades in, then breathes (its alpha swings between full and faint) until
// the screen goes; a tap on its button plays the fade-in again.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class TapToNextButton : public engine::ComponentBase<TapToNextButton> {
  public:
    engine::Ref<engine::Text> label;       // preferred target; the label of the same object when unset
    engine::Ref<engine::Text> legacyText;  // the target when there is no label
    engine::Ref<engine::Button> button;
    float breathMinAlpha = 0.45f;
    float fadeInDuration = 0.6f;
    float breatheDuration = 1.2f;
    float startDelay = 0;
    bool playOnEnable = true;
    bool breath = true;

    void Play();
    void Stop();
    void StartBreathing(float minAlpha);
    [[nodiscard]] engine::Text* targetGraphic() const { return target_.get(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Text* ResolveTarget();
    engine::Ref<engine::Text> target_;
    engine::Color originalColor = engine::Color::white();
    engine::Sequence fadeTween;
    engine::Tween breathTween;
    bool listening_ = false;
};

}  // namespace game
