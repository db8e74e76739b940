// The engine's own GLSL programs. Every one reads the UI vertex layout (position, colour, uv0, uv1,
// params, colour2) and the per-draw matrix "u_ViewProj"; effect parameters are named as the game sets them.
#include "engine/render/Shader.h"

#include <string>
#include <vector>

namespace engine {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_UV0;
layout(location = 3) in vec2 a_UV1;
layout(location = 4) in vec4 a_Params;
layout(location = 5) in vec4 a_Color2;
uniform mat4 u_ViewProj;
out vec4 v_Color;
out vec2 v_UV0;
out vec2 v_UV1;
out vec4 v_Params;
out vec4 v_Color2;
out vec3 v_World;
void main() {
    v_Color = a_Color;
    v_UV0 = a_UV0;
    v_UV1 = a_UV1;
    v_Params = a_Params;
    v_Color2 = a_Color2;
    v_World = a_Position;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

// What every fragment program of the UI layout starts with: the varyings of kVertex, the main texture
// and the tint. A program uses the parts it needs.
const char* kFragmentHead = R"(#version 330 core
in vec4 v_Color;
in vec2 v_UV0;
in vec2 v_UV1;
in vec4 v_Params;
in vec4 v_Color2;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 o_Color;
)";

std::string Fragment(const char* body) {
    return std::string(kFragmentHead) + body;
}

const char* kDefaultFragment = R"(
uniform float u_AlphaClip;
void main() {
    o_Color = texture(_MainTex, v_UV0) * v_Color * _Color;
    if (o_Color.a < u_AlphaClip) discard;
}
)";

// Signed-distance-field text: params.x face dilation, params.y outline width, params.z softness (all in
// units of the field's spread); colour2 is the outline colour. `blur` widens the edges further.
const char* kTextColor = R"(
vec4 TextColor(float blur) {
    float d = texture(_MainTex, v_UV0).r;
    float w = max(fwidth(d) * 0.75, 1e-4) + v_Params.z * 0.5 + blur * 0.25;
    float faceEdge = 0.5 - v_Params.x * 0.5;
    float outlineEdge = faceEdge - v_Params.y * 0.5;
    float face = smoothstep(faceEdge - w, faceEdge + w, d);
    float outer = smoothstep(outlineEdge - w, outlineEdge + w, d);
    vec4 faceColor = v_Color * _Color;
    vec4 outline = v_Color2;
    outline.a *= v_Color.a * _Color.a;
    vec4 c = mix(outline, faceColor, v_Params.y > 0.0 ? face : 1.0);
    c.a *= (v_Params.y > 0.0 ? outer : face);
    return c;
}
)";

const char* kTextMain = R"(
void main() { o_Color = TextColor(0.0); }
)";

