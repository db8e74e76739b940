// The game's named materials, loaded by name as built-in resources are (the lucky-star flight
// materials, made in code); an unknown name answers null.
#pragma once

#include "engine/render/Material.h"

#include <memory>
#include <string>

namespace game {

class BuiltinMaterials {
  public:
    // Adds or replaces the material of a name (null removes it).
    static void Register(const std::string& name, std::shared_ptr<engine::Material> material);
    static void Unregister(const std::string& name);
    [[nodiscard]] static std::shared_ptr<engine::Material> Load(const std::string& name);
    static void Clear();
};

}  // namespace game
