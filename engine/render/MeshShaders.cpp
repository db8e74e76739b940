// The engine's programs for 3D meshes: lit glossy and gem surfaces (the gifts), unlit colour, the two
// outline passes, and the vignette of the post-processing stack. Mesh programs read the mesh vertex
// layout (position, normal, uv, colour) and the built-in values the GL back end sets by name
// (u_ViewProj, u_Model, u_NormalMatrix, u_CameraPos, the lights, u_Time, u_ScreenSize).
#include "engine/render/Shader.h"

#include <string>
#include <vector>

namespace engine {

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
uniform mat4 u_NormalMatrix;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = mat3(u_NormalMatrix) * a_Normal;
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * world;
}
)";

// Shared lighting: a gradient ambient, one directional light and up to four point lights, with a
// normalised Blinn-Phong highlight whose sharpness follows smoothness.
const char* kLighting = R"(
uniform vec4 u_CameraPos;
uniform vec4 u_LightDir;
uniform vec4 u_LightColor;
uniform vec4 u_PointLightPos[4];
uniform vec4 u_PointLightColor[4];
uniform int u_PointLightCount;
uniform vec4 u_AmbientSky;
uniform vec4 u_AmbientEquator;
uniform vec4 u_AmbientGround;
uniform float u_Time;

vec3 Ambient(vec3 n) {
    return n.y >= 0.0 ? mix(u_AmbientEquator.rgb, u_AmbientSky.rgb, n.y)
                      : mix(u_AmbientEquator.rgb, u_AmbientGround.rgb, -n.y);
}

vec3 Shade(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 diffuse, vec3 specular, float shininess) {
    float ndl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) * 0.0398;
    return radiance * ndl * (diffuse + specular * spec);
}

vec3 Lights(vec3 n, vec3 v, vec3 diffuse, vec3 specular, float shininess) {
    vec3 c = vec3(0.0);
    if (u_LightDir.w > 0.0) c += Shade(n, v, normalize(u_LightDir.xyz), u_LightColor.rgb, diffuse, specular, shininess);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_PointLightCount) break;
        vec3 d = u_PointLightPos[i].xyz - v_WorldPos;
        float dist = length(d);
        float fade = clamp(1.0 - dist / max(u_PointLightPos[i].w, 0.0001), 0.0, 1.0);
        c += Shade(n, v, d / max(dist, 0.0001), u_PointLightColor[i].rgb * fade * fade, diffuse, specular, shininess);
    }
    return c;
}
)";

const char* kFragmentHead = R"(#version 330 core
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
)";

// Painted plastic, lacquer and gold. Vertex colour tints the base colour; a vertex alpha below 1 marks
// metal trim (metallic and smoothness rise towards gold as it falls to 0), so one draw serves a gift.
// GLOSSY_ALPHA is the surface's coverage: 1 for the opaque program, the base colour's alpha for the
// see-through one.
const char* kGlossy = R"(
uniform vec4 _BaseColor;
uniform vec4 _BaseColorTint;
uniform float _Metallic;
uniform float _Smoothness;
uniform vec4 _RimColor;
uniform float _RimPower;
void main() {
    vec3 n = normalize(gl_FrontFacing ? v_Normal : -v_Normal);
    vec3 v = normalize(u_CameraPos.xyz - v_WorldPos);
    vec3 albedo = _BaseColor.rgb * _BaseColorTint.rgb * v_Color.rgb;
    float metal = 1.0 - v_Color.a;
    float metallic = mix(_Metallic, 1.0, metal);
    float smoothness = mix(_Smoothness, 0.8, metal);
    vec3 diffuse = albedo * (1.0 - metallic);
    vec3 specular = mix(vec3(0.04), albedo, metallic);
    float shininess = exp2(10.0 * smoothness + 1.0);
    vec3 c = Ambient(n) * diffuse;
    // Metal lives on what it reflects: the surroundings count for more than on paint.
    c += Ambient(reflect(-v, n)) * specular * mix(0.35 + 0.65 * smoothness, 2.0, metallic);
    c += Lights(n, v, diffuse + specular * 0.35 * metallic, specular, shininess);
    float rim = pow(1.0 - max(dot(n, v), 0.0), max(_RimPower, 0.01));
    c += _RimColor.rgb * _RimColor.a * rim;
    o_Color = vec4(c, GLOSSY_ALPHA);
}
)";