// Colour intensity and filters, shine and dissolve over a coloured point of a UI graphic. uv1 is the
// point's place inside the graphic's rectangle (0..1), which shine and dissolve sweep over.
const char* kEffects = R"(
uniform float _ColorIntensity;
uniform float _ToneMode;
uniform float _ToneFactor;
uniform vec4 _EffectColor;
uniform float _ColorFactor;
uniform float _BlurFactor;
uniform float _ShineLocation;
uniform float _ShineWidth;
uniform float _ShineSoftness;
uniform vec4 _ShineColor;
uniform float _ShineRotation;
uniform float _DissolveFactor;
uniform float _DissolveWidth;
uniform vec4 _DissolveColor;
uniform sampler2D _DetailTex;
uniform float _DetailFactor;
uniform vec4 _DetailTex_ST;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p); vec2 f = fract(p); f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
vec4 ApplyEffects(vec4 c) {
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 toned = c.rgb;
    if (_ToneMode > 0.5 && _ToneMode < 1.5) toned = vec3(lum);
    else if (_ToneMode > 1.5 && _ToneMode < 2.5) toned = vec3(lum * 1.07, lum * 0.74, lum * 0.43);
    else if (_ToneMode > 2.5) toned = vec3(1.0) - c.rgb;
    c.rgb = mix(c.rgb, toned, _ToneFactor);
    c.rgb = mix(c.rgb, c.rgb * _EffectColor.rgb, _ColorFactor);
    c.rgb *= 1.0 + _ColorIntensity;
    if (_DetailFactor > 0.0) {
        vec4 d = texture(_DetailTex, v_UV1 * _DetailTex_ST.xy + _DetailTex_ST.zw);
        c.rgb = mix(c.rgb, c.rgb * d.rgb, clamp(_DetailFactor * d.a, 0.0, 1.0));
    }
    if (_ShineWidth > 0.0) {
        float r = radians(_ShineRotation);
        float pos = dot(v_UV1 - 0.5, vec2(cos(r), sin(r))) + 0.5;
        float d = abs(pos - (_ShineLocation * (1.0 + _ShineWidth * 2.0) - _ShineWidth));
        float s = 1.0 - smoothstep(_ShineWidth * (1.0 - _ShineSoftness), _ShineWidth, d);
        c.rgb += _ShineColor.rgb * _ShineColor.a * s * c.a;
    }
    if (_DissolveFactor > 0.0) {
        float n = noise(v_UV1 * 12.0) * 0.7 + noise(v_UV1 * 31.0) * 0.3;
        float edge = _DissolveFactor * (1.0 + _DissolveWidth);
        if (n < edge - _DissolveWidth) discard;
        float band = 1.0 - smoothstep(edge - _DissolveWidth, edge, n);
        c.rgb = mix(c.rgb, _DissolveColor.rgb, band);
    }
    return c;
}
)";

// A picture through the effects; blur samples the texture around the point.
const char* kEffectMain = R"(
uniform vec4 _MainTex_TexelSize;
void main() {
    vec4 c;
    if (_BlurFactor > 0.0) {
        vec2 px = _MainTex_TexelSize.xy * _BlurFactor * 4.0;
        c = vec4(0.0);
        float total = 0.0;
        for (int x = -2; x <= 2; ++x)
            for (int y = -2; y <= 2; ++y) {
                float wgt = 1.0 / (1.0 + float(x * x + y * y));
                c += texture(_MainTex, v_UV0 + vec2(x, y) * px) * wgt;
                total += wgt;
            }
        c /= total;
    } else {
        c = texture(_MainTex, v_UV0);
    }
    o_Color = ApplyEffects(c * v_Color * _Color);
}
)";

// A label through the effects; blur softens the glyph edges.
const char* kTextEffectMain = R"(
void main() { o_Color = ApplyEffects(TextColor(_BlurFactor)); }
)";

// Full-screen copy through a material: camera effects draw their source with this layout too.
const char* kBlitFragment = R"(
void main() { o_Color = texture(_MainTex, v_UV0) * _Color; }
)";

// Circular wipe over the camera image: outside the circle the fade colour (through the mask texture).
const char* kCircleWipeFragment = R"(
uniform sampler2D _FadeTex;
uniform vec4 _FadeTex_ST;
uniform float _Horizontal;
uniform float _Vertical;
uniform float _RadiusSpeed;
uniform float _Radius;
uniform vec4 _FadeColour;
uniform vec4 _Offset;
void main() {
    vec4 src = texture(_MainTex, v_UV0);
    vec2 p = (v_UV0 - 0.5 - _Offset.xy) * vec2(_Horizontal, _Vertical);
    float inside = step(length(p), _Radius * _RadiusSpeed);
    vec4 maskTex = texture(_FadeTex, v_UV0 * _FadeTex_ST.xy + _FadeTex_ST.zw);
    vec4 fade = vec4(_FadeColour.rgb, _FadeColour.a * maskTex.a);
    o_Color = mix(mix(src, fade, fade.a), src, inside);
}
)";

// The screen masks' end: the tinted picture, its alpha scaled by the program's Mask() of the fragment's
// place on the screen.
const char* kScreenMaskMain = R"(
void main() {
    vec4 c = texture(_MainTex, v_UV0) * v_Color * _Color;
    c.a *= Mask();
    o_Color = c;
}
)";

