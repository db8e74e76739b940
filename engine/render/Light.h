// A light of the scene: directional (shines along its object's forward axis) or point (from its
// position, fading to nothing at its range). The lit shaders take the brightest directional light and
// the four brightest point lights among those a camera's layers share with the light's culling mask,
// so a preview rig can light its own layer without lighting the scene (or the scene lighting it).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

#include <vector>

namespace engine {

enum class LightType { Directional, Point };

class Light : public ComponentBase<Light> {
  public:
    Light() = default;
    Light(const Light&) = default;

    static const std::vector<Light*>& all();

    LightType type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float v) { intensity_ = v; }
    float range() const { return range_; }
    void SetRange(float v) { range_ = v; }
    // The object layers this light is for (bit i = layer i); everything by default.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    int cullingMask_ = -1;
};

// Scene-wide lighting: the ambient light as a gradient from the sky (up) through the equator to the
// ground (down).
class RenderSettings {
  public:
    static Color ambientSkyColor();
    static Color ambientEquatorColor();
    static Color ambientGroundColor();
    static void SetAmbientGradient(const Color& sky, const Color& equator, const Color& ground);
    // A flat ambient: the same colour from every side.
    static void SetAmbientLight(const Color& c) { SetAmbientGradient(c, c, c); }
};

}  // namespace engine
