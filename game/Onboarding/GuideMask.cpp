/*
 * Presents one guide step on a freshly cloned mask. Awake gives the dimming its own material, then
 * Set2DTarget sends the finger to the target, places the tip, and writes the hole's centre and
 * radius into that material. The finger's movement is tweened on its transform and its fade on the
 * image, so each can be stopped without touching the other. For the two oscillating move types
 * Set2DTarget hands the finger's movement over to MoveFinger.
 */
#include "game/Onboarding/GuideMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {

void GuideMask::Awake() {
    if (!blackMask) engine::Debug::LogError("未赋值blackMask组件！");
    if (!finger) engine::Debug::LogError("未赋值highlightCircle组件！");
    if (!tipText) engine::Debug::LogError("未赋值tipText组件！");
    // A clone shares its template's material: each mask gets its own, so its light spot is its own.
    if (engine::Image* dim = blackMask.get(); dim && dim->customMaterial())
        dim->SetMaterial(engine::Material::CopyOf(*dim->customMaterial()));
}

// Needs both finger and tip: without either it returns with the light circle hidden and the hole
// not set.
void GuideMask::Set2DTarget(glm::vec3 targetPos, glm::vec2 size, const GuideStepModel& step) {
    engine::GameObject* light = lightCircle.get();
    if (light) light->SetActive(false);  // 1.
    engine::Image* hand = finger.get();
    engine::Text* tip = tipText.get();
    if (!hand || !tip) return;

    // 2. The finger flies onto the target; the light circle comes up where it lands.
    engine::Ref<engine::GameObject> lightRef(light);
    (void)engine::DOMove(hand->transform(), targetPos, 1.0f).OnComplete([lightRef, targetPos] {
        // The mask may be destroyed during the one-second flight, so the circle is looked up again
        // through its reference.
        engine::GameObject* circle = lightRef.get();
        if (!circle) return;
        circle->transform()->SetPosition(targetPos);
        circle->SetActive(true);
    });

    // 3.
    tip->SetText(step.tipText.value_or(""));
    // A short list is filled up with zeros: {120, -40} places the tip at (120, -40, 0).
    auto at = [&step](std::size_t i) {
        return i < step.tipPos.size() ? static_cast<float>(step.tipPos[i]) : 0.0f;
    };
    tip->transform()->SetLocalPosition({at(0), at(1), at(2)});

    // 4.
    hand->gameObject()->SetActive(true);
    // Ends an earlier fade so that two do not run on one image. The flight started above targets
    // the transform and goes on.
    engine::Tweens::Kill(hand);
    (void)engine::DOFade(hand, 0.5f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);

    // 5. The hole: the target's screen point over the screen's size, its radius from the target's size.
    if (engine::Image* dim = blackMask.get()) {
        if (!dim->customMaterial()) dim->SetMaterial(engine::Material::Create("UI/GuideMask"));
        const glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(nullptr, targetPos);
        // At least 1, so the divisions below never divide by zero.
        const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
        const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
        const engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        const auto& material = dim->customMaterial();
        // Fractions of the screen: a point at x 540 on a screen 1080 wide gives 0.5.
        material->SetVector("_Center", {screen.x / w, screen.y / h, 0, 0});
        // The longer side decides, so the spot is sized for the wider direction. A 200 by 100
        // target at scale 1 and the default scaler gives 200 * 0.0004 = 0.08.
        material->SetFloat("_Radius", std::max(size.x, size.y) * radiusScaler * scale);
    }

    // 6.
    if (step.fingerMoveType == FingerMoveType::LeftRight || step.fingerMoveType == FingerMoveType::UpDown)
        MoveFinger(200, 1, step.fingerMoveType);
}

void GuideMask::MoveFinger(float moveDistance, float duration, FingerMoveType moveType) {
    engine::Image* hand = finger.get();
    if (!hand) return;
    engine::Transform* t = hand->transform();
    const glm::vec3 from = t->position();
    // Also ends the flight onto the target, and with it the light circle.
    engine::Tweens::Kill(t);
    // From x 100 with a distance of 200, LeftRight visits -100, 100, 300 and 100; with a duration
    // of 1 the round takes four seconds.
    glm::vec3 a = from, b = from;
    if (moveType == FingerMoveType::UpDown) {
        a.y += moveDistance;
        b.y -= moveDistance;
    } else if (moveType == FingerMoveType::LeftRight) {
        a.x -= moveDistance;
        b.x += moveDistance;
    } else {
        return;
    }
    engine::Sequence loop = engine::Tweens::Sequence();
    // Ties the loop to the transform, so the Kill above finds it when MoveFinger is called again.
    loop.SetTarget(t);
    for (const glm::vec3& to : {a, from, b, from})
        loop.Append(engine::DOMove(t, to, duration).SetEase(engine::Ease::InOutSine));
    // Restarting shows no jump because the last move ends at `from`, where the first one begins.
    loop.SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace game