// Circle reveal over the screen, with the values the mask controller publishes globally.
const char* kCircleMaskFragment = R"(
uniform float _CircleRadius;
uniform float _CircleCenterX;
uniform float _CircleCenterY;
uniform float _EdgeSoftness;
uniform float _InvertMask;
uniform vec4 u_ScreenSize;
float Mask() {
    vec2 uv = gl_FragCoord.xy / u_ScreenSize.xy;
    float aspect = u_ScreenSize.x / max(u_ScreenSize.y, 1.0);
    vec2 d = vec2((uv.x - _CircleCenterX) * aspect, uv.y - _CircleCenterY);
    float m = smoothstep(_CircleRadius, _CircleRadius - _EdgeSoftness, length(d));
    return _InvertMask > 0.5 ? 1.0 - m : m;
}
)";

// The step guide's dimming: the image's colour everywhere but a round hole around "_Center" (normalised
// screen coordinates, origin lower left). "_Radius" is the hole's radius in thousands of screen pixels,
// so a hole sized from a target's pixel size keeps that proportion on every screen; its edge fades over
// a third of the radius.
const char* kGuideMaskFragment = R"(
uniform vec4 _Center;
uniform float _Radius;
uniform vec4 u_ScreenSize;
float Mask() {
    vec2 size = max(u_ScreenSize.xy, vec2(1.0));
    vec2 d = (gl_FragCoord.xy / size - _Center.xy) * size;
    float r = max(_Radius, 0.0) * 1000.0;
    float soft = max(r * 0.35, 4.0);
    return smoothstep(r, r + soft, length(d));
}
)";

// A streamer running around the rounded border of an image, with a glowing ball at its head and an
// optional target mark. uv1 places the point inside the image's rectangle.
const char* kStreamerFragment = R"(
uniform vec4 _RectSize;
uniform float _BorderWidth;
uniform float _CornerRadius;
uniform vec4 _StreamerColor;
uniform vec4 _CoreColor;
uniform float _StreamerLength;
uniform float _StreamerWidth;
uniform float _GlowSpread;
uniform float _GlowBlur;
uniform float _BallRadius;
uniform float _Progress;
uniform vec4 _HeadPos;
uniform vec4 _TargetPos;
uniform float _ShowTarget;
uniform float _StreamerSpeed;
void main() {
    vec4 base = texture(_MainTex, v_UV0) * v_Color * _Color;
    vec2 p = (v_UV1 - 0.5) * _RectSize.xy;
    vec2 h = max(_RectSize.xy * 0.5 - vec2(_BorderWidth * 0.5), vec2(1.0));
    float r = min(_CornerRadius, min(h.x, h.y));
    vec2 q = abs(p) - h + vec2(r);
    float d = abs(length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r);
    // Lap positions are angles from the positive x axis, as the component places the head ball; the
    // tail trails the ball against the direction of travel.
    float t = fract(atan(p.y, p.x) / 6.2831853);
    float head = fract(atan(_HeadPos.y, _HeadPos.x) / 6.2831853);
    float behind = fract(_StreamerSpeed < 0.0 ? t - head : head - t);
    float tail = 1.0 - smoothstep(0.0, max(_StreamerLength, 1e-3), behind);
    float w = max(_BorderWidth * _StreamerWidth, 0.5);
    float glow = 1.0 - smoothstep(w * 0.5, w * 0.5 + w * _GlowSpread + _GlowBlur * 8.0, d);
    float core = 1.0 - smoothstep(w * 0.15, w * 0.5, d);
    vec4 streak = mix(_StreamerColor, _CoreColor, core * tail);
    float a = glow * tail * streak.a;
    float ball = 1.0 - smoothstep(_BallRadius * 0.4, _BallRadius, length(p - _HeadPos.xy));
    float target = _ShowTarget > 0.5 ? 1.0 - smoothstep(_BallRadius * 0.3, _BallRadius * 0.6, length(p - _TargetPos.xy)) : 0.0;
    vec3 rgb = base.rgb * base.a * (1.0 - a) + streak.rgb * a;
    rgb = mix(rgb, _CoreColor.rgb, ball);
    rgb = mix(rgb, _StreamerColor.rgb, target * 0.6);
    float alpha = max(max(base.a, a), max(ball, target * 0.6));
    o_Color = vec4(alpha > 0.0 ? rgb / max(alpha, 1e-4) : rgb, alpha);
}
)";

