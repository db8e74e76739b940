// The press feel of a lucky-star button: its face sinks and shrinks a little while pressed and springs
// back on release, on real time (the offer runs with the game frozen).
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"

#include <glm/vec3.hpp>

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class LuckyStarButtonFeedback : public engine::ComponentBase<LuckyStarButtonFeedback>,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler,
                                public engine::IPointerExitHandler {
  public:
    static constexpr float PressedScale = 0.96f;
    static constexpr float PressedDrop = 5.0f;
    static constexpr float PressSeconds = 0.08f;
    static constexpr float ReleaseSeconds = 0.16f;

    LuckyStarButtonFeedback() = default;
    LuckyStarButtonFeedback(const LuckyStarButtonFeedback& other)
        : ComponentBase(other), Face(other.Face), restScale(other.restScale) {}

    // The part that moves (the button's own rect when unset).
    engine::Ref<engine::RectTransform> Face;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    // Lets go of a press (the face returns to rest).
    void Release();
    // Stops a press and restores the face's rest pose at once.
    void ResetPresentation();
    [[nodiscard]] bool pressed() const { return pressed_; }

  protected:
    void Awake() override;
    void OnDisable() override { ResetPresentation(); }
    // A pressed face whose button went away, stopped taking touches or lost the focus springs back.
    void LateUpdate() override;

  private:
    engine::RectTransform* FaceRect() const;
    void CaptureRest();

    engine::Ref<engine::Button> button;
    bool pressed_ = false;
    glm::vec3 restScale{1, 1, 1};
    glm::vec3 restPosition{0};
    bool hasRestPose = false;
    engine::Ref<engine::RectTransform> restOf_;
    engine::Tween motion;
};

}  // namespace game
