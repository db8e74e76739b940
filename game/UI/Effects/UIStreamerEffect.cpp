/*
 * Moves a streamer's head round a rounded border and hands its position to a material made for
 * this image. OnEnable finds the image and rect before making the material, since MakeMaterial
 * assigns it and writes its properties at once. Each Update advances _currentProgress and rewrites
 * every property, so changes to the settings or the rect's size show on the next frame.
 * WriteProperties ends in CheckTarget, so OnTargetReached can fire from within OnEnable too.
 */
#include "game/UI/Effects/UIStreamerEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {
float Fract(float v) {
    return v - std::floor(v);
}
// Signed distance of q to the rounded rectangle of half sizes h and corner radius r.
float SdRoundRect(glm::vec2 q, glm::vec2 h, float r) {
    // k is measured from the centre of the corner's circle; its positive part gives the distance
    // outside, its larger component the depth inside.
    const glm::vec2 k = glm::abs(q) - h + glm::vec2(r);
    return glm::length(glm::max(k, glm::vec2(0))) + std::min(std::max(k.x, k.y), 0.0f) - r;
}
}  // namespace

glm::vec2 UIStreamerEffect::BorderPoint(float p, glm::vec2 size) const {
    const float a = 2.0f * std::numbers::pi_v<float> * (p - 0.5f);
    const glm::vec2 dir(std::cos(a), std::sin(a));
    // Steps by the signed distance to the border's middle line, which is negative inside, so s
    // runs negative and the point lands opposite dir; the half lap taken off p makes up for that.
    // For a 200 by 100 rect, border 5 and radius 20, p = 0.5 gives dir (1, 0), s goes -47.5, -95,
    // -97.5, and the point is (-97.5, 0).
    float s = 0;
    for (int i = 0; i < 10; ++i) {
        const float d = SdRoundRect(s * dir, size * 0.5f, cornerRadius) + borderWidth * 0.5f;
        if (std::abs(d) < 0.1f) break;
        s += d;
    }
    return s * dir;
}

void UIStreamerEffect::OnEnable() {
    _image = gameObject()->GetComponent<engine::Image>();
    _rect = gameObject()->GetComponent<engine::RectTransform>();
    MakeMaterial();
    if (engine::Image* image = _image.get()) image->SetMaskable(true);
    _running = true;
}

// Does nothing once the material exists. Update calls it every frame, so a missing shader is
// looked up, and its error logged, again each time.
void UIStreamerEffect::MakeMaterial() {
    if (_material) return;
    std::shared_ptr<engine::Shader> shader = engine::Shader::FindShared(ShaderName);
    if (!shader) {
        engine::Debug::LogError(
            "Shader 'UI/StreamerEffect' not found! Please ensure it is in a Resources folder or included in "
            "the "
            "build.");
        return;
    }
    _material = engine::Material::Create(shader);
    if (engine::Image* image = _image.get()) image->SetMaterial(_material);
    WriteProperties();
}

void UIStreamerEffect::Update() {
    if (_running) {
        // Fract also wraps backwards: 0.01 - 0.03 becomes 0.98.
        _currentProgress =
            std::clamp(Fract(_currentProgress + engine::Time::unscaledDeltaTime() * speed), 0.0f, 1.0f);
    }
    MakeMaterial();
    WriteProperties();
}

void UIStreamerEffect::WriteProperties() {
    engine::Material* m = _material.get();
    engine::RectTransform* rect = _rect.get();
    if (!m || !rect) return;
    const engine::Rect r = rect->rect();
    const glm::vec2 size(r.width, r.height);
    m->SetVector("_RectSize", glm::vec4(size, 0, 0));
    m->SetFloat("_BorderWidth", borderWidth);
    m->SetFloat("_CornerRadius", cornerRadius);
    m->SetColor("_StreamerColor", streamerColor);
    m->SetColor("_CoreColor", coreColor);
    m->SetFloat("_StreamerSpeed", speed);
    m->SetFloat("_StreamerLength", length);
    m->SetFloat("_StreamerWidth", widthScale);
    m->SetFloat("_GlowSpread", glowSpread);
    m->SetFloat("_GlowBlur", glowBlur);
    m->SetFloat("_BallRadius", ballRadius);
    m->SetFloat("_Progress", _currentProgress);
    const float ball = ballOffset + _currentProgress - (speed >= 0 ? 0.001f : 0.0f);
    const glm::vec2 head = BorderPoint(ball, size);
    const glm::vec2 target = BorderPoint(targetOffset, size);
    m->SetVector("_HeadPos", glm::vec4(head, 0, 0));
    m->SetVector("_TargetPos", glm::vec4(target, 0, 0));
    m->SetFloat("_ShowTarget", 0);
    // Shared by every material; the streamer written last wins.
    engine::Shader::SetGlobalFloat("_GlobalProgress", _currentProgress);
    engine::Shader::SetGlobalVector("_GlobalHeadPos", glm::vec4(head, 0, 0));
    engine::Shader::SetGlobalVector("_GlobalTargetPos", glm::vec4(target, 0, 0));
    CheckTarget(ball);
}

void UIStreamerEffect::CheckTarget(float ball) {
    if (targetOffset <= 0) return;
    const float f = std::clamp(Fract(ball), 0.0f, 1.0f);
    const float e = std::abs(f - targetOffset);
    // Takes the shorter way round the lap: a ball at 0.98 and a target at 0.02 are 0.04 apart, not
    // 0.96.
    const float along = e > 0.5f ? 1.0f - e : e;
    if (along <= targetTolerance) {
        // The flag makes the event fire once per visit and is cleared when the ball leaves the
        // tolerance. It is set before Invoke, so a listener that leads back here does not fire it
        // again.
        if (!_hasReachedTarget) {
            _hasReachedTarget = true;
            OnTargetReached.Invoke();
        }
    } else {
        _hasReachedTarget = false;
    }
}

void UIStreamerEffect::OnDisable() {
    _running = false;
    if (engine::Image* image = _image.get()) image->SetMaterial(nullptr);
    _material.reset();
}

}  // namespace game