// The sweep over a skeletal graphic: its picture with a soft band of light ("_SweepBand": progress,
// width, softness, active) running along "_SweepDirection" across the graphic's rectangle
// ("_SweepBounds": centre and size in its local units, reached through "_SweepWorldToLocal").
const char* kRewardSweepFragment = R"(
in vec3 v_World;
uniform mat4 _SweepWorldToLocal;
uniform vec4 _SweepBounds;
uniform vec4 _SweepDirection;
uniform vec4 _SweepColor;
uniform vec4 _SweepBand;
void main() {
    vec4 base = texture(_MainTex, v_UV0) * v_Color * _Color;
    vec2 local = (_SweepWorldToLocal * vec4(v_World, 1.0)).xy;
    vec2 uv = (local - _SweepBounds.xy) / max(_SweepBounds.zw, vec2(1e-3));
    vec2 dir = normalize(_SweepDirection.xy + vec2(1e-6, 0.0));
    // The band enters at one corner of the rectangle and leaves at the opposite one.
    float reach = 0.5 * (abs(dir.x) + abs(dir.y)) + _SweepBand.y;
    float centre = mix(-reach, reach, _SweepBand.x);
    float d = abs(dot(uv, dir) - centre);
    float hw = max(_SweepBand.y * 0.5, 1e-4);
    float band = 1.0 - smoothstep(hw * (1.0 - clamp(_SweepBand.z, 0.0, 1.0)), hw, d);
    float glow = band * _SweepBand.w * _SweepColor.a * base.a;
    o_Color = vec4(mix(base.rgb, _SweepColor.rgb, glow), base.a);
}
)";

// The score number: the distance-field text with an extra face dilation ("_FaceDilate", the impact's
// inflation), a slanted shine band ("_ScoreSweep": position, width, slant, strength along the plane
// "_ScoreSweepPlane" of world points) and a vertical rainbow ("_ScoreRainbow" share, 0 at the top of
// the text and 1 at the bottom along "_ScoreRainbowPlane"), over the world points kVertex hands on.
const char* kScoreNumberFragment = R"(
in vec3 v_World;
uniform float _FaceDilate;
uniform vec4 _OutlineColor;
uniform vec4 _ScoreSweep;
uniform vec4 _ScoreSweepColor;
uniform vec4 _ScoreSweepPlane;
uniform float _ScoreRainbow;
uniform vec4 _ScoreRainbowPlane;
vec3 Band(float t) {
    t = clamp(t, 0.0, 1.0) * 4.0;
    vec3 c0 = vec3(1.0, 0.55, 0.76), c1 = vec3(1.0, 0.86, 0.54), c2 = vec3(0.45, 0.94, 0.72);
    vec3 c3 = vec3(0.49, 0.77, 1.0), c4 = vec3(0.76, 0.55, 1.0);
    if (t < 1.0) return mix(c0, c1, t);
    if (t < 2.0) return mix(c1, c2, t - 1.0);
    if (t < 3.0) return mix(c2, c3, t - 2.0);
    return mix(c3, c4, t - 3.0);
}
void main() {
    float d = texture(_MainTex, v_UV0).r;
    float w = max(fwidth(d) * 0.75, 1e-4) + v_Params.z * 0.5;
    float faceEdge = 0.5 - (v_Params.x + _FaceDilate) * 0.5;
    float outlineEdge = faceEdge - v_Params.y * 0.5;
    float face = smoothstep(faceEdge - w, faceEdge + w, d);
    float outer = smoothstep(outlineEdge - w, outlineEdge + w, d);
    vec4 faceColor = v_Color * _Color;
    vec4 world = vec4(v_World, 1.0);
    if (_ScoreRainbow > 0.0) {
        float t = dot(_ScoreRainbowPlane, world);
        faceColor.rgb = mix(faceColor.rgb, Band(t) * faceColor.rgb * 1.08, _ScoreRainbow * 0.6);
    }
    if (_ScoreSweep.w > 0.0) {
        float x = dot(_ScoreSweepPlane, world);
        float band = 1.0 - smoothstep(0.0, max(_ScoreSweep.y, 1.0), abs(x - _ScoreSweep.x));
        faceColor.rgb = mix(faceColor.rgb, _ScoreSweepColor.rgb, band * _ScoreSweep.w * 0.8);
    }
    vec4 outline = _OutlineColor.a > 0.0 ? _OutlineColor : v_Color2;
    outline.a *= v_Color.a * _Color.a;
    vec4 c = mix(outline, faceColor, v_Params.y > 0.0 ? face : 1.0);
    c.a *= (v_Params.y > 0.0 ? outer : face);
    o_Color = c;
}
)";