// Cut stones: a strong view-dependent edge colour and points that twinkle over the facets with time.
const char* kGem = R"(
uniform vec4 _BaseColor;
uniform vec4 _BaseColorTint;
uniform vec4 _FresnelColor;
uniform float _FresnelPower;
uniform float _SparkleIntensity;
uniform float _SparkleScale;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
    vec3 n = normalize(gl_FrontFacing ? v_Normal : -v_Normal);
    vec3 v = normalize(u_CameraPos.xyz - v_WorldPos);
    vec3 albedo = _BaseColor.rgb * _BaseColorTint.rgb * v_Color.rgb;
    float ndv = max(dot(n, v), 0.0);
    vec3 c = Ambient(n) * albedo * 0.55 + albedo * 0.25;
    c += Lights(n, v, albedo * 0.6, vec3(0.9), 512.0);
    c += Ambient(reflect(-v, n)) * 0.35;
    float fresnel = pow(1.0 - ndv, max(_FresnelPower, 0.01));
    c = mix(c, _FresnelColor.rgb, clamp(fresnel * _FresnelColor.a, 0.0, 1.0));
    vec3 cell = floor(v_WorldPos * max(_SparkleScale, 0.001));
    float phase = Hash(cell) * 6.2831 + u_Time * (2.0 + 3.0 * Hash(cell + 17.0));
    float twinkle = pow(max(sin(phase), 0.0), 24.0) * step(0.82, Hash(cell + 5.0));
    c += vec3(twinkle * _SparkleIntensity) * (0.4 + 0.6 * ndv);
    o_Color = vec4(c, 1.0);
}
)";

const char* kUnlit = R"(
uniform vec4 _Color;
void main() {
    o_Color = _Color * v_Color;
}
)";

// The lucky star's gift glow: a second, additive draw of a gift's meshes, a flat glow of "_Intensity"
// with a bright band running along "_SweepAxis" (a world direction) across "_SweepRect" (its start
// and length along that axis) as "_SweepProgress" goes from 0 to 1, while "_SweepEnabled" is set.
const char* kGiftSweep = R"(
uniform vec4 _Color;
uniform float _Intensity;
uniform float _SweepProgress;
uniform vec4 _SweepAxis;
uniform vec4 _SweepRect;
uniform float _SweepEnabled;
void main() {
    float glow = _Intensity * 0.35;
    if (_SweepEnabled > 0.5) {
        float along = (dot(v_WorldPos, _SweepAxis.xyz) - _SweepRect.x) / max(_SweepRect.y, 1e-4);
        float band = 1.0 - smoothstep(0.0, 0.18, abs(along - (_SweepProgress * 1.4 - 0.2)));
        glow += band * (0.5 + _Intensity);
    }
    o_Color = vec4(_Color.rgb * glow, 1.0);
}
)";

// Outline: the object's silhouette goes into the stencil buffer, then a shell pushed out along the
// smoothed normals by a fixed number of screen pixels is drawn where the stencil is not set.
const char* kOutlineMaskFragment = R"(#version 330 core
out vec4 o_Color;
void main() { o_Color = vec4(0.0); }
)";

const char* kOutlineFillVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
uniform mat4 u_NormalMatrix;
uniform vec4 u_ScreenSize;
uniform float _OutlineWidth;
void main() {
    vec4 clip = u_ViewProj * (u_Model * vec4(a_Position, 1.0));
    vec3 n = mat3(u_NormalMatrix) * a_Normal;
    vec2 dir = (u_ViewProj * vec4(n, 0.0)).xy;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * _OutlineWidth * 2.0 / max(u_ScreenSize.xy, vec2(1.0)) * clip.w;
    gl_Position = clip;
}
)";

const char* kOutlineFillFragment = R"(#version 330 core
uniform vec4 _OutlineColor;
out vec4 o_Color;
void main() { o_Color = _OutlineColor; }
)";

// Vignette over a camera's image: the colour closes in from the edges by intensity and smoothness.
const char* kBlitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV0;
out vec2 v_UV0;
void main() {
    v_UV0 = a_UV0;
    gl_Position = vec4(a_Position, 1.0);
}
)";

