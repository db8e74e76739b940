// A full-screen effect on a camera: the camera's image is drawn into a texture, then each enabled effect
// on the camera's object runs in component order, the last one writing to the camera's real target.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

class Renderer;
class RenderTexture;
class Texture;

class CameraEffect : public ComponentBase<CameraEffect> {
  public:
    CameraEffect() = default;
    CameraEffect(const CameraEffect&) = default;

    Material* material() const { return material_.get(); }
    const std::shared_ptr<Material>& materialShared() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    // False skips the effect this frame (and, when no effect wants to run, the camera's extra pass).
    virtual bool WantsToRender() const { return true; }
    // Draws `source` into `destination` (null: the back buffer). The default copies through the material.
    virtual void OnRenderImage(Renderer& renderer, Texture* source, RenderTexture* destination);

  private:
    std::shared_ptr<Material> material_;
};

}  // namespace engine
