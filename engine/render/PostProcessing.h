// The post-processing of one camera (add it to the camera's object): applies the vignette of the
// global volumes. Draws nothing, and costs no pass, while no volume asks for an effect or the quality
// level has post-processing off.
#pragma once

#include "engine/render/CameraEffect.h"

#include <optional>

namespace engine {

class Vignette;

class PostProcessing : public ComponentBase<PostProcessing, CameraEffect> {
  public:
    PostProcessing() = default;
    PostProcessing(const PostProcessing&) = default;

    // The vignette the volumes ask for now (intensity already scaled by the volume's weight), if any.
    static std::optional<Vignette> ActiveVignette();

    bool WantsToRender() const override;
    void OnRenderImage(Renderer& renderer, Texture* source, RenderTexture* destination) override;
};

}  // namespace engine
