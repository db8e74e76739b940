/*
 * Swaps the skeleton graphic's material for a sweep copy while enabled and feeds that copy the
 * band's position. Enabling marks the graphic's material dirty so that it is asked for again
 * through GetModifiedMaterial, which makes one copy per base material and caches it in _materials.
 * LateUpdate then writes the same band, bounds and direction into every cached copy, and disabling
 * marks the material dirty again and drops the copies.
 */
#include "game/UI/Effects/SkeletalGraphicSweep.h"

#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

SkeletalGraphicSweep::SkeletalGraphicSweep() : sweepShader(engine::Shader::FindShared(DefaultShaderName)) {}

// A copy shares the settings, never the sweep copies of the materials.
SkeletalGraphicSweep::SkeletalGraphicSweep(const SkeletalGraphicSweep& other)
    : ComponentBase(other),
      IMaterialModifier(other),
      sweepShader(other.sweepShader),
      sweepColor(other.sweepColor),
      width(other.width),
      softness(other.softness),
      angle(other.angle),
      delay(other.delay),
      duration(other.duration),
      interval(other.interval) {}

// This is the shader of the default UI material; bases are matched against it by pointer.
const engine::Shader* SkeletalGraphicSweep::SkeletonShader() {
    return engine::Material::defaultUIMaterial()->shader();
}

// The map owns the copies, so the returned pointer is good only until OnDisable clears it.
const engine::Material* SkeletalGraphicSweep::GetModifiedMaterial(const engine::Material* base) {
    if (!isActiveAndEnabled() || !sweepShader || !base || base->shader() != SkeletonShader()) return base;
    auto found = _materials.find(base);
    if (found != _materials.end()) return found->second.get();
    auto copy = engine::Material::CopyOf(*base);
    copy->SetName(base->RawName() + " (Reward Sweep)");
    copy->SetShader(sweepShader);
    const engine::Material* made = copy.get();
    _materials.emplace(base, std::move(copy));
    return made;
}

glm::vec4 SkeletalGraphicSweep::BandAt(double seconds) const {
    // The defaults give a cycle of 0.9 + 1.1 + 1.4 = 3.4 s. At 5 s, t is 1.6, so progress is 0.7 /
    // 1.1, about 0.64, and the band is active; at 3 s progress is held at 1 and active is 0. A
    // cycle of zero skips fmod, which would give NaN.
    const double cycle = static_cast<double>(delay) + duration + interval;
    double t = cycle > 0 ? std::fmod(seconds, cycle) : 0.0;
    // fmod keeps the sign of its first argument, so a negative time is moved up into the cycle.
    if (t < 0) t += cycle;
    const float tf = static_cast<float>(t);
    const float progress = duration > 0 ? std::clamp((tf - delay) / duration, 0.0f, 1.0f) : 0.0f;
    const float active = tf >= delay && tf < delay + duration ? 1.0f : 0.0f;
    return {progress, width, softness, active};
}

void SkeletalGraphicSweep::OnEnable() {
    _graphic = gameObject()->GetComponent<engine::SkeletonGraphic>();
    _startedAt = engine::Time::unscaledTime();
    if (engine::SkeletonGraphic* graphic = _graphic.get()) graphic->MarkMaterialDirty();
}

void SkeletalGraphicSweep::LateUpdate() {
    engine::SkeletonGraphic* graphic = _graphic.get();
    if (!graphic || !graphic->IsValid()) return;
    const engine::Rect r = graphic->rectTransform()->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const glm::vec4 band = BandAt(engine::Time::unscaledTime() - _startedAt);
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    auto write = [&](engine::Material& m) {
        m.SetMatrix("_SweepWorldToLocal", transform()->worldToLocalMatrix());
        m.SetVector("_SweepBounds", {r.x + r.width * 0.5f, r.y + r.height * 0.5f, r.width, r.height});
        m.SetVector("_SweepDirection", {std::cos(radians), std::sin(radians), 0, 0});
        m.SetColor("_SweepColor", sweepColor);
        m.SetVector("_SweepBand", band);
    };
    for (auto& [base, copy] : _materials) write(*copy);
    // A custom material that already uses the sweep shader is not copied by GetModifiedMaterial,
    // so it is written here directly.
    if (const auto& own = graphic->customMaterial(); own && own->shader() == sweepShader.get()) write(*own);
}

void SkeletalGraphicSweep::OnDisable() {
    if (engine::SkeletonGraphic* graphic = _graphic.get()) graphic->MarkMaterialDirty();
    _materials.clear();
}

}  // namespace game
