// A full-screen circular wipe over a camera's image: the colour outside a circle (shaped by a mask
// texture) around a centre offset from the screen centre. UpdateShader pushes the parameters.
#pragma once

#include "engine/render/CameraEffect.h"
#include "engine/render/Color.h"

#include <glm/vec2.hpp>

#include <memory>

namespace engine {
class Shader;
class Texture;
}  // namespace engine

namespace game {

class CircleWipeController : public engine::ComponentBase<CircleWipeController, engine::CameraEffect> {
  public:
    // The built-in "UI/CircleWipe" unless the scene sets another.
    std::shared_ptr<engine::Shader> shader;
    float radius = 0;
    // Screen size in pixels, taken when the component is made.
    float horizontal = 0;
    float verical = 0;
    float duration = 1;
    engine::Color fadeColour = engine::Color::black();
    std::shared_ptr<engine::Texture> fadeTexture;
    // The circle's centre from the screen centre, as a fraction of the screen size.
    glm::vec2 offset{0, 0};

    void UpdateShader();
    engine::Material* material() const { return CameraEffect::material(); }

  protected:
    void Awake() override;
};

}  // namespace game