// The lucky star's boost badge: its picture with a light that sweeps across every 2.4 s of "_HudTime"
// and brightens with "_HudImpact"; "_HudRect" (x-min, y-min, width, height) gives the badge's shape so
// the band keeps its slant on any size. uv1 is the point's place in the picture's rectangle.
const char* kLuckyHudFragment = R"(
uniform float _HudTime;
uniform float _HudImpact;
uniform vec4 _HudRect;
void main() {
    vec4 c = texture(_MainTex, v_UV0) * v_Color * _Color;
    float aspect = _HudRect.w > 0.0 ? _HudRect.z / _HudRect.w : 1.0;
    float x = v_UV1.x * aspect - v_UV1.y * 0.45;
    float head = fract(_HudTime / 2.4) * (aspect + 1.2) - 0.6;
    float band = 1.0 - smoothstep(0.0, 0.18, abs(x - head));
    float lift = 0.22 * band + 0.35 * _HudImpact;
    c.rgb = mix(c.rgb, vec3(1.0, 0.97, 0.85), clamp(lift, 0.0, 1.0) * c.a);
    o_Color = c;
}
)";

ShaderProperty F(const char* n, float v) {
    return {n, ShaderPropertyType::Float, v};
}
ShaderProperty V(const char* n, glm::vec4 v) {
    return {n, ShaderPropertyType::Vector, v};
}
ShaderProperty T(const char* n) {
    return {n, ShaderPropertyType::Texture, std::shared_ptr<Texture>()};
}

}  // namespace

