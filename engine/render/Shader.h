// A GLSL program found by name, with the named parameters (and their defaults) that materials set.
// Also holds the global shader values: a parameter that a material does not set reads the global one.
#pragma once

#include "engine/object/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// What a shader parameter holds. Integers are held as floats; vectors fill vec2 and vec3 parameters
// from their first components; a matrix fills mat3 parameters from its upper-left part.
using ShaderValue = std::variant<float, glm::vec4, std::shared_ptr<Texture>, glm::mat4>;

enum class ShaderPropertyType { Float, Vector, Texture, Matrix };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    ShaderValue defaultValue = 0.0f;
};

enum class BlendMode { Alpha, Additive, Opaque };

class Shader : public Object {
  public:
    Shader() = default;
    static std::shared_ptr<Shader> Create(std::string name, std::string vertexSource,
                                          std::string fragmentSource, std::vector<ShaderProperty> properties,
                                          BlendMode blend = BlendMode::Alpha);

    // The shader registered under that name ("UI/Default", "UI/Text", ...), or null with a warning.
    static Shader* Find(const std::string& name);
    static std::shared_ptr<Shader> FindShared(const std::string& name);
    // Adds (or replaces) a shader under its name.
    static void Register(std::shared_ptr<Shader> shader);

    const std::string& vertexSource() const { return vertexSource_; }
    const std::string& fragmentSource() const { return fragmentSource_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return FindProperty(name) != nullptr; }
    BlendMode blend() const { return blend_; }
    // Bumped when the sources change, so back ends recompile.
    uint64_t revision() const { return revision_; }

    // A stable number for a property name (the same name always gives the same id), and back.
    static int PropertyToID(const std::string& name);
    static const std::string& PropertyName(int id);

    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalVector(const std::string& name, glm::vec4 value);
    static void SetGlobalColor(const std::string& name, const Color& value) {
        SetGlobalVector(name, value.ToVec4());
    }
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> value);
    static void SetGlobalMatrix(const std::string& name, const glm::mat4& value);
    static float GetGlobalFloat(const std::string& name);
    static glm::vec4 GetGlobalVector(const std::string& name);
    static glm::mat4 GetGlobalMatrix(const std::string& name);
    static Color GetGlobalColor(const std::string& name) { return Color::FromVec4(GetGlobalVector(name)); }
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name);
    // The global value of that name, or null when none was set.
    static const ShaderValue* FindGlobal(const std::string& name);
    // The global value of that name when it holds a T, or null.
    template <class T>
    static const T* FindGlobalAs(const std::string& name) {
        const ShaderValue* v = FindGlobal(name);
        return v ? std::get_if<T>(v) : nullptr;
    }

  private:
    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<ShaderProperty> properties_;
    BlendMode blend_ = BlendMode::Alpha;
    uint64_t revision_ = 1;
};

// Registers the engine's built-in shaders; Shader::Find calls it once.
void RegisterBuiltinShaders();
// The same for the 3D programs (lit surfaces, outline passes, vignette).
void RegisterMeshShaders();

}  // namespace engine
