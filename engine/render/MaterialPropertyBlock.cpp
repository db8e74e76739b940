/*
 * Typed reads of a block's overrides: each getter looks the id up with Find and returns the stored
 * value only when it has the requested type, else zero or null.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

float MaterialPropertyBlock::GetFloat(int id) const {
    const ShaderValue* v = Find(id);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : 0.0f;
}

glm::vec4 MaterialPropertyBlock::GetVector(int id) const {
    const ShaderValue* v = Find(id);
    return v && std::holds_alternative<glm::vec4>(*v) ? std::get<glm::vec4>(*v) : glm::vec4(0);
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(int id) const {
    using T = std::shared_ptr<Texture>;
    const ShaderValue* v = Find(id);
    return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : nullptr;
}

}  // namespace engine
