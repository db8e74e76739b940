/*
 * Keeps two process-wide tables, one of shaders by name and one of global parameter values by
 * name, each a function-local static built on first use. Lookups go through FindShared, which
 * makes sure the built-in shaders are registered before it searches. The global setters write a
 * variant and the typed getters read it back through FindGlobalAs, so a value of another type
 * counts as unset.
 */
#include "engine/render/Shader.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <map>
#include <mutex>

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>> shaders;
    return shaders;
}
std::map<std::string, ShaderValue>& Globals() {
    static std::map<std::string, ShaderValue> values;
    return values;
}
// Runs both registration functions a single time; a thread that arrives meanwhile waits in
// call_once until they have finished.
void EnsureBuiltins() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterBuiltinShaders();
        RegisterMeshShaders();
    });
}
}  // namespace

std::shared_ptr<Shader> Shader::Create(std::string name, std::string vertexSource, std::string fragmentSource,
                                       std::vector<ShaderProperty> properties, BlendMode blend) {
    auto s = std::make_shared<Shader>();
    s->SetName(std::move(name));
    s->vertexSource_ = std::move(vertexSource);
    s->fragmentSource_ = std::move(fragmentSource);
    s->properties_ = std::move(properties);
    s->blend_ = blend;
    return s;
}

// The caller gets no ownership: the pointer lasts while the registry or some other holder keeps
// the shader, so use FindShared to survive a replacement by Register.
Shader* Shader::Find(const std::string& name) {
    return FindShared(name).get();
}

std::shared_ptr<Shader> Shader::FindShared(const std::string& name) {
    EnsureBuiltins();
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Debug::LogWarning(fmt::format("[Shader] Shader not found: {}", name));
        return nullptr;
    }
    return it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    // The key is the name at this moment, so a later rename does not move the entry. std::move is
    // just a cast here; the pointer is emptied inside the assignment, after RawName has been read.
    Registry()[shader->RawName()] = std::move(shader);
}

const ShaderProperty* Shader::FindProperty(const std::string& name) const {
    for (const auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

void Shader::SetGlobalFloat(const std::string& name, float value) {
    // The assignment also replaces a value of another type stored under this name.
    Globals()[name] = value;
}
void Shader::SetGlobalVector(const std::string& name, glm::vec4 value) {
    Globals()[name] = value;
}
void Shader::SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> value) {
    Globals()[name] = std::move(value);
}
void Shader::SetGlobalMatrix(const std::string& name, const glm::mat4& value) {
    Globals()[name] = value;
}

// Later insertions leave the returned pointer valid, since map nodes do not move.
const ShaderValue* Shader::FindGlobal(const std::string& name) {
    auto it = Globals().find(name);
    return it == Globals().end() ? nullptr : &it->second;
}

float Shader::GetGlobalFloat(const std::string& name) {
    const float* v = FindGlobalAs<float>(name);
    // After SetGlobalVector("x", ...), GetGlobalFloat("x") finds no float and returns 0.
    return v ? *v : 0.0f;
}

glm::vec4 Shader::GetGlobalVector(const std::string& name) {
    const glm::vec4* v = FindGlobalAs<glm::vec4>(name);
    return v ? *v : glm::vec4(0);
}

glm::mat4 Shader::GetGlobalMatrix(const std::string& name) {
    const glm::mat4* v = FindGlobalAs<glm::mat4>(name);
    // The fallback is the identity matrix, which leaves whatever it multiplies unchanged, unlike
    // the zeros of the float and vector getters.
    return v ? *v : glm::mat4(1.0f);
}

std::shared_ptr<Texture> Shader::GetGlobalTexture(const std::string& name) {
    const auto* v = FindGlobalAs<std::shared_ptr<Texture>>(name);
    return v ? *v : nullptr;
}

}  // namespace engine
