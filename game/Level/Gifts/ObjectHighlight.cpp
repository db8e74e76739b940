/*
 * Turns the first touch into a highlight and, on release, into a tap event. Update passes each
 * frame's touch either to UpdateHighlight, while the finger is down, or to TryTriggerClick, when
 * it ends; both find the model through CastAt. ApplyHighlight saves the renderer's properties
 * before it starts the colour pulse, and RemoveHighlight puts them back, so the two have to
 * alternate. The highlighted object is the state they share, and a tap counts only on that object.
 */
#include "game/Level/Gifts/ObjectHighlight.h"

#include "game/Core/EventManager.h"
#include "game/Level/Gifts/Object.h"
#include "game/Onboarding/OnboardingRunner.h"

#include "engine/core/LayerMask.h"
#include "engine/events/Delegate.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

#include <limits>

namespace game {

// Like the two look-ups after it, resolves the shader property name once and keeps the id in a
// static.
int ObjectHighlight::ColorProperty() {
    static const int id = engine::Shader::PropertyToID("_Color");
    return id;
}
int ObjectHighlight::BaseColorProperty() {
    static const int id = engine::Shader::PropertyToID("_BaseColor");
    return id;
}
int ObjectHighlight::BaseColorTintProperty() {
    static const int id = engine::Shader::PropertyToID("_BaseColorTint");
    return id;
}

// The first live picker wins: a second one destroys its whole game object and returns before it
// takes the instance or sets its mask.
void ObjectHighlight::Awake() {
    if (ObjectHighlight* current = _instance.get(); current && current != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
    interactableLayerMask = engine::LayerMask::GetMask({"Dynamic", "Stationary"});
}

void ObjectHighlight::Start() {
    isPause = false;
    EventManager::OnGameOver.Subscribe(engine::Bind<&ObjectHighlight::HandleGameOver>(this));
    subscribed_ = true;
}

void ObjectHighlight::OnDisable() {
    // The component can be disabled before Start has run; the flag limits the unsubscribe to a
    // subscription that was made.
    if (subscribed_)
        EventManager::OnGameOver.Unsubscribe(engine::Bind<&ObjectHighlight::HandleGameOver>(this));
    subscribed_ = false;
    // Also ends the colour tween, whose callbacks use this component.
    RemoveHighlight();
}

void ObjectHighlight::OnDestroy() {
    // A duplicate destroyed by Awake gets here too; the check keeps it from clearing the instance
    // of the surviving picker.
    if (_instance.get() == this) _instance = nullptr;
}

void ObjectHighlight::HandleGameOver(bool /*isFinal*/) {
    isPause = true;
}

void ObjectHighlight::Update() {
    if (!isPause) HandleTouchHighlightAndClick();
}

void ObjectHighlight::HandleTouchHighlightAndClick() {
    if (engine::Input::touchCount() <= 0) {
        // With no finger down the flag is dropped as well, so a touch whose end was never seen
        // here cannot block the next one.
        touchTakenByInterface_ = false;
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    // A press the interface takes (a HUD button over the box, the lucky star's visitor) is the
    // interface's for the whole touch: the gift under it is neither highlighted nor tapped.
    if (touch.phase == engine::TouchPhase::Began)
        touchTakenByInterface_ = InterfaceTakesPress(touch.position);
    const bool ended =
        touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    if (touchTakenByInterface_) {
        // Cleared only when the touch ends, so a finger that slides from a button onto a gift
        // still picks nothing.
        if (ended) touchTakenByInterface_ = false;
        RemoveHighlight();
        return;
    }
    if (ended)
        TryTriggerClick(touch.position);
    else
        UpdateHighlight(touch.position);
}

bool ObjectHighlight::InterfaceTakesPress(glm::vec2 position) {
    const engine::EventSystem* events = engine::EventSystem::current();
    // Without a current event system no press counts as taken.
    return events && events->PressTargetAt(position);
}

// Gives the object that carries the nearest collider on the masked layers, which for a gift is the
// stage model and not its root. Without a camera it gives null, which callers treat as a miss.
engine::GameObject* ObjectHighlight::CastAt(glm::vec2 position) const {
    const engine::Camera* camera = mainCamera.get();
    if (!camera) return nullptr;
    const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(
        camera->ScreenPointToRay(position), std::numeric_limits<float>::infinity(), interactableLayerMask);
    return hit && hit->collider ? hit->collider->gameObject() : nullptr;
}

void ObjectHighlight::UpdateHighlight(glm::vec2 position) {
    engine::GameObject* hit = CastAt(position);
    if (!hit) {
        RemoveHighlight();
        return;
    }
    // Still the same model: applying again would restart the pulse on every frame.
    if (hit == highlightedObject.get()) return;
    RemoveHighlight();
    ApplyHighlight(hit);
}

// Announces a tap only if the model under the lifted finger is the one highlighted before. Sliding
// from gift A to gift B moves the highlight, so a release there picks B; a touch that ends before
// any highlight was set picks nothing.
void ObjectHighlight::TryTriggerClick(glm::vec2 position) {
    const auto scope = PickupReleaseMarker.Auto();
    engine::GameObject* hit = CastAt(position);
    engine::GameObject* highlighted = highlightedObject.get();
    if (hit && highlighted) {
        auto* hitObject = hit->GetComponent<game::Object>();
        auto* picked = highlighted->GetComponent<game::Object>();
        if (OnboardingRunner::AllowsGift(hitObject) && picked && hit == highlighted && picked->canClick)
            EventManager::ObjectClicked(picked);
    }
    // Runs after the event and whatever the outcome, so listeners still find the model
    // highlighted.
    RemoveHighlight();
}

// Expects the previous highlight to be removed already, as UpdateHighlight does. Otherwise the
// pulse colour would be saved as the original one.
void ObjectHighlight::ApplyHighlight(engine::GameObject* object) {
    highlightedObject = object;
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
    if (material) {
        // Picks the property to pulse: the tint for the gem and glossy shaders, else the base
        // colour if the material has it, else the plain colour.
        const engine::Shader* shader = material->shader();
        const std::string shaderName = shader ? shader->name() : std::string();
        if (shaderName == gemShaderName || shaderName == glossyShaderName)
            highlightColorProperty = BaseColorTintProperty();
        else if (material->HasProperty(BaseColorProperty()))
            highlightColorProperty = BaseColorProperty();
        else
            highlightColorProperty = ColorProperty();
    }
    // The tint and the plain colour were chosen without a check, so the property is tested here;
    // without it only the outline shows.
    if (material && material->HasProperty(highlightColorProperty)) {
        highlightedRenderer = renderer;
        if (!originalMaterialProperties) originalMaterialProperties.emplace();
        if (!highlightMaterialProperties) highlightMaterialProperties.emplace();
        // Two copies of the same block: one stays unchanged for the restore, the other takes the
        // pulse colour and keeps the renderer's other overrides.
        renderer->GetPropertyBlock(*originalMaterialProperties);
        renderer->GetPropertyBlock(*highlightMaterialProperties);
        hadMaterialProperties = !originalMaterialProperties->isEmpty();
        // An override in the block hides the material's value, so it is preferred as the colour
        // the pulse starts from.
        originalColor = originalMaterialProperties->HasColor(highlightColorProperty)
                            ? originalMaterialProperties->GetColor(highlightColorProperty)
                            : material->GetColor(highlightColorProperty);
        currentHighlightColor = originalColor;
        engine::Ref<engine::MeshRenderer> target(renderer);
        // Swings between the original colour and white without end: white after 0.5 s, back at the
        // original after 1 s.
        colorTween = engine::Tweens::To<engine::Color>(
                         renderer, [this] { return currentHighlightColor; },
                         [this, target](const engine::Color& c) {
                             currentHighlightColor = c;
                             // The renderer may be destroyed while the tween runs, so each step
                             // asks the reference again.
                             engine::MeshRenderer* live = target.get();
                             if (!live || !highlightMaterialProperties) return;
                             highlightMaterialProperties->SetColor(highlightColorProperty, c);
                             live->SetPropertyBlock(*highlightMaterialProperties);
                         },
                         engine::Color(1, 1, 1, 1), 0.5f)
                         .SetEase(engine::Ease::InOutSine)
                         .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (auto* outline = object->GetComponent<engine::Outline>()) {
        highlightedOutline = outline;
        outline->SetOutlineColor(
            engine::Color::Parse(kHighlightOutlineColor).value_or(engine::Color::white()));
        outline->SetEnabled(true);
    }
}

// May be called with nothing highlighted; the renderer and outline steps are then skipped.
void ObjectHighlight::RemoveHighlight() {
    // The tween has to stop before the block is restored, or its next step would write the pulse
    // colour again.
    colorTween.Kill(false);
    colorTween = {};
    if (engine::MeshRenderer* renderer = highlightedRenderer.get()) {
        // A renderer that had no properties of its own gets null, which removes the block and
        // shows the plain material again.
        if (hadMaterialProperties && originalMaterialProperties)
            renderer->SetPropertyBlock(*originalMaterialProperties);
        else
            renderer->SetPropertyBlock(nullptr);
    }
    if (engine::Outline* outline = highlightedOutline.get()) outline->SetEnabled(false);
    // With the reference cleared, the next hit on the same model counts as new and is highlighted
    // afresh.
    highlightedObject = nullptr;
    highlightedRenderer = nullptr;
    highlightedOutline = nullptr;
}

}  // namespace game