const char* kVignetteFragment = R"(#version 330 core
in vec2 v_UV0;
uniform sampler2D _MainTex;
uniform vec4 _VignetteColor;
uniform vec4 _VignetteParams;
uniform vec4 _VignetteCenter;
out vec4 o_Color;
void main() {
    vec4 src = texture(_MainTex, v_UV0);
    vec2 d = abs(v_UV0 - _VignetteCenter.xy) * _VignetteParams.x;
    d.x *= _VignetteCenter.z;
    float f = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), max(_VignetteParams.y, 0.01));
    o_Color = vec4(src.rgb * mix(_VignetteColor.rgb, vec3(1.0), f), src.a);
}
)";

ShaderProperty F(const char* name, float v) {
    return {name, ShaderPropertyType::Float, v};
}
ShaderProperty V(const char* name, glm::vec4 v) {
    return {name, ShaderPropertyType::Vector, v};
}
ShaderProperty T(const char* name) {
    return {name, ShaderPropertyType::Texture, std::shared_ptr<Texture>()};
}

std::string Lit(const char* body, const char* defines = "") {
    return std::string(kFragmentHead) + defines + kLighting + body;
}

}  // namespace

void RegisterMeshShaders() {
    const glm::vec4 white(1, 1, 1, 1);
    const std::vector<ShaderProperty> glossy = {V("_BaseColor", white),
                                                V("_BaseColorTint", white),
                                                F("_Metallic", 0.0f),
                                                F("_Smoothness", 0.6f),
                                                V("_RimColor", glm::vec4(1, 1, 1, 0.25f)),
                                                F("_RimPower", 3.0f)};
    Shader::Register(Shader::Create("Lit/Glossy", kMeshVertex, Lit(kGlossy, "#define GLOSSY_ALPHA 1.0\n"),
                                    glossy, BlendMode::Opaque));
    // The same surface blended by its base colour's alpha (a pane the gifts behind it show through).
    Shader::Register(Shader::Create("Lit/GlossyClear", kMeshVertex,
                                    Lit(kGlossy, "#define GLOSSY_ALPHA _BaseColor.a\n"), glossy,
                                    BlendMode::Alpha));
    Shader::Register(Shader::Create(
        "Lit/Gem", kMeshVertex, Lit(kGem),
        {V("_BaseColor", white), V("_BaseColorTint", white), V("_FresnelColor", glm::vec4(1, 1, 1, 0.8f)),
         F("_FresnelPower", 2.5f), F("_SparkleIntensity", 1.5f), F("_SparkleScale", 24.0f)},
        BlendMode::Opaque));
    Shader::Register(Shader::Create("Unlit/Color", kMeshVertex, std::string(kFragmentHead) + kUnlit,
                                    {V("_Color", white)}, BlendMode::Alpha));
    Shader::Register(Shader::Create("Lit/GiftSweep", kMeshVertex, std::string(kFragmentHead) + kGiftSweep,
                                    {V("_Color", glm::vec4(1, 0.92f, 0.7f, 1)), F("_Intensity", 0),
                                     F("_SweepProgress", 0), V("_SweepAxis", glm::vec4(0, 1, 0, 0)),
                                     V("_SweepRect", glm::vec4(0, 1, 0, 0)), F("_SweepEnabled", 0)},
                                    BlendMode::Additive));
    Shader::Register(
        Shader::Create("Hidden/OutlineMask", kMeshVertex, kOutlineMaskFragment, {}, BlendMode::Opaque));
    Shader::Register(Shader::Create("Hidden/OutlineFill", kOutlineFillVertex, kOutlineFillFragment,
                                    {V("_OutlineColor", white), F("_OutlineWidth", 2.0f)}, BlendMode::Alpha));
    Shader::Register(Shader::Create(
        "Hidden/Vignette", kBlitVertex, kVignetteFragment,
        {T("_MainTex"), V("_VignetteColor", glm::vec4(0, 0, 0, 1)),
         V("_VignetteParams", glm::vec4(0, 1, 1, 0)), V("_VignetteCenter", glm::vec4(0.5f, 0.5f, 1, 0))},
        BlendMode::Opaque));
}

}  // namespace engine
