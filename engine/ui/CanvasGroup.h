// Fades, disables and lets touches through a whole subtree: alpha multiplies every graphic below,
// interactable gates every selectable below, blocksRaycasts false makes the subtree transparent to hits.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class CanvasGroup : public ComponentBase<CanvasGroup>, public ICanvasRaycastFilter {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    bool IsRaycastLocationValid(glm::vec2, const Camera*) override { return blocksRaycasts_; }

    // Product of the alphas of the enabled groups from `object` up (stopping at one that ignores its
    // parents).
    static float InheritedAlpha(const GameObject* object);
    // False when an enabled group from `object` up is not interactable.
    static bool AllowsInteraction(const GameObject* object);

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
