/*
 * Runs the default effect as a single blit, passing a null material when none is set.
 */
#include "engine/render/CameraEffect.h"

#include "engine/render/Renderer.h"

namespace engine {

void CameraEffect::OnRenderImage(Renderer& renderer, Texture* source, RenderTexture* destination) {
    renderer.Blit(source, destination, material_.get());
}

}  // namespace engine
