#include "engine/tween/MaterialTweens.h"

#include "engine/log/Debug.h"

namespace engine {
namespace {

bool Usable(const Material* m, const char* what) {
    if (m && !m->IsDestroyed()) return true;
    Debug::LogWarning(std::string("[Tween] ") + what + " on a missing material; nothing is animated.");
    return false;
}

}  // namespace

Tween DOFloat(Material* m, const std::string& property, float to, float duration) {
    if (!Usable(m, "DOFloat")) return {};
    return Tweens::To<float>(
        m, [m, property] { return m->GetFloat(property); },
        [m, property](const float& v) { m->SetFloat(property, v); }, to, duration);
}

Tween DOColor(Material* m, const std::string& property, const Color& to, float duration) {
    if (!Usable(m, "DOColor")) return {};
    return Tweens::To<Color>(
        m, [m, property] { return m->GetColor(property); },
        [m, property](const Color& c) { m->SetColor(property, c); }, to, duration);
}

Tween DOFade(Material* m, float to, float duration, const std::string& property) {
    if (!Usable(m, "DOFade")) return {};
    return Tweens::To<float>(
        m, [m, property] { return m->GetColor(property).a; },
        [m, property](const float& a) { m->SetColor(property, m->GetColor(property).WithAlpha(a)); }, to,
        duration);
}

Tween DOVector(Material* m, const std::string& property, const glm::vec4& to, float duration) {
    if (!Usable(m, "DOVector")) return {};
    return Tweens::To<glm::vec4>(
        m, [m, property] { return m->GetVector(property); },
        [m, property](const glm::vec4& v) { m->SetVector(property, v); }, to, duration);
}

}  // namespace engine
