// Marks a widget as a place a lesson can point at: a key, a context, an element id and an optional
// focus rectangle. Lessons find their targets by key.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace game {

class OnboardingTarget : public engine::ComponentBase<OnboardingTarget> {
  public:
    std::string key;
    std::string context;
    int elementId = -1;
    engine::Ref<engine::RectTransform> focusRect;

    // Adds (or reuses) the marker on the component's object and sets it; null for a null component.
    static OnboardingTarget* Bind(engine::Component* component, std::string key, std::string context = {},
                                  int elementId = -1, engine::RectTransform* focusRect = nullptr);
    // The first active marker with that key in the loaded scenes, or null.
    [[nodiscard]] static OnboardingTarget* Find(const std::string& key);
};

}  // namespace game
