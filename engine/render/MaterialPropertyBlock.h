// Per-renderer overrides of material values (colours, floats, vectors, textures by property name or
// id): a renderer draws its shared material with these values on top, so one highlighted object does
// not need a material of its own.
#pragma once

#include "engine/render/Color.h"
#include "engine/render/Shader.h"

#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>

namespace engine {

class MaterialPropertyBlock {
  public:
    bool isEmpty() const { return values_.empty(); }
    void Clear() { values_.clear(); }

    void SetFloat(int id, float v) { values_[id] = v; }
    void SetVector(int id, glm::vec4 v) { values_[id] = v; }
    void SetColor(int id, const Color& c) { values_[id] = c.ToVec4(); }
    void SetTexture(int id, std::shared_ptr<Texture> t) { values_[id] = std::move(t); }
    void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetVector(const std::string& name, glm::vec4 v) { SetVector(Shader::PropertyToID(name), v); }
    void SetColor(const std::string& name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }

    bool HasProperty(int id) const { return values_.count(id) > 0; }
    bool HasColor(int id) const { return Find(id) && std::holds_alternative<glm::vec4>(*Find(id)); }
    bool HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }
    // The value set here (zero / black / null when none).
    float GetFloat(int id) const;
    glm::vec4 GetVector(int id) const;
    Color GetColor(int id) const { return Color::FromVec4(GetVector(id)); }
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    std::shared_ptr<Texture> GetTexture(int id) const;

    const ShaderValue* Find(int id) const {
        auto it = values_.find(id);
        return it == values_.end() ? nullptr : &it->second;
    }
    const std::map<int, ShaderValue>& values() const { return values_; }
    bool operator==(const MaterialPropertyBlock& o) const = default;

  private:
    std::map<int, ShaderValue> values_;
};

}  // namespace engine
