/*
 * Awake loads the mask picture, creates a material when a shader is at hand and reads the screen
 * size once; UpdateShader then copies the current fields to that material. A new radius, colour or
 * offset has no effect on the material until UpdateShader is called again.
 */
#include "game/UI/Transitions/CircleWipeController.h"

#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <optional>

namespace game {

void CircleWipeController::Awake() {
    if (std::optional<engine::CpuImage> image = engine::Resources::LoadImage("Texture/mask2"))
        fadeTexture = engine::Texture2D::FromImage(*image);
    if (!shader) shader = engine::Shader::FindShared("UI/CircleWipe");
    if (shader) SetMaterial(engine::Material::Create(shader));
    horizontal = static_cast<float>(engine::Screen::width());
    verical = static_cast<float>(engine::Screen::height());
}

void CircleWipeController::UpdateShader() {
    engine::Material* m = material();
    if (!m) return;
    m->SetFloat("_Horizontal", horizontal);
    m->SetFloat("_Vertical", verical);
    m->SetFloat("_RadiusSpeed", std::max(horizontal, verical));
    m->SetFloat("_Radius", radius);
    m->SetColor("_FadeColour", fadeColour);
    m->SetTexture("_FadeTex", fadeTexture);
    m->SetVector("_Offset", {offset.x, offset.y, 0, 0});
    // Guards the divisions below; the parameters above are already set by then, so just the
    // texture scale is skipped.
    if (!fadeTexture || fadeTexture->height() <= 0 || verical <= 0) {
        engine::Debug::Log("Texture is null");
        return;
    }
    const float t = static_cast<float>(fadeTexture->width()) / static_cast<float>(fadeTexture->height());
    const float s = horizontal / verical;
    // Shrinks one axis so the mask keeps its proportions: a square mask (t = 1) on a 1920 x 1080
    // screen (s = 1.78) gets the scale (1, 0.56).
    m->SetTextureScale("_FadeTex", t > s ? glm::vec2(s / t, 1) : glm::vec2(1, t / s));
}

}  // namespace game
