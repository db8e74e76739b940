// The reveal marker of a home feature entry: which feature the element opens, an extra availability
// test, and whether the element may show now. While the tutorial's entry guides are on an entry stays
// hidden until it is being revealed or was revealed once; otherwise it shows whenever its feature can.
// It also remembers the element's rest pose (scale and canvas-group settings) that a reveal animates
// from and puts back.
#pragma once

#include "game/Gifts/FunctionEnum.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

class OnboardingEntryView : public engine::ComponentBase<OnboardingEntryView> {
  public:
    FunctionEnum Function = FunctionEnum::None;
    // An extra condition of the element; empty means always available.
    std::function<bool()> Availability;
    bool IsRevealing = false;
    glm::vec3 RestScale{1, 1, 1};
    // The element's canvas group (added by the first Initialize when the element has none).
    engine::Ref<engine::CanvasGroup> Group;

    // The entry on `target`, added when missing, initialised for `function`; null for a null target.
    static OnboardingEntryView* Bind(engine::GameObject* target, FunctionEnum function);
    // Sets the feature every time; the first time also records the rest pose: the scale (a zero scale
    // counts as one, so an element hidden by its scale comes back at full size) and the canvas group's
    // alpha, interactable and touch-blocking settings.
    void Initialize(FunctionEnum function);

    [[nodiscard]] bool CanShow() const;
    [[nodiscard]] bool ShouldShow() const;
    // The centre of the element's rectangle is on screen (through its root canvas' camera) and inside
    // every active rectangle clipper and mask above it.
    [[nodiscard]] bool IsInViewport() const;
    // Puts back the rest scale and the group's rest settings.
    void Restore();

    [[nodiscard]] bool IsInitialized() const { return initialized_; }
    [[nodiscard]] float RestAlpha() const { return restAlpha_; }
    [[nodiscard]] bool RestInteractable() const { return restInteractable_; }
    [[nodiscard]] bool RestBlocksRaycasts() const { return restBlocksRaycasts_; }

  private:
    bool initialized_ = false;
    bool restInteractable_ = true;
    bool restBlocksRaycasts_ = true;
    float restAlpha_ = 1;
};

}  // namespace game
