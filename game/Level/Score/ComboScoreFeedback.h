// The pulse of the combo counter's badge: a small squash and swell when the combo level changes and
// when a settled score of the current combo level lands, with a warm glow over the counter's ring. Runs
// on game time and only while gameplay is live.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace game {

class ComboManager;
class GamePanel;

class ComboScoreFeedback : public engine::ComponentBase<ComboScoreFeedback> {
  public:
    engine::Ref<engine::RectTransform> Visual;
    engine::Ref<engine::Image> RingHighlight;
    std::vector<engine::Ref<engine::GameObject>> LevelMarks;

    // A popup's settled score of that combo level landed.
    void Hit(int settlementLevel);
    // The general pulse request.
    void Pulse(float force, bool tierUpgrade);

    [[nodiscard]] float Age() const { return age; }
    [[nodiscard]] float Amplitude() const { return amplitude; }
    [[nodiscard]] bool Upgrade() const { return upgrade; }
    [[nodiscard]] float Duration() const { return upgrade ? 0.34f : 0.22f; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void HandleComboLevelChanged(int level);
    void ResetVisual();
    void ApplyLevelMarks(int level);
    void SamplePulse();
    [[nodiscard]] bool GameplayLive() const;

    engine::Ref<ComboManager> manager;
    engine::Ref<GamePanel> panel;
    float age = 1;
    float amplitude = 0;
    int lastLevel = 0;
    bool upgrade = false;
    bool subscribed = false;
};

}  // namespace game
