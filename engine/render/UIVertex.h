// The one vertex layout of the 2D path: position, colour, texture uv, uv1 (the point's place inside its
// graphic, for effects), params (text: dilation, outline width, softness) and a second colour (outline).
#pragma once

#include "engine/render/Color.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct UIVertex {
    glm::vec3 position{0, 0, 0};
    Color color = Color::white();
    glm::vec2 uv0{0, 0};
    glm::vec2 uv1{0, 0};
    glm::vec4 params{0, 0, 0, 0};
    Color color2 = Color::clear();
};

}  // namespace engine
