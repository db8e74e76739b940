#include "game/Onboarding/StepGuidePlacement.h"

#include "game/Onboarding/GuideManager.h"
#include "game/Onboarding/GuideMask.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace game {

namespace {

using engine::Color;

// The hole's radius against the target's larger side: a little more than half, so the whole target
// sits in the light.
constexpr float kRadiusScaler = 0.0006f;

engine::Image* Art(engine::Transform* parent, const std::string& name, const std::string& sprite,
                   glm::vec2 size, const Color& color) {
    engine::Image* image = screen_layout::Picture(parent, name, sprite, size);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// The mask template: the dimming (it catches taps, so only the lifted target can be pressed), the light
// circle behind the target, the holder the target is lifted into, the finger and the tip.
engine::GameObject* BuildMaskTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::UIFactory::CreateStretched("GuideMaskTemplate", parent);
    auto* mask = root->gameObject()->AddComponent<GuideMask>();
    mask->radiusScaler = kRadiusScaler;

    engine::Image* dim = engine::UIFactory::CreateImage("BlackMask", root, "UI/White");
    dim->rectTransform()->SetAnchors({0, 0}, {1, 1});
    dim->rectTransform()->SetSizeDelta({0, 0});
    dim->SetColor(Color(0.07f, 0.03f, 0.13f, 0.74f));
    dim->SetMaterial(engine::Material::Create("UI/GuideMask"));
    dim->SetRaycastTarget(true);
    mask->blackMask = dim;

    // A soft warm glow with a golden ring at the edge of the light spot (of a 250-wide button), drawn
    // under the lifted target.
    engine::RectTransform* light = screen_layout::Rect(root, "LightCircle", {300, 300});
    Art(light, "Glow", "UI/Glow", {330, 330}, Color(1, 0.93f, 0.62f, 0.45f));
    Art(light, "Ring", "UI/Ring", {300, 300}, Color(1, 0.82f, 0.3f, 0.95f));
    light->gameObject()->SetActive(false);
    mask->lightCircle = light->gameObject();

    engine::RectTransform* holder = engine::UIFactory::CreateStretched("TargetHolder", root);
    mask->targetTransform = holder;

    // The finger's tip is its pivot, so the tip lands on the target; it starts low in the middle.
    engine::Image* finger = Art(root, "Finger", "UI/GuideHand", {115, 145}, Color::white());
    finger->SetPreserveAspect(true);
    finger->rectTransform()->SetPivot({0.49f, 0.97f});
    finger->rectTransform()->SetAnchoredPosition({0, -360});
    finger->gameObject()->SetActive(false);
    mask->finger = finger;

    engine::Text* tip =
        screen_layout::Label(root, "TipText", {0, 0}, {620, 130}, 36, Color(1, 0.97f, 0.88f, 1));
    tip->SetEnableWordWrapping(true);
    screen_layout::Outline(tip, Color(0.29f, 0.13f, 0.42f, 1), 0.32f);
    mask->tipText = tip;

    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace

void StepGuideHost::OnEnable() {
    // The guide starts from Update, once the page stands still.
    if (engine::GameObject* g = guide.get(); g && g->activeSelf()) g->SetActive(false);
}

void StepGuideHost::Update() {
    engine::GameObject* g = guide.get();
    if (!g || g->activeSelf()) return;
    if (engine::Transform* t = settle.get()) {
        const glm::vec3 scale = t->localScale();
        if (std::abs(scale.x - 1.0f) > 1e-3f || std::abs(scale.y - 1.0f) > 1e-3f) return;
        if (engine::Tweens::IsTweening(t)) return;
    }
    // A strong lesson owns the screen; the guide waits for it to end.
    if (OnboardingRunner::StrongActive()) return;
    g->SetActive(true);
}

GuideManager* BuildStepGuide(engine::Transform* page, LAYERS layer) {
    if (!page) return nullptr;
    engine::GameObject* pageObject = page->gameObject();
    // Nested without sorting of its own: drawn and ray-cast as part of the screen's canvas.
    engine::Canvas* canvas = pageObject->GetComponent<engine::Canvas>();
    if (!canvas) canvas = pageObject->AddComponent<engine::Canvas>();

    engine::RectTransform* holder = engine::UIFactory::CreateStretched("StepGuide", page);
    holder->gameObject()->SetActive(false);
    auto* guide = holder->gameObject()->AddComponent<GuideManager>();
    guide->canvas = canvas;
    guide->currentLayer = layer;
    // The screens are overlay canvases: no camera, screen points are canvas world points.
    guide->mainCamera = const_cast<engine::Camera*>(canvas->rootCanvas()->eventCamera());
    guide->guideMaskTemplate = BuildMaskTemplate(holder);

    auto* host = pageObject->GetComponent<StepGuideHost>();
    if (!host) host = pageObject->AddComponent<StepGuideHost>();
    host->guide = holder->gameObject();
    host->settle = page;
    return guide;
}

}  // namespace game