void RegisterBuiltinShaders() {
    const glm::vec4 white(1, 1, 1, 1);
    const std::vector<ShaderProperty> effects = {T("_MainTex"),
                                                 V("_Color", white),
                                                 F("_ColorIntensity", 0),
                                                 F("_ToneMode", 0),
                                                 F("_ToneFactor", 0),
                                                 V("_EffectColor", white),
                                                 F("_ColorFactor", 0),
                                                 F("_BlurFactor", 0),
                                                 F("_ShineLocation", 0),
                                                 F("_ShineWidth", 0),
                                                 F("_ShineSoftness", 0.5f),
                                                 V("_ShineColor", white),
                                                 F("_ShineRotation", 0),
                                                 F("_DissolveFactor", 0),
                                                 F("_DissolveWidth", 0.1f),
                                                 V("_DissolveColor", glm::vec4(1, 0.6f, 0.2f, 1)),
                                                 T("_DetailTex"),
                                                 F("_DetailFactor", 0),
                                                 V("_DetailTex_ST", glm::vec4(1, 1, 0, 0))};
    Shader::Register(Shader::Create("UI/Default", kVertex, Fragment(kDefaultFragment),
                                    {T("_MainTex"), V("_Color", white)}));
    Shader::Register(Shader::Create("UI/Text", kVertex, Fragment(kTextColor) + kTextMain,
                                    {T("_MainTex"), V("_Color", white)}));
    Shader::Register(Shader::Create("UI/Effect", kVertex, Fragment(kEffects) + kEffectMain, effects));
    Shader::Register(
        Shader::Create("UI/TextEffect", kVertex, Fragment(kEffects) + kTextColor + kTextEffectMain, effects));
    Shader::Register(Shader::Create("UI/Additive", kVertex, Fragment(kDefaultFragment),
                                    {T("_MainTex"), V("_Color", white)}, BlendMode::Additive));
    Shader::Register(Shader::Create("Hidden/Blit", kVertex, Fragment(kBlitFragment),
                                    {T("_MainTex"), V("_Color", white)}, BlendMode::Opaque));
    Shader::Register(
        Shader::Create("UI/CircleWipe", kVertex, Fragment(kCircleWipeFragment),
                       {T("_MainTex"), T("_FadeTex"), F("_Horizontal", 1), F("_Vertical", 1),
                        F("_RadiusSpeed", 1), F("_Radius", 0), V("_FadeColour", glm::vec4(0, 0, 0, 1)),
                        V("_Offset", glm::vec4(0)), V("_FadeTex_ST", glm::vec4(1, 1, 0, 0))},
                       BlendMode::Opaque));
    Shader::Register(Shader::Create(
        "UI/StreamerEffect", kVertex, Fragment(kStreamerFragment),
        {T("_MainTex"), V("_Color", white), V("_RectSize", glm::vec4(100, 100, 0, 0)), F("_BorderWidth", 5),
         F("_CornerRadius", 20), V("_StreamerColor", glm::vec4(1, 0.8f, 0.2f, 1)), V("_CoreColor", white),
         F("_StreamerSpeed", 2), F("_StreamerLength", 0.25f), F("_StreamerWidth", 1), F("_GlowSpread", 1),
         F("_GlowBlur", 0.5f), F("_BallRadius", 15), F("_Progress", 0), V("_HeadPos", glm::vec4(0)),
         V("_TargetPos", glm::vec4(0)), F("_ShowTarget", 0)}));
    Shader::Register(Shader::Create(
        "UI/RewardSweep", kVertex, Fragment(kRewardSweepFragment),
        {T("_MainTex"), V("_Color", white), V("_SweepBounds", glm::vec4(0, 0, 100, 100)),
         V("_SweepDirection", glm::vec4(1, 0, 0, 0)), V("_SweepColor", glm::vec4(1, 0.98f, 0.94f, 0.55f)),
         V("_SweepBand", glm::vec4(0, 0.12f, 0.7f, 0))}));
    Shader::Register(
        Shader::Create("UI/ScoreNumber", kVertex, Fragment(kScoreNumberFragment),
                       {T("_MainTex"), V("_Color", white), F("_FaceDilate", 0),
                        V("_OutlineColor", glm::vec4(0)), V("_ScoreSweep", glm::vec4(0)),
                        V("_ScoreSweepColor", white), V("_ScoreSweepPlane", glm::vec4(1, 0, 0, 0)),
                        F("_ScoreRainbow", 0), V("_ScoreRainbowPlane", glm::vec4(0, -1, 0, 0))}));
    Shader::Register(Shader::Create("UI/LuckyStarHud", kVertex, Fragment(kLuckyHudFragment),
                                    {T("_MainTex"), V("_Color", white), F("_HudTime", 0), F("_HudImpact", 0),
                                     V("_HudRect", glm::vec4(0, 0, 100, 100))}));
    Shader::Register(
        Shader::Create("UI/CircleMask", kVertex, Fragment(kCircleMaskFragment) + kScreenMaskMain,
                       {T("_MainTex"), V("_Color", white), F("_CircleRadius", 0), F("_CircleCenterX", 0.5f),
                        F("_CircleCenterY", 0.5f), F("_EdgeSoftness", 0.1f), F("_InvertMask", 0)}));
    Shader::Register(Shader::Create(
        "UI/GuideMask", kVertex, Fragment(kGuideMaskFragment) + kScreenMaskMain,
        {T("_MainTex"), V("_Color", white), V("_Center", glm::vec4(0.5f, 0.5f, 0, 0)), F("_Radius", 0)}));
}

}  // namespace engine
