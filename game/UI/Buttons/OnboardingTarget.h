// Marks a widget as a place a lesson can point at: a key, an optional context (a package id, a box id
// as decimal text), an optional gift id and an optional focus rectangle. Lessons find their targets by
// key among the enabled markers, in the order they were enabled; only one a player could really tap
// counts (on the top screen, visible, interactable, on screen and unmasked).
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class OnboardingTarget : public engine::ComponentBase<OnboardingTarget> {
  public:
    std::string Key;
    std::optional<std::string> Context;
    int ElementId = -1;
    engine::Ref<engine::RectTransform> FocusRect;
    // The guide's card stands at the top of the screen for this target rather than just above it: the
    // page shows what the lesson is about (the gift cards) between the two.
    bool CardAtTop = false;

    // FocusRect when set, else the element's own rectangle (null when it has none).
    [[nodiscard]] engine::RectTransform* Rect() const;

    // Adds (or reuses) the marker on the component's object and sets its four fields; null for a null
    // component. An empty context means none.
    static OnboardingTarget* Bind(engine::Component* component, std::string key, std::string context = {},
                                  int elementId = -1, engine::RectTransform* focusRect = nullptr);
    // The first usable marker of that key; a null context and an element id below 0 match anything.
    [[nodiscard]] static OnboardingTarget* Find(const std::string& key,
                                                const std::optional<std::string>& context = std::nullopt,
                                                int elementId = -1);
    // Every enabled marker, in the order they were enabled (destroyed ones dropped).
    [[nodiscard]] static const std::vector<engine::Ref<OnboardingTarget>>& Targets();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    [[nodiscard]] bool Usable(const engine::Transform* topLayer) const;
    static inline std::vector<engine::Ref<OnboardingTarget>> targets_;
};

}  // namespace game
