/*
 * Attaches a keyed marker to a widget's object and looks markers up by that key, so that a lesson
 * can reach a widget without holding a pointer to it.
 */
#include "game/Onboarding/OnboardingTarget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

OnboardingTarget* OnboardingTarget::Bind(engine::Component* component, std::string key, std::string context,
                                         int elementId, engine::RectTransform* focusRect) {
    if (!component || component->IsDestroyed()) return nullptr;
    engine::GameObject* go = component->gameObject();
    auto* marker = go->GetComponent<OnboardingTarget>();
    // Binding again overwrites the marker already there, so a widget answers to one key: the last
    // one bound.
    if (!marker) marker = go->AddComponent<OnboardingTarget>();
    marker->key = std::move(key);
    marker->context = std::move(context);
    marker->elementId = elementId;
    marker->focusRect = focusRect;
    return marker;
}

OnboardingTarget* OnboardingTarget::Find(const std::string& key) {
    for (OnboardingTarget* marker : engine::GameObject::FindObjectsOfType<OnboardingTarget>())
        if (marker->key == key) return marker;
    return nullptr;
}

}  // namespace game
