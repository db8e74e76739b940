// A shader plus the values of its named parameters (floats and integers, colours, vectors, matrices,
// textures with their scale and offset). Copying a material gives an independent instance that batches apart
// from the original.
#pragma once

#include "engine/object/Object.h"
#include "engine/render/Shader.h"

#include <glm/vec2.hpp>

#include <map>
#include <memory>
#include <string>

namespace engine {

class Material : public Object {
  public:
    Material() = default;
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other);

    static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
    // A material of the shader registered under that name (null shader: the default UI shader).
    static std::shared_ptr<Material> Create(const std::string& shaderName);
    static std::shared_ptr<Material> CopyOf(const Material& other) {
        return std::make_shared<Material>(other);
    }

    // Takes the other material's shader and every value it holds; keeps its own name and identity.
    void CopyPropertiesFrom(const Material& other) {
        shader_ = other.shader_;
        values_ = other.values_;
        ++revision_;
    }

    Shader* shader() const { return shader_.get(); }
    const std::shared_ptr<Shader>& shaderShared() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    // The shader declares the parameter, or a value was set on this material.
    bool HasProperty(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
    void SetVector(const std::string& name, glm::vec4 v);
    void SetColor(const std::string& name, const Color& c) { SetVector(name, c.ToVec4()); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
    void SetMatrix(const std::string& name, const glm::mat4& m);
    void SetTextureScale(const std::string& name, glm::vec2 scale);
    void SetTextureOffset(const std::string& name, glm::vec2 offset);
    // The material's value, else the global value, else the shader's default.
    float GetFloat(const std::string& name) const;
    glm::vec4 GetVector(const std::string& name) const;
    int GetInt(const std::string& name) const;
    glm::mat4 GetMatrix(const std::string& name) const;
    Color GetColor(const std::string& name) const { return Color::FromVec4(GetVector(name)); }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    glm::vec2 GetTextureScale(const std::string& name) const;
    glm::vec2 GetTextureOffset(const std::string& name) const;

    Texture* mainTexture() const { return GetTexture("_MainTex").get(); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Color color() const { return HasProperty("_Color") ? GetColor("_Color") : Color::white(); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    // The same by property id (Shader::PropertyToID).
    bool HasProperty(int id) const { return HasProperty(Shader::PropertyName(id)); }
    Color GetColor(int id) const { return GetColor(Shader::PropertyName(id)); }
    float GetFloat(int id) const { return GetFloat(Shader::PropertyName(id)); }
    void SetColor(int id, const Color& c) { SetColor(Shader::PropertyName(id), c); }
    void SetFloat(int id, float v) { SetFloat(Shader::PropertyName(id), v); }

    // The value this material holds itself (no fallback), or null.
    const ShaderValue* FindOwnValue(const std::string& name) const;
    const std::map<std::string, ShaderValue>& values() const { return values_; }
    // Bumped on every change; back ends cache uniform uploads on it.
    uint64_t revision() const { return revision_; }

    // Shared default UI material (shader "UI/Default").
    static Material* defaultUIMaterial();
    static Material* defaultTextMaterial();

  private:
    // The material's own value, else the global one, else the shader's default, when it holds a T.
    template <class T>
    const T* Lookup(const std::string& name) const;

    std::shared_ptr<Shader> shader_;
    std::map<std::string, ShaderValue> values_;
    uint64_t revision_ = 1;
};

}  // namespace engine
