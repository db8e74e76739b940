/*
 * Install hooks AddRenderPasses into the camera frames; that call copies the shared circle values
 * into the mask material and the shader globals, then lets CircleMaskRenderPass draw the chosen
 * objects with that material. The values have to be written before Execute, as the draw reads them
 * from the material. The pass holds its own copy of the settings, taken in Create.
 */
#include "game/UI/Transitions/CircleMaskRendererFeature.h"

#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace game {

namespace {

// Maps the clip position to 0..1 across the screen (clip.x / clip.w of -1 gives 0, and 1 gives 1),
// the same range as the controller's centre, so the fragment shader can compare them directly.
const char* kMaskVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
out vec2 v_ScreenUV;
void main() {
    vec4 clip = u_ViewProj * u_Model * vec4(a_Position, 1.0);
    v_ScreenUV = clip.xy / clip.w * 0.5 + 0.5;
    gl_Position = clip;
}
)";

// Inside the circle the mask colour shows, fading out over the soft rim; inverted, outside shows.
const char* kMaskFragment = R"(#version 330 core
in vec2 v_ScreenUV;
uniform vec4 _Color;
uniform float _CircleRadius;
uniform float _CircleCenterX;
uniform float _CircleCenterY;
uniform float _EdgeSoftness;
uniform float _InvertMask;
out vec4 o_Color;
void main() {
    float d = distance(v_ScreenUV, vec2(_CircleCenterX, _CircleCenterY));
    float inside = 1.0 - smoothstep(_CircleRadius - max(_EdgeSoftness, 1e-4), _CircleRadius, d);
    float shown = mix(inside, 1.0 - inside, step(0.5, _InvertMask));
    o_Color = vec4(_Color.rgb, _Color.a * shown);
}
)";

}  // namespace

// The static flag makes repeated calls harmless to the registry: only the first one creates the
// shader. The default _InvertMask of 0 shows the mask colour inside the circle.
void CircleMaskRendererFeature::RegisterShader() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    using engine::ShaderProperty;
    using engine::ShaderPropertyType;
    engine::Shader::Register(
        engine::Shader::Create("Unlit/CircleMask", kMaskVertex, kMaskFragment,
                               {ShaderProperty{"_Color", ShaderPropertyType::Vector, glm::vec4(1)},
                                ShaderProperty{"_CircleRadius", ShaderPropertyType::Float, 0.0f},
                                ShaderProperty{"_CircleCenterX", ShaderPropertyType::Float, 0.5f},
                                ShaderProperty{"_CircleCenterY", ShaderPropertyType::Float, 0.5f},
                                ShaderProperty{"_EdgeSoftness", ShaderPropertyType::Float, 0.1f},
                                ShaderProperty{"_InvertMask", ShaderPropertyType::Float, 0.0f}},
                               engine::BlendMode::Alpha));
}

// Translates the settings into the engine's draw filter once; a queue type other than Transparent
// or All becomes Opaque. Later changes to the queue type, layer mask or culling need a new Create,
// as AddRenderPasses refreshes only the material.
CircleMaskRendererFeature::CircleMaskRenderPass::CircleMaskRenderPass(const Settings& s) : settings(s) {
    using Range = engine::MeshRenderPass::QueueRange;
    filteringSettings.range = s.renderQueueType == RenderQueueType::Transparent ? Range::Transparent
                              : s.renderQueueType == RenderQueueType::All       ? Range::All
                                                                                : Range::Opaque;
    filteringSettings.layerMask = s.layerMask;
    filteringSettings.customCulling = s.useCustomCulling;
}

int CircleMaskRendererFeature::CircleMaskRenderPass::Execute(engine::Renderer& renderer,
                                                             engine::Camera& camera) const {
    if (!settings.maskMaterial) return 0;
    // Works on a copy, so the stored filter stays unchanged and the method can be const.
    engine::MeshRenderPass::OverrideDraw draw = filteringSettings;
    draw.material = settings.maskMaterial.get();
    return engine::MeshRenderPass::DrawOverride(renderer, camera, draw);
}

CircleMaskRendererFeature::~CircleMaskRendererFeature() {
    // The installed callback holds this pointer, so it has to leave the pipeline before the object
    // is gone.
    Uninstall();
}

void CircleMaskRendererFeature::Create() {
    renderPass = std::make_unique<CircleMaskRenderPass>(settings);
}

bool CircleMaskRendererFeature::AddRenderPasses(engine::Renderer& renderer, engine::Camera& camera) {
    // Reset first, so a frame without a material reports 0 draws and not the previous count.
    lastDrawn_ = 0;
    engine::Material* material = settings.maskMaterial.get();
    if (!material) {
        engine::Debug::LogWarning("CircleMaskRendererFeature: 未设置遮罩材质！");
        return false;
    }
    // The shader fades between radius minus softness and radius: 0.5 and 0.1 give the full colour
    // up to 0.4 and none from 0.5 on. Both arrays must keep the same order.
    const float values[] = {GlobalCircleRadius, GlobalCircleCenter.x, GlobalCircleCenter.y,
                            GlobalEdgeSoftness};
    const char* names[] = {"_CircleRadius", "_CircleCenterX", "_CircleCenterY", "_EdgeSoftness"};
    for (int i = 0; i < 4; ++i) {
        material->SetFloat(names[i], values[i]);
        // Set globally as well, so other shaders that declare these names can read them.
        engine::Shader::SetGlobalFloat(names[i], values[i]);
    }
    // This value travels the other way: the material decides it and the global follows, with 0
    // when the material lacks the property.
    engine::Shader::SetGlobalFloat(
        "_InvertMask", material->HasProperty("_InvertMask") ? material->GetFloat("_InvertMask") : 0.0f);
    // Covers a direct call without Install or Create.
    if (!renderPass) Create();
    // Taken anew on each call, so a material replaced after Create is used at once.
    renderPass->settings.maskMaterial = settings.maskMaterial;
    lastDrawn_ = renderPass->Execute(renderer, camera);
    return true;
}

void CircleMaskRendererFeature::Install() {
    // Removes an earlier registration, so installing twice does not draw twice. The event is read
    // here, so a changed renderPassEvent takes effect with the next Install.
    Uninstall();
    Create();
    passId_ = engine::RenderPipeline::AddCameraPass(
        settings.renderPassEvent, [this](engine::Renderer& r, engine::Camera& c) { AddRenderPasses(r, c); });
}

void CircleMaskRendererFeature::Uninstall() {
    // A passId_ of -1 means not installed, which makes a second call do nothing.
    if (passId_ >= 0) engine::RenderPipeline::RemovePass(passId_);
    passId_ = -1;
}

}  // namespace game
