/*
 * Stores a material's own parameter values by name over a shared shader and resolves reads through
 * Lookup, whose result the typed getters turn into a value or a neutral fallback. Changes to the
 * shader or the values raise revision_, so a cache can compare one number to learn that it is
 * stale. Texture scale and offset share one vector, kept under the texture's name plus "_ST".
 */
#include "engine/render/Material.h"

#include <cmath>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

// The value map is copied, but the shader and textures stay shared through their pointers; the
// revision starts at 1 whatever the source had reached.
Material::Material(const Material& other)
    : Object(other), shader_(other.shader_), values_(other.values_), revision_(1) {
    SetName(other.RawName() + " (Instance)");
}

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
    auto m = std::make_shared<Material>(std::move(shader));
    if (m->shader_) m->SetName(m->shader_->RawName());
    return m;
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
    auto shader = Shader::FindShared(shaderName);
    // An unknown name falls back to the default UI shader; if that is not found either, the
    // material is made without a shader.
    if (!shader) shader = Shader::FindShared("UI/Default");
    return Create(shader);
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    shader_ = std::move(shader);
    ++revision_;
}

bool Material::HasProperty(const std::string& name) const {
    return (shader_ && shader_->HasProperty(name)) || values_.count(name) > 0;
}

// Setting a value the material already holds changes nothing, so its revision (which back ends and the
// canvases' cached batches watch) stays.
void Material::SetFloat(const std::string& name, float v) {
    if (const ShaderValue* own = FindOwnValue(name);
        own && std::get_if<float>(own) && *std::get_if<float>(own) == v)
        return;
    values_[name] = v;
    ++revision_;
}
void Material::SetVector(const std::string& name, glm::vec4 v) {
    if (const ShaderValue* own = FindOwnValue(name);
        own && std::get_if<glm::vec4>(own) && *std::get_if<glm::vec4>(own) == v)
        return;
    values_[name] = v;
    ++revision_;
}
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    if (const ShaderValue* own = FindOwnValue(name);
        own && std::get_if<std::shared_ptr<Texture>>(own) && *std::get_if<std::shared_ptr<Texture>>(own) == t)
        return;
    values_[name] = std::move(t);
    ++revision_;
}
void Material::SetMatrix(const std::string& name, const glm::mat4& m) {
    // Unlike the other setters this one does not compare, so even an equal matrix raises the
    // revision.
    values_[name] = m;
    ++revision_;
}

void Material::SetTextureScale(const std::string& name, glm::vec2 scale) {
    glm::vec4 st = GetVector(name + "_ST");
    // GetVector may bring in a global or default value, whose offset is then kept. With none, zero
    // becomes the identity 1, 1, 0, 0, so a scale of (2, 3) stores (2, 3, 0, 0).
    if (!FindOwnValue(name + "_ST") && st == glm::vec4(0)) st = {1, 1, 0, 0};
    SetVector(name + "_ST", {scale.x, scale.y, st.z, st.w});
}

void Material::SetTextureOffset(const std::string& name, glm::vec2 offset) {
    glm::vec4 st = GetVector(name + "_ST");
    if (!FindOwnValue(name + "_ST") && st == glm::vec4(0)) st = {1, 1, 0, 0};
    SetVector(name + "_ST", {st.x, st.y, offset.x, offset.y});
}

glm::vec2 Material::GetTextureScale(const std::string& name) const {
    // Only the material's own vector counts here; a global value or shader default is not
    // consulted.
    if (const ShaderValue* v = FindOwnValue(name + "_ST"))
        if (const auto* st = std::get_if<glm::vec4>(v)) return {st->x, st->y};
    return {1, 1};
}

glm::vec2 Material::GetTextureOffset(const std::string& name) const {
    if (const ShaderValue* v = FindOwnValue(name + "_ST"))
        if (const auto* st = std::get_if<glm::vec4>(v)) return {st->z, st->w};
    return {0, 0};
}

const ShaderValue* Material::FindOwnValue(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

// An own value of another type does not end the search: a float stored under a name that is asked
// for as a vector falls through to the globals, then to the shader's default.
template <class T>
const T* Material::Lookup(const std::string& name) const {
    if (const ShaderValue* v = FindOwnValue(name))
        if (const T* own = std::get_if<T>(v)) return own;
    if (const T* global = Shader::FindGlobalAs<T>(name)) return global;
    if (shader_)
        if (const ShaderProperty* p = shader_->FindProperty(name)) return std::get_if<T>(&p->defaultValue);
    return nullptr;
}

float Material::GetFloat(const std::string& name) const {
    const float* v = Lookup<float>(name);
    return v ? *v : 0.0f;
}

int Material::GetInt(const std::string& name) const {
    // Integers are stored as floats, so this rounds to nearest: 2.6 gives 3, where a plain cast
    // would give 2.
    return static_cast<int>(std::lround(GetFloat(name)));
}

glm::vec4 Material::GetVector(const std::string& name) const {
    const glm::vec4* v = Lookup<glm::vec4>(name);
    return v ? *v : glm::vec4(0);
}

glm::mat4 Material::GetMatrix(const std::string& name) const {
    const glm::mat4* v = Lookup<glm::mat4>(name);
    return v ? *v : glm::mat4(1.0f);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    const auto* v = Lookup<std::shared_ptr<Texture>>(name);
    return v ? *v : nullptr;
}

Material* Material::defaultUIMaterial() {
    static std::shared_ptr<Material> m = Create("UI/Default");
    return m.get();
}

Material* Material::defaultTextMaterial() {
    static std::shared_ptr<Material> m = Create("UI/Text");
    return m.get();
}

}  // namespace engine
