/*
 * Builds tweens that read and write one named shader value of a material through Tweens::To, with
 * the material as the target. Each function first asks TweenTargetUsable and answers an empty
 * Tween if it refuses. The lambdas keep the raw material pointer and their own copy of the
 * property name, because they run after the function has returned.
 */
#include "engine/tween/MaterialTweens.h"

namespace engine {

using detail::TweenTargetUsable;

Tween DOFloat(Material* m, const std::string& property, float to, float duration) {
    if (!TweenTargetUsable(m, "DOFloat")) return {};
    return Tweens::To<float>(
        m, [m, property] { return m->GetFloat(property); },
        [m, property](const float& v) { m->SetFloat(property, v); }, to, duration);
}

Tween DOColor(Material* m, const std::string& property, const Color& to, float duration) {
    if (!TweenTargetUsable(m, "DOColor")) return {};
    return Tweens::To<Color>(
        m, [m, property] { return m->GetColor(property); },
        [m, property](const Color& c) { m->SetColor(property, c); }, to, duration);
}

// Each step rereads the colour and replaces just its alpha, so changes made to the other channels
// during the fade survive.
Tween DOFade(Material* m, float to, float duration, const std::string& property) {
    if (!TweenTargetUsable(m, "DOFade")) return {};
    return Tweens::To<float>(
        m, [m, property] { return m->GetColor(property).a; },
        [m, property](const float& a) { m->SetColor(property, m->GetColor(property).WithAlpha(a)); }, to,
        duration);
}

Tween DOVector(Material* m, const std::string& property, const glm::vec4& to, float duration) {
    if (!TweenTargetUsable(m, "DOVector")) return {};
    return Tweens::To<glm::vec4>(
        m, [m, property] { return m->GetVector(property); },
        [m, property](const glm::vec4& v) { m->SetVector(property, v); }, to, duration);
}

}  // namespace engine
