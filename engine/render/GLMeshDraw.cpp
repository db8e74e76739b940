// The GL back end's 3D path: meshes live in vertex arrays of their own, uploaded once per revision;
// each draw sets the shader's built-in values (matrices, camera, lights) and the material's values with
// the renderer's overrides on top.
#include "engine/log/Debug.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawCommand.h"
#include "engine/render/Texture2D.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace engine {

namespace {

// The interleaved vertex of a mesh on the GPU.
struct MeshVertex {
    // The member offsets feed the attribute setup in MeshFor, where position, normal, uv and color
    // take locations 0 to 3. The struct holds 3 + 3 + 2 + 4 = 12 floats, so the stride is 48
    // bytes.
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

enum UniformKind {
    kMaterial,
    kViewProj,
    kModel,
    kNormalMatrix,
    kCameraPos,
    kLightDir,
    kLightColor,
    kPointPos,
    kPointColor,
    kPointCount,
    kAmbientSky,
    kAmbientEquator,
    kAmbientGround,
    kTime,
    kScreenSize,
};

// Sorts a uniform name into a kind by linear search over the table. It runs when MeshProgramFor
// builds its list, not in each draw, so the draw loop can switch on an enum.
UniformKind KindOf(const std::string& name) {
    struct Entry {
        const char* name;
        UniformKind kind;
    };
    static const Entry table[] = {
        {"u_ViewProj", kViewProj},
        {"u_Model", kModel},
        {"u_NormalMatrix", kNormalMatrix},
        {"u_CameraPos", kCameraPos},
        {"u_LightDir", kLightDir},
        {"u_LightColor", kLightColor},
        {"u_PointLightPos", kPointPos},
        {"u_PointLightColor", kPointColor},
        {"u_PointLightCount", kPointCount},
        {"u_AmbientSky", kAmbientSky},
        {"u_AmbientEquator", kAmbientEquator},
        {"u_AmbientGround", kAmbientGround},
        {"u_Time", kTime},
        {"u_ScreenSize", kScreenSize},
    };
    // Array uniforms report themselves as "name[0]".
    std::string base = name.substr(0, name.find('['));
    // A name such as u_PointLightPos[0] has been cut to u_PointLightPos here; a name without a
    // bracket is kept whole, since substr with npos takes the full string.
    for (const auto& e : table)
        if (base == e.name) return e.kind;
    return kMaterial;
}

GLenum DepthFunc(DepthTest t) {
    switch (t) {
        case DepthTest::Always:
            return GL_ALWAYS;
        case DepthTest::Greater:
            return GL_GREATER;
        case DepthTest::LessEqual:
            break;
    }
    return GL_LEQUAL;
}

}  // namespace

// Deletion goes through the function table, so the table and the OpenGL context must both outlive
// the cache. Without a loaded table the destructor returns at once, and names of 0 are skipped.
GLRenderer::MeshCache::~MeshCache() {
    if (!gl || !gl->DeleteBuffers) return;
    for (auto& [id, m] : meshes) {
        if (m.vbo) gl->DeleteBuffers(1, &m.vbo);
        if (m.ibo) gl->DeleteBuffers(1, &m.ibo);
        if (m.vao) gl->DeleteVertexArrays(1, &m.vao);
    }
}

// Returns the GPU copy of a mesh, uploading it when there is none yet or when the mesh's revision
// has moved on. The vertex array and buffers are created once per mesh id and reused by later
// uploads. An upload leaves the mesh's vertex array bound.
GLRenderer::GpuMesh* GLRenderer::MeshFor(const Mesh* mesh) {
    // Copies of meshes that died since the last frame go first.
    if (meshCache_.releasedAtFrame != stats_.frames) {
        // Marks this frame as handled, so the released ids are taken once per frame, however many
        // meshes are drawn.
        meshCache_.releasedAtFrame = stats_.frames;
        for (uint64_t id : Mesh::TakeReleasedIds()) {
            auto it = meshCache_.meshes.find(id);
            if (it == meshCache_.meshes.end()) continue;
            gl_.DeleteBuffers(1, &it->second.vbo);
            gl_.DeleteBuffers(1, &it->second.ibo);
            gl_.DeleteVertexArrays(1, &it->second.vao);
            meshCache_.meshes.erase(it);
        }
    }
    GpuMesh& g = meshCache_.meshes[mesh->meshId()];
    // A new entry has no vertex array and so does not pass this test, whatever its revision says.
    if (g.vao && g.revision == mesh->revision()) return &g;
    if (!g.vao) {
        gl_.GenVertexArrays(1, &g.vao);
        gl_.GenBuffers(1, &g.vbo);
        gl_.GenBuffers(1, &g.ibo);
        gl_.BindVertexArray(g.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The element buffer binding is stored in the bound vertex array, so binding the array
        // later brings it back.
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        auto attrib = [&](GLuint index, GLint count, size_t offset) {
            gl_.EnableVertexAttribArray(index);
            gl_.VertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                    reinterpret_cast<const void*>(offset));
        };
        attrib(0, 3, offsetof(MeshVertex, position));
        attrib(1, 3, offsetof(MeshVertex, normal));
        attrib(2, 2, offsetof(MeshVertex, uv));
        attrib(3, 4, offsetof(MeshVertex, color));
    } else {
        gl_.BindVertexArray(g.vao);
        // GL_ARRAY_BUFFER is not part of the vertex array's state, so it has to be bound again
        // before BufferData; the element buffer comes with the array.
        gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const auto& pos = mesh->vertices();
    const auto& nrm = mesh->normals();
    const auto& uv = mesh->uv();
    const auto& col = mesh->colors();
    std::vector<MeshVertex> verts(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        verts[i].position = pos[i];
        // Positions set the vertex count. Shorter optional streams are filled up: normals point
        // along +y, uv is zero and colour is opaque white, which leaves a multiplied colour
        // unchanged.
        verts[i].normal = i < nrm.size() ? nrm[i] : glm::vec3(0, 1, 0);
        verts[i].uv = i < uv.size() ? uv[i] : glm::vec2(0);
        verts[i].color = i < col.size() ? col[i].ToVec4() : glm::vec4(1);
    }
    std::vector<uint32_t> indices;
    g.ranges.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& tris = mesh->GetTriangles(s);
        // Records the start and count before appending. Submeshes of 6 and 3 indices give the
        // ranges (0, 6) and (6, 3) in one shared index buffer.
        g.ranges.emplace_back(static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(tris.size()));
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                   GL_STATIC_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    g.revision = mesh->revision();
    ++stats_.meshUploads;
    return &g;
}

// Returns the classified uniform list of a program together with the record of what was last sent
// to it. A new program id or shader revision resets both, because a freshly linked program holds
// none of the earlier values.
GLRenderer::MeshProgram* GLRenderer::MeshProgramFor(const Shader* shader, const Program& program) {
    MeshProgram& m = meshCache_.programs[shader];
    if (m.program == program.id && m.revision == shader->revision()) return &m;
    m = MeshProgram{};
    m.program = program.id;
    m.revision = shader->revision();
    for (const Uniform& u : program.uniforms) {
        MeshUniform mu{KindOf(u.name), u.location, u.type, -1, u.name};
        if (mu.kind == kMaterial) mu.propertyId = Shader::PropertyToID(u.name);
        m.uniforms.push_back(std::move(mu));
    }
    return &m;
}

// Draws one submesh: picks the program and GPU copy, sends changed uniforms, sets depth, cull,
// stencil and mask state, then puts the shared state back. An invalid submesh index or an empty
// submesh draws nothing, and so does a shader that does not build; unlike in Draw, there is no
// fallback material.
void GLRenderer::DrawMesh(const MeshDrawCommand& c) {
    if (!ok_ || !c.mesh || !c.material) return;
    if (c.subMesh < 0 || c.subMesh >= c.mesh->subMeshCount() || c.mesh->GetTriangles(c.subMesh).empty())
        return;
    Program* program = ProgramFor(c.material->shader());
    if (!program) return;
    MeshProgram* mp = MeshProgramFor(c.material->shader(), *program);
    GpuMesh* gm = MeshFor(c.mesh);
    CountMeshDraw(c);
    gl_.UseProgram(program->id);
    ApplyBlend(c.material->shader());

    static const SceneLighting kNoLights;
    const SceneLighting& L = c.lighting ? *c.lighting : kNoLights;
    // An empty block counts as none, so switching between the two does not resend the material.
    const MaterialPropertyBlock* block = c.properties && !c.properties->isEmpty() ? c.properties : nullptr;
    // Values the program already holds are not sent again: the frame's camera and lights once per
    // program and camera, the material's once per material (and overrides) in a row.
    const bool sceneSame = mp->sceneFrame == stats_.frames && mp->sceneViewProj == c.viewProj &&
                           mp->sceneCamera == c.cameraPosition && mp->sceneLighting == c.lighting &&
                           mp->sceneWidth == targetWidth_ && mp->sceneHeight == targetHeight_;
    const bool blockSame = block ? mp->hasBlock && mp->block == *block : !mp->hasBlock;
    const bool materialSame = mp->materialId == c.material->GetInstanceID() &&
                              mp->materialRevision == c.material->revision() && blockSame;
    // The record can be updated before the loop because the flags above already hold the
    // comparison. The lighting is remembered by address, so its contents must stay the same while
    // a frame's draws share it.
    mp->sceneFrame = stats_.frames;
    mp->sceneViewProj = c.viewProj;
    mp->sceneCamera = c.cameraPosition;
    mp->sceneLighting = c.lighting;
    mp->sceneWidth = targetWidth_;
    mp->sceneHeight = targetHeight_;
    mp->materialId = c.material->GetInstanceID();
    mp->materialRevision = c.material->revision();
    if (!blockSame) {
        mp->hasBlock = block != nullptr;
        if (block)
            mp->block = *block;
        else
            mp->block.Clear();
    }
    int unit = 0;
    for (const MeshUniform& u : mp->uniforms) {
        const bool perDraw = u.kind == kModel || u.kind == kNormalMatrix;
        const bool material = u.kind == kMaterial;
        // The object's matrices go out in each draw. Samplers do as well, even for an unchanged
        // material, since texture units are shared by all programs and another draw may have
        // rebound them.
        if (!perDraw && ((material && materialSame && u.type != GL_SAMPLER_2D) || (!material && sceneSame)))
            continue;
        switch (u.kind) {
            case kViewProj:
                gl_.UniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(c.viewProj));
                break;
            case kModel:
                gl_.UniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(c.model));
                break;
            case kNormalMatrix: {
                // The inverse transpose keeps normals perpendicular under uneven scale: a model
                // scaled by (2, 1, 1) multiplies normals by (0.5, 1, 1). A model with a zero scale
                // has no inverse.
                glm::mat4 n = glm::transpose(glm::inverse(c.model));
                gl_.UniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(n));
                break;
            }
            case kCameraPos:
                gl_.Uniform4fv(u.location, 1, glm::value_ptr(glm::vec4(c.cameraPosition, 1)));
                break;
            case kLightDir:
                gl_.Uniform4fv(u.location, 1,
                               glm::value_ptr(glm::vec4(L.directionToLight, L.hasDirectional ? 1.0f : 0.0f)));
                break;
            case kLightColor:
                gl_.Uniform4fv(u.location, 1,
                               glm::value_ptr(L.hasDirectional ? L.directionalColor.ToVec4() : glm::vec4(0)));
                break;
            case kPointPos:
                // Sends the full arrays whatever the count; u_PointLightCount carries how many are
                // in use.
                gl_.Uniform4fv(u.location, SceneLighting::kMaxPointLights,
                               glm::value_ptr(L.pointPositions[0]));
                break;
            case kPointColor: {
                glm::vec4 colors[SceneLighting::kMaxPointLights];
                for (int i = 0; i < SceneLighting::kMaxPointLights; ++i)
                    colors[i] = L.pointColors[i].ToVec4();
                gl_.Uniform4fv(u.location, SceneLighting::kMaxPointLights, glm::value_ptr(colors[0]));
                break;
            }
            case kPointCount:
                gl_.Uniform1i(u.location, L.pointLightCount);
                break;
            case kAmbientSky:
                gl_.Uniform4fv(u.location, 1, glm::value_ptr(L.ambientSky.ToVec4()));
                break;
            case kAmbientEquator:
                gl_.Uniform4fv(u.location, 1, glm::value_ptr(L.ambientEquator.ToVec4()));
                break;
            case kAmbientGround:
                gl_.Uniform4fv(u.location, 1, glm::value_ptr(L.ambientGround.ToVec4()));
                break;
            case kTime:
                gl_.Uniform1f(u.location, L.time);
                break;
            case kScreenSize:
                gl_.Uniform4fv(u.location, 1, glm::value_ptr(glm::vec4(targetWidth_, targetHeight_, 0, 0)));
                break;
            case kMaterial:
            default: {
                // An override applies when the block holds the property with the type the uniform
                // expects; with another type the material's value is used.
                const ShaderValue* own = block ? block->Find(u.propertyId) : nullptr;
                if (u.type == GL_SAMPLER_2D) {
                    std::shared_ptr<Texture> t;
                    if (own && std::holds_alternative<std::shared_ptr<Texture>>(*own))
                        t = std::get<std::shared_ptr<Texture>>(*own);
                    else
                        t = c.material->GetTexture(u.name);
                    // The unit is selected before TextureFor runs, because that call may bind
                    // textures of its own to the active unit and would disturb an earlier one.
                    gl_.ActiveTexture(GL_TEXTURE0 + unit);
                    gl_.BindTexture(GL_TEXTURE_2D, TextureFor(t.get()));
                    gl_.Uniform1i(u.location, unit++);
                } else if (u.type == GL_FLOAT) {
                    float v = own && std::holds_alternative<float>(*own) ? std::get<float>(*own)
                                                                         : c.material->GetFloat(u.name);
                    gl_.Uniform1f(u.location, v);
                } else if (u.type == GL_FLOAT_VEC4) {
                    glm::vec4 v = own && std::holds_alternative<glm::vec4>(*own)
                                      ? std::get<glm::vec4>(*own)
                                      : c.material->GetVector(u.name);
                    gl_.Uniform4fv(u.location, 1, glm::value_ptr(v));
                }
                break;
            }
        }
    }
    gl_.ActiveTexture(GL_TEXTURE0);

    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(DepthFunc(c.depthTest));
    gl_.DepthMask(c.depthWrite ? GL_TRUE : GL_FALSE);
    if (c.cull == CullMode::Off) {
        gl_.Disable(GL_CULL_FACE);
    } else {
        // Front faces wind clockwise on screen (the camera keeps the world's handedness).
        gl_.Enable(GL_CULL_FACE);
        gl_.FrontFace(GL_CW);
        gl_.CullFace(c.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // Replace writes the reference even where the depth test fails, so the mark covers hidden
    // parts too. NotEqual draws only where the stored value differs from the reference and leaves
    // the stencil untouched, as its write mask is 0.
    switch (c.stencil) {
        case MeshStencil::Off:
            gl_.Disable(GL_STENCIL_TEST);
            break;
        case MeshStencil::Replace:
            EnableStencil(0xFF, GL_ALWAYS, c.stencilRef, GL_REPLACE, GL_REPLACE);
            break;
        case MeshStencil::NotEqual:
            EnableStencil(0x00, GL_NOTEQUAL, c.stencilRef, GL_KEEP, GL_KEEP);
            break;
    }
    GLboolean cw = c.colorWrite ? GL_TRUE : GL_FALSE;
    gl_.ColorMask(cw, cw, cw, cw);

    gl_.BindVertexArray(gm->vao);
    const auto& range = gm->ranges[static_cast<size_t>(c.subMesh)];
    // The last argument is a byte offset into the bound element buffer: a range starting at index
    // 6 begins at byte 24.
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.second), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<size_t>(range.first) * sizeof(uint32_t)));

    // Leave the state the 2D path expects.
    OpenWriteMasks();
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_STENCIL_TEST);
}

}  // namespace engine
