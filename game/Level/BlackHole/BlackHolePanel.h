// The black-hole challenge's head-up display under the top bar: score, collected objects, combos, the
// title and the level clock. The score follows the score event, the combos text pulses on each triple,
// and the counts are read from the challenge every frame.
#pragma once

#include "game/Level/Dock/Clock.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace game {

class BlackHolePanel : public engine::ComponentBase<BlackHolePanel> {
  public:
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.2f;

    engine::Ref<engine::Text> scoreText, timerText, objectsCollectedText, combosText, titleText;
    engine::Ref<Clock> clock;

    void UpdateScore(int score);
    void HandleCombo(int objectId);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    engine::Tween pulse_;
};

}  // namespace game
