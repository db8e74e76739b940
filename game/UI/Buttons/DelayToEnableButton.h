// Keeps a button disabled for a while after it is first shown, with an optional seconds countdown:
// one blank second, then ceil(delayTime) seconds counting down. It counts real time, so a paused game
// (time scale 0) does not keep the button disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class DelayToEnableButton : public engine::ComponentBase<DelayToEnableButton> {
  public:
    float delayTime = 0.5f;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> countdownText;

    [[nodiscard]] bool counting() const { return counting_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void SetText(const std::string& text) const;
    bool counting_ = false;
    double startedAt_ = 0;
};

}  // namespace game
