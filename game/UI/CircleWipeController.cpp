/*
 * Drives a full-screen wipe that keeps a circle of the camera image and paints the rest in the
 * fade colour. Awake loads the mask, finds or registers the shader and makes the material;
 * UpdateShader then copies the current fields into it. Changing radius, offset or colour shows
 * only after UpdateShader runs.
 */
#include "game/UI/CircleWipeController.h"

#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <optional>

namespace game {

namespace {

// Positions pass through untransformed, so the mesh must already be in clip space, from -1 to 1 on
// each axis.
const char* kWipeVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV0;
out vec2 v_UV0;
void main() {
    v_UV0 = a_UV0;
    gl_Position = vec4(a_Position, 1.0);
}
)";

// Pixels within `_Radius` of the centre (in pixels, scaled by the mask's brightness at the point) keep
// the camera's image; the rest takes the fade colour.
const char* kWipeFragment = R"(#version 330 core
in vec2 v_UV0;
uniform sampler2D _MainTex;
uniform sampler2D _FadeTex;
uniform vec4 _FadeTex_ST;
uniform vec4 _FadeColour;
uniform vec4 _Offset;
uniform float _Horizontal;
uniform float _Vertical;
uniform float _RadiusSpeed;
uniform float _Radius;
out vec4 o_Color;
void main() {
    vec4 src = texture(_MainTex, v_UV0);
    vec2 centre = vec2(0.5) + _Offset.xy;
    vec2 px = (v_UV0 - centre) * vec2(_Horizontal, _Vertical);
    float mask = texture(_FadeTex, (v_UV0 - 0.5) * _FadeTex_ST.xy + 0.5).r;
    float r = _Radius * _RadiusSpeed * max(mask, 0.001);
    float outside = step(r, length(px));
    o_Color = mix(src, vec4(_FadeColour.rgb, 1.0), outside * _FadeColour.a);
}
)";

}  // namespace

void CircleWipeController::RegisterShader() {
    // The flag guards against registering the same shader twice when several controllers awake.
    static bool registered = false;
    if (registered) return;
    registered = true;
    using engine::ShaderProperty;
    using engine::ShaderPropertyType;
    engine::Shader::Register(engine::Shader::Create(
        "Zephrin/CircleWipe", kWipeVertex, kWipeFragment,
        {ShaderProperty{"_MainTex", ShaderPropertyType::Texture, std::shared_ptr<engine::Texture>()},
         ShaderProperty{"_FadeTex", ShaderPropertyType::Texture, std::shared_ptr<engine::Texture>()},
         ShaderProperty{"_FadeColour", ShaderPropertyType::Vector, glm::vec4(0, 0, 0, 1)},
         ShaderProperty{"_Offset", ShaderPropertyType::Vector, glm::vec4(0)},
         ShaderProperty{"_Horizontal", ShaderPropertyType::Float, 0.0f},
         ShaderProperty{"_Vertical", ShaderPropertyType::Float, 0.0f},
         ShaderProperty{"_RadiusSpeed", ShaderPropertyType::Float, 0.0f},
         ShaderProperty{"_Radius", ShaderPropertyType::Float, 0.0f}},
        engine::BlendMode::Opaque));
}

void CircleWipeController::Awake() {
    if (std::optional<engine::CpuImage> image = engine::Resources::LoadImage("Texture/mask2"))
        fadeTexture = engine::Texture2D::FromImage(*image);
    // A shader assigned beforehand is kept; the built-in one is registered and looked up only
    // without it.
    if (!shader) {
        RegisterShader();
        shader = engine::Shader::FindShared("Zephrin/CircleWipe");
    }
    if (shader) SetMaterial(engine::Material::Create(shader));
    // The screen size is read here once; UpdateShader uses these stored values.
    horizontal = static_cast<float>(engine::Screen::width());
    verical = static_cast<float>(engine::Screen::height());
}

void CircleWipeController::UpdateShader() {
    engine::Material* m = material();
    if (!m) return;
    m->SetFloat("_Horizontal", horizontal);
    m->SetFloat("_Vertical", verical);
    // Makes radius a fraction of the longer side. At 1920x1080 with full mask brightness, radius
    // 0.25 gives a 480-pixel circle, and radius 1 gives 1920, past the corners about 1101 pixels
    // from a centred circle. Radius 0 covers everything.
    m->SetFloat("_RadiusSpeed", std::max(horizontal, verical));
    m->SetFloat("_Radius", radius);
    m->SetColor("_FadeColour", fadeColour);
    m->SetTexture("_FadeTex", fadeTexture);
    m->SetVector("_Offset", {offset.x, offset.y, 0, 0});
    // Guards the two divisions below. The other values are already set by now; only the mask's
    // scale is left as it was.
    if (!fadeTexture || fadeTexture->height() <= 0 || verical <= 0) {
        engine::Debug::Log("Texture is null");
        return;
    }
    const float t = static_cast<float>(fadeTexture->width()) / static_cast<float>(fadeTexture->height());
    const float s = horizontal / verical;
    // Crops the mask to fill the screen without stretching, as the shader scales around the
    // middle. A square mask (t = 1) on a 1080x1920 screen (s = 0.5625) gets (0.5625, 1) and shows
    // the middle 56% of its width; on 1920x1080 it gets (1, 0.5625).
    m->SetTextureScale("_FadeTex", t > s ? glm::vec2(s / t, 1) : glm::vec2(1, t / s));
}

}  // namespace game
