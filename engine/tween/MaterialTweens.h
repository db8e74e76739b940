// Tween shortcuts of a material's named shader values (floats, colours, vectors); the material is
// the target.
#pragma once

#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

#include <string>

namespace engine {

Tween DOFloat(Material* material, const std::string& property, float to, float duration);
Tween DOColor(Material* material, const std::string& property, const Color& to, float duration);
// The alpha of a colour value ("_Color" unless named).
Tween DOFade(Material* material, float to, float duration, const std::string& property = "_Color");
Tween DOVector(Material* material, const std::string& property, const glm::vec4& to, float duration);

}  // namespace engine
