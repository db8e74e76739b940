/*
 * Three independent components animated from Update: turning, pulsing light rays, a pair of wings
 * with a heart, and a scrolling texture. The pulses and the scroll are computed from the running
 * time and a fixed base, so they do not drift; the ray rotation and the flap phase are accumulated
 * frame by frame.
 */
#include "game/UI/Effects/LightBg.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
}

void LightBg::Awake() {
    _initialScale = transform()->localScale();
    _uiImage = gameObject()->GetComponent<engine::Image>();
}

void LightBg::OnEnable() {
    _timeOffset = randomizeOnEnable ? engine::Random::Range(0.0f, 100.0f) : 0.0f;
}

void LightBg::Update() {
    const float t = static_cast<float>(engine::Time::time()) + _timeOffset;
    const float turn = rotateSpeed * engine::Time::deltaTime();
    transform()->Rotate({0, 0, clockwise ? -turn : turn});
    // Scales the recorded base, not the current scale: an amplitude of 0.08 swings between 0.92
    // and 1.08 of it.
    if (useScalePulse)
        transform()->SetLocalScale(_initialScale *
                                   (1 + scaleAmplitude * std::sin(kTau * scaleFrequency * t)));
    if (useAlphaPulse)
        if (engine::Image* image = _uiImage.get()) {
            // Maps the sine from -1..1 to 0..1, so the alpha stays between minAlpha and maxAlpha.
            const float wave = std::clamp((std::sin(kTau * alphaFrequency * t) + 1) / 2, 0.0f, 1.0f);
            image->SetColor(image->color().WithAlpha(minAlpha + (maxAlpha - minAlpha) * wave));
        }
}

void WingFlapping::Start() {
    if (engine::Transform* h = heart.get()) heartOriginalPosition = h->localPosition();
}

void WingFlapping::Update() {
    // Adding speed-weighted steps lets flapSpeed change without a jump in the pose.
    time += engine::Time::deltaTime() * flapSpeed;
    const float s = std::sin(time);
    if (engine::Transform* left = leftWing.get()) left->SetLocalEulerAngles({0, 0, flapAngle * s});
    if (engine::Transform* right = rightWing.get()) right->SetLocalEulerAngles({0, 0, -flapAngle * s});
    if (engine::Transform* h = heart.get())
        h->SetLocalPosition(heartOriginalPosition - glm::vec3(0, heartFloatAmplitude * s, 0));
}

void UIBackgroundScroll::Update() {
    engine::RawImage* image = rawImage.get();
    const float shift = scrollSpeed * static_cast<float>(engine::Time::time());
    // Set before the null check, so offset() advances even with no image.
    offset_ = {shift, shift};
    if (!image) return;
    const engine::Rect r = image->uvRect();
    image->SetUvRect({offset_.x, offset_.y, r.width, r.height});
}

}  // namespace game
