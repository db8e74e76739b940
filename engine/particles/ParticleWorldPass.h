// Draws the particle systems of world space in every camera's transparent queue: quads facing the
// camera, trails first, in sorting order; systems inside a UI particle graphic are left to their canvas.
#pragma once

namespace engine {

class Camera;
class Renderer;

class ParticleWorldPass {
  public:
    // Registers the camera pass once (particle systems call it when they are enabled).
    static void Ensure();
    // Draws the systems one camera sees; answers the number of quads drawn.
    static int Draw(Renderer& renderer, Camera& camera);
};

}  // namespace engine
