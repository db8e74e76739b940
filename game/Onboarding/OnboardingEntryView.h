// The reveal marker of a home feature entry: which feature the element opens, an extra availability
// test, and whether the element may show now. While the tutorial's entry guides are on an entry stays
// hidden until it is being revealed or was revealed once; otherwise it shows whenever its feature can.
#pragma once

#include "game/Gifts/FunctionEnum.h"

#include "engine/core/Component.h"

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

    // The entry on `target`, added when missing, initialised for `function`; null for a null target.
    static OnboardingEntryView* Bind(engine::GameObject* target, FunctionEnum function);
    // Sets the feature every time; the first time also records the rest scale (a zero scale counts as
    // one, so an element hidden by its scale comes back at full size).
    void Initialize(FunctionEnum function);

    [[nodiscard]] bool CanShow() const;
    [[nodiscard]] bool ShouldShow() const;
    // Puts back the rest scale.
    void Restore();

  private:
    bool initialized_ = false;
};

}  // namespace game
