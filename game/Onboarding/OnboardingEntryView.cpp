/*
 * Ties a home feature's icon to the tutorial: whether it may show, whether the player can see it,
 * and how it looks at rest. Bind attaches the component and stores the icon's scale and canvas
 * group values; Restore later puts them back after something else has changed them.
 */
#include "game/Onboarding/OnboardingEntryView.h"

#include "game/Onboarding/OnboardingController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

namespace game {

OnboardingEntryView* OnboardingEntryView::Bind(engine::GameObject* target, FunctionEnum function) {
    if (!target) return nullptr;
    auto* entry = target->GetComponent<OnboardingEntryView>();
    // An existing component is reused, so binding the same icon twice does not stack two views on
    // it.
    if (!entry) entry = target->AddComponent<OnboardingEntryView>();
    entry->Initialize(function);
    return entry;
}

void OnboardingEntryView::Initialize(FunctionEnum function) {
    Function = function;
    // A repeated call may change the feature but not the rest values: captured again in the middle
    // of an animation, a half-faded look would become the one Restore returns to.
    if (initialized_) return;
    const glm::vec3 scale = transform()->localScale();
    // An icon that starts at scale zero would be restored to nothing, so it rests at 1. A scale of
    // 0.5 on each axis gives 0.75 here and is kept.
    RestScale = glm::dot(scale, scale) < 1e-10f ? glm::vec3(1, 1, 1) : scale;
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
    Group = group;
    restAlpha_ = group->alpha();
    restInteractable_ = group->interactable();
    restBlocksRaycasts_ = group->blocksRaycasts();
    initialized_ = true;
}

bool OnboardingEntryView::CanShow() const {
    // Availability is an optional extra test; when none is set, the controller's answer stands
    // alone.
    return OnboardingController::CanShow(Function) && (!Availability || Availability());
}

bool OnboardingEntryView::ShouldShow() const {
    if (!CanShow()) return false;
    // With entry guides on, an allowed icon stays hidden until its reveal is running or recorded.
    return !OnboardingController::EntryGuidesEnabled() || IsRevealing ||
           OnboardingController::WasRevealed(Function);
}

bool OnboardingEntryView::IsInViewport() const {
    const engine::RectTransform* rect = engine::RectTransform::Of(transform());
    if (!rect) return false;
    // An overlay canvas draws in screen pixels; a camera canvas goes through its camera.
    const engine::Camera* camera = nullptr;
    if (const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true))
        if (const engine::Canvas* root = canvas->rootCanvas();
            root && root->renderMode() != engine::RenderMode::ScreenSpaceOverlay)
            camera = root->worldCamera();
    const engine::Rect r = rect->rect();
    // Only the centre is tested: an icon half off the screen still counts as visible while its
    // centre is inside.
    const glm::vec3 centre = rect->TransformPoint(glm::vec3(r.center(), 0));
    const glm::vec2 point = engine::RectTransformUtility::WorldToScreenPoint(camera, centre);
    const engine::Rect screen = camera ? camera->pixelRect()
                                       : engine::Rect(0, 0, static_cast<float>(engine::Screen::width()),
                                                      static_cast<float>(engine::Screen::height()));
    if (!screen.Contains(point)) return false;
    // Being on screen is not enough: an icon scrolled out of a list lies outside a clipping
    // ancestor, so each active mask up the hierarchy must contain the centre too.
    for (const engine::Transform* parent = transform()->parent(); parent; parent = parent->parent()) {
        const engine::RectTransform* area = engine::RectTransform::Of(parent);
        if (!area) continue;
        const auto* clipper = parent->gameObject()->GetComponent<engine::RectMask2D>();
        const auto* mask = parent->gameObject()->GetComponent<engine::Mask>();
        const bool clips = (clipper && clipper->isActiveAndEnabled()) || (mask && mask->isActiveAndEnabled());
        if (clips && !engine::RectTransformUtility::RectangleContainsScreenPoint(area, point, camera))
            return false;
    }
    return true;
}

void OnboardingEntryView::Restore() {
    // Relies on Initialize having run, since that is where the rest values are captured.
    transform()->SetLocalScale(RestScale);
    if (engine::CanvasGroup* group = Group.get()) {
        group->SetAlpha(restAlpha_);
        group->SetInteractable(restInteractable_);
        group->SetBlocksRaycasts(restBlocksRaycasts_);
    }
}

}  // namespace game
