/*
 * Keeps a shared list of enabled markers and answers lookups against it. Bind puts a marker on an
 * object, OnEnable and OnDisable add it to and take it from the list, and Find walks the list in
 * order. Each candidate that matches by key, context and id must also pass Usable, which tests it
 * against the current screen state, so the same lookup can give another answer a frame later.
 */
#include "game/UI/Buttons/OnboardingTarget.h"

#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// An object counts as under itself, so a marker placed on the layer's root object passes too.
bool IsUnder(const engine::Transform* t, const engine::Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// The screen manager's newest shown screen: its last active child; none without one.
const engine::Transform* TopLayer() {
    Pages* pages = Pages::Instance();
    if (!pages || !pages->isActiveAndEnabled()) return nullptr;
    const engine::Transform* root = pages->transform();
    // Walks from the last sibling back, so the first active child met is the one latest in sibling
    // order.
    for (int i = root->childCount() - 1; i >= 0; --i) {
        const engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->activeInHierarchy()) return child;
    }
    return nullptr;
}

}  // namespace

// The cast yields null when the object has a plain Transform, and Usable then rejects the marker.
engine::RectTransform* OnboardingTarget::Rect() const {
    if (engine::RectTransform* focus = FocusRect.get()) return focus;
    return dynamic_cast<engine::RectTransform*>(const_cast<OnboardingTarget*>(this)->transform());
}

OnboardingTarget* OnboardingTarget::Bind(engine::Component* component, std::string key, std::string context,
                                         int elementId, engine::RectTransform* focusRect) {
    if (!component || component->IsDestroyed()) return nullptr;
    engine::GameObject* go = component->gameObject();
    auto* marker = go->GetComponent<OnboardingTarget>();
    // An object carries one marker through Bind: binding it again overwrites the key, context, id
    // and focus rectangle of the first call. CardAtTop is left as it was.
    if (!marker) marker = go->AddComponent<OnboardingTarget>();
    marker->Key = std::move(key);
    marker->Context = context.empty() ? std::nullopt : std::optional<std::string>(std::move(context));
    marker->ElementId = elementId;
    marker->FocusRect = focusRect;
    return marker;
}

void OnboardingTarget::OnEnable() {
    // Refuses a second entry for the same marker, which keeps its place in the order and lets Find
    // test it once.
    for (const auto& t : targets_)
        if (t.get() == this) return;
    targets_.emplace_back(this);
}

void OnboardingTarget::OnDisable() {
    std::erase_if(targets_, [this](const engine::Ref<OnboardingTarget>& t) { return t.get() == this; });
}

const std::vector<engine::Ref<OnboardingTarget>>& OnboardingTarget::Targets() {
    // Drops entries whose object is gone before handing out the list. The result is a reference to
    // the live list, so enabling or disabling a marker while looping over it would change it
    // underfoot.
    std::erase_if(targets_, [](const engine::Ref<OnboardingTarget>& t) { return !t.get(); });
    return targets_;
}

OnboardingTarget* OnboardingTarget::Find(const std::string& key, const std::optional<std::string>& context,
                                         int elementId) {
    // Looked up once per search, so all candidates are judged against the same top screen.
    const engine::Transform* top = TopLayer();
    for (const auto& ref : Targets()) {
        OnboardingTarget* t = ref.get();
        if (!t || t->Key != key) continue;
        // A requested context must match exactly; a marker without a context fails here. With no
        // context requested, markers of any context pass.
        if (context && t->Context != context) continue;
        if (elementId >= 0 && t->ElementId != elementId) continue;
        if (t->Usable(top)) return t;
    }
    return nullptr;
}

// Checks run in order and the first failure ends the test. The screen point and camera worked out
// in step 7 are used again for the masks in step 8.
bool OnboardingTarget::Usable(const engine::Transform* topLayer) const {
    // 1. Active and enabled, and so is a focus rectangle of its own.
    if (!isActiveAndEnabled()) return false;
    if (engine::RectTransform* focus = FocusRect.get(); focus && !focus->gameObject()->activeInHierarchy())
        return false;
    const engine::Transform* self = const_cast<OnboardingTarget*>(this)->transform();
    // 2. On the top screen, when the screen manager shows one.
    if (topLayer && !IsUnder(self, topLayer)) return false;
    // 3. Something to point at.
    engine::RectTransform* rect = Rect();
    if (!rect) return false;
    // 4. (key, context, element id: checked by Find.) 5. Visible: not scaled away, not faded out.
    const glm::vec3 scale = self->lossyScale();
    // The product catches a collapse on either axis: scale (0, 1) gives 0 and fails. fabs lets a
    // mirrored widget with scale (-1, 1) pass.
    if (std::fabs(scale.x * scale.y) < 1e-8f) return false;
    // Climbs to the root, since a faded group on any parent hides the widget as well. Each group
    // is compared alone; alphas are not multiplied together.
    for (const engine::Transform* t = self; t; t = t->parent())
        for (engine::CanvasGroup* group : t->gameObject()->GetComponents<engine::CanvasGroup>())
            if (group->enabled() && group->alpha() < 0.05f) return false;
    // 6. Interactable: a control of its own that takes taps.
    if (const auto* control = gameObject()->GetComponent<engine::Selectable>();
        control && !control->IsInteractable())
        return false;
    // 7. On screen: the centre of what it points at, in the pixels of the camera that shows it.
    const engine::Canvas* canvas = nullptr;
    // Finds the nearest canvas at or above the widget, then moves to its root canvas, whose render
    // mode and camera are the ones used.
    for (const engine::Transform* t = self; t && !canvas; t = t->parent())
        canvas = t->gameObject()->GetComponent<engine::Canvas>();
    if (canvas) canvas = canvas->rootCanvas();
    const engine::Camera* camera = nullptr;
    // An overlay canvas is drawn without a camera, so camera stays null and the bounds below are
    // the whole screen.
    if (canvas && canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay)
        camera = canvas->worldCamera();
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const glm::vec2 point = engine::RectTransformUtility::WorldToScreenPoint(camera, centre);
    const engine::Rect screen = camera ? camera->pixelRect()
                                       : engine::Rect(0, 0, static_cast<float>(engine::Screen::width()),
                                                      static_cast<float>(engine::Screen::height()));
    if (!screen.Contains(point)) return false;  // left and bottom edges in, right and top out
    // 8. Unmasked: inside every active mask on it or above it.
    for (const engine::Transform* t = self; t; t = t->parent()) {
        engine::GameObject* go = t->gameObject();
        if (auto* clip = go->GetComponent<engine::RectMask2D>();
            clip && clip->isActiveAndEnabled() && !clip->IsRaycastLocationValid(point, camera))
            return false;
        if (auto* mask = go->GetComponent<engine::Mask>();
            mask && mask->isActiveAndEnabled() && !mask->IsRaycastLocationValid(point, camera))
            return false;
    }
    return true;
}

}  // namespace game
