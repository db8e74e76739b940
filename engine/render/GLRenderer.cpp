/*
 * Draws the engine's 2D commands through OpenGL and owns the GPU objects behind them. The
 * constructor loads the entry points and sets up one shared vertex array, and CreateGLRenderer
 * hands the renderer out only if that worked. Draw turns a command into GL state: it gets a
 * program from ProgramFor, textures from TextureFor, sends the uniforms, then streams the vertices
 * and indices. Programs and textures are cached and rebuilt when the revision of their source
 * changes. SetRenderTarget keeps the current target and its size, which Draw, Blit and ReadPixels
 * rely on. An OpenGL context must be current throughout.
 */
#include "engine/render/GLRenderer.h"

#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <SDL2/SDL_video.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <cstring>

namespace engine {

// Looks the names up in list order and returns at the first null. The pointer given must not be
// null; on failure it receives a string literal such as glClear, which stays valid after the call.
bool gl::Functions::Load(const char** missing) {
#define ENGINE_GL_LOAD(type, name)                                    \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        *missing = "gl" #name;                                        \
        return false;                                                 \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
    ENGINE_GL_MESH_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return true;
}

// An early return leaves before ok_ is set, which is how CreateGLRenderer learns of the failure.
// The window's context must already be current, since both the lookup and the GL calls need one.
GLRenderer::GLRenderer(SDL_Window* window) : window_(window) {
    const char* missing = "";
    if (!gl_.Load(&missing)) {
        Debug::LogError(fmt::format("[GLRenderer] OpenGL entry point missing: {}", missing));
        return;
    }
    const char* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    if (!version) {
        Debug::LogError("[GLRenderer] No current OpenGL context");
        return;
    }
    Debug::Log(fmt::format("[GLRenderer] OpenGL {} on {}", version, renderer ? renderer : "?"));
    if (renderer) deviceName_ = renderer;
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.GenBuffers(1, &ibo_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UIVertex);
    auto attrib = [&](GLuint index, GLint count, size_t offset) {
        gl_.EnableVertexAttribArray(index);
        gl_.VertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(UIVertex, position));
    attrib(1, 4, offsetof(UIVertex, color));
    attrib(2, 2, offsetof(UIVertex, uv0));
    attrib(3, 2, offsetof(UIVertex, uv1));
    attrib(4, 4, offsetof(UIVertex, params));
    attrib(5, 4, offsetof(UIVertex, color2));
    ok_ = ProgramFor(Material::defaultUIMaterial()->shader()) != nullptr &&
          ProgramFor(Material::defaultTextMaterial()->shader()) != nullptr;
}

GLRenderer::~GLRenderer() {
    // Loading stops at the first gap and the constructor then creates nothing, so a null here
    // means there is nothing to delete.
    if (!gl_.DeleteBuffers) return;
    for (auto& [k, p] : programs_)
        if (p.id) gl_.DeleteProgram(p.id);
    for (auto& [k, t] : textures_) {
        if (t.id) gl_.DeleteTextures(1, &t.id);
        if (t.fbo) gl_.DeleteFramebuffers(1, &t.fbo);
        if (t.depth) gl_.DeleteRenderbuffers(1, &t.depth);
    }
    if (vbo_) gl_.DeleteBuffers(1, &vbo_);
    if (ibo_) gl_.DeleteBuffers(1, &ibo_);
    if (vao_) gl_.DeleteVertexArrays(1, &vao_);
}

namespace {
GLuint Compile(const gl::Functions& gl, GLenum kind, const std::string& source, const std::string& name) {
    GLuint s = gl.CreateShader(kind);
    const char* src = source.c_str();
    gl.ShaderSource(s, 1, &src, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetShaderInfoLog(s, sizeof(log), nullptr, log);
        Debug::LogError(fmt::format("[GLRenderer] Shader {} does not compile: {}", name, log));
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// Returns the linked program of a shader, building it on first use and again when the shader's
// revision changes. Null means no shader or one that does not build. A failed build is remembered
// with its revision, so the same source is not compiled and logged again in each draw.
GLRenderer::Program* GLRenderer::ProgramFor(const Shader* shader) {
    if (!shader) return nullptr;
    Program& p = programs_[shader];
    if (p.id && p.revision == shader->revision()) return &p;
    if (p.failed && p.revision == shader->revision()) return nullptr;
    if (p.id) gl_.DeleteProgram(p.id);
    p = Program{};
    p.revision = shader->revision();
    GLuint vs = Compile(gl_, GL_VERTEX_SHADER, shader->vertexSource(), shader->RawName());
    GLuint fs = Compile(gl_, GL_FRAGMENT_SHADER, shader->fragmentSource(), shader->RawName());
    if (!vs || !fs) {
        p.failed = true;
        return nullptr;
    }
    p.id = gl_.CreateProgram();
    gl_.AttachShader(p.id, vs);
    gl_.AttachShader(p.id, fs);
    gl_.LinkProgram(p.id);
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    GLint linked = 0;
    gl_.GetProgramiv(p.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        gl_.GetProgramInfoLog(p.id, sizeof(log), nullptr, log);
        Debug::LogError(fmt::format("[GLRenderer] Shader {} does not link: {}", shader->RawName(), log));
        gl_.DeleteProgram(p.id);
        p.id = 0;
        p.failed = true;
        return nullptr;
    }
    GLint count = 0;
    gl_.GetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        gl_.GetActiveUniform(p.id, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
        GLint loc = gl_.GetUniformLocation(p.id, name);
        // Uniforms inside blocks are active but have no location, and are left out since they
        // cannot be set one by one.
        if (loc >= 0) p.uniforms.push_back({std::string(name, static_cast<size_t>(len)), loc, type});
    }
    return &p;
}

// Runs from BeginFrame. Ids without an entry belong to textures this renderer holds no GPU copy
// of.
void GLRenderer::ReleaseDeadTextures() {
    for (uint64_t id : Texture::TakeReleasedIds()) {
        auto it = textures_.find(id);
        if (it == textures_.end()) continue;
        if (it->second.id) gl_.DeleteTextures(1, &it->second.id);
        if (it->second.fbo) gl_.DeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) gl_.DeleteRenderbuffers(1, &it->second.depth);
        textures_.erase(it);
    }
}

// Returns the GL name for a texture, with the white texture in place of null. For a Texture2D it
// uploads changed pixels and sets the sampling state, which binds the texture to the active unit.
// A render texture goes through TargetFor instead and may not end up bound, so callers bind the
// result themselves.
GLuint GLRenderer::TextureFor(const Texture* texture) {
    if (!texture) texture = Texture2D::whiteTexture();
    GpuTexture& g = textures_[texture->textureId()];
    if (texture->IsRenderTexture()) {
        TargetFor(const_cast<RenderTexture*>(static_cast<const RenderTexture*>(texture)));
        return g.id;
    }
    auto* t2 = const_cast<Texture2D*>(static_cast<const Texture2D*>(texture));
    const bool r8 = t2->format() == TextureFormat::R8;
    if (!g.id) gl_.GenTextures(1, &g.id);
    gl_.BindTexture(GL_TEXTURE_2D, g.id);
    if (g.revision != t2->revision()) {
        // Rows are tightly packed. With GL's default alignment of 4, an R8 texture 5 texels wide
        // would be read as 8 bytes a row and come out skewed.
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLenum fmt = r8 ? GL_RED : GL_RGBA;
        GLint internal = r8 ? GL_R8 : GL_RGBA8;
        if (g.width != t2->width() || g.height != t2->height() || g.revision == 0) {
            gl_.TexImage2D(GL_TEXTURE_2D, 0, internal, t2->width(), t2->height(), 0, fmt, GL_UNSIGNED_BYTE,
                           t2->pixels().data());
            g.width = t2->width();
            g.height = t2->height();
        } else if (t2->dirtyRowEnd() > t2->dirtyRowBegin()) {
            int y0 = t2->dirtyRowBegin();
            // The end row is exclusive. A dirty range of 10 to 14 in a 256 wide texture with 4
            // bytes per pixel sends 4 rows, starting at byte 10 * 256 * 4 = 10240.
            gl_.TexSubImage2D(
                GL_TEXTURE_2D, 0, 0, y0, t2->width(), t2->dirtyRowEnd() - y0, fmt, GL_UNSIGNED_BYTE,
                t2->pixels().data() + static_cast<size_t>(y0) * t2->width() * t2->bytesPerPixel());
        }
        t2->ClearDirty();
        g.revision = t2->revision();
        ++stats_.textureUploads;
    }
    // Set on each call, so a new filter or wrap mode takes effect without a new revision. The
    // minification filter must not be a mipmap one, since just level 0 is uploaded.
    GLint filter = texture->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = texture->wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

// Returns the framebuffer, colour texture and depth-stencil buffer of a render texture. When its
// revision changes all three are deleted and rebuilt, so earlier contents are lost.
GLRenderer::GpuTexture* GLRenderer::TargetFor(RenderTexture* target) {
    GpuTexture& g = textures_[target->textureId()];
    if (g.fbo && g.revision == target->revision()) return &g;
    if (g.id) gl_.DeleteTextures(1, &g.id);
    if (g.fbo) gl_.DeleteFramebuffers(1, &g.fbo);
    if (g.depth) gl_.DeleteRenderbuffers(1, &g.depth);
    g = GpuTexture{};
    g.revision = target->revision();
    g.width = target->width();
    g.height = target->height();
    GLint previous = 0;
    // TextureFor can lead here in the middle of a draw, so the bound framebuffer is saved and put
    // back at the end; otherwise the draw would land in the new target.
    gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl_.GenTextures(1, &g.id);
    gl_.BindTexture(GL_TEXTURE_2D, g.id);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.GenFramebuffers(1, &g.fbo);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.id, 0);
    gl_.GenRenderbuffers(1, &g.depth);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, g.depth);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, g.width, g.height);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError(fmt::format("[GLRenderer] Render texture {}x{} is incomplete", g.width, g.height));
    gl_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return &g;
}

void GLRenderer::BeginFrame(int width, int height) {
    ReleaseDeadTextures();
    BeginFrameStats();
    frameWidth_ = targetWidth_ = width;
    frameHeight_ = targetHeight_ = height;
    currentTarget_ = nullptr;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
}

void GLRenderer::EndFrame() {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    EndFrameStats();
}

// Null selects the back buffer with the size given to BeginFrame. The viewport is reset to the
// whole target, so a smaller one has to be set after this call.
void GLRenderer::SetRenderTarget(RenderTexture* target) {
    ++stats_.targetSwitches;
    currentTarget_ = target;
    if (target) {
        GpuTexture* g = TargetFor(target);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, g->fbo);
        targetWidth_ = g->width;
        targetHeight_ = g->height;
    } else {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        targetWidth_ = frameWidth_;
        targetHeight_ = frameHeight_;
    }
    gl_.Viewport(0, 0, targetWidth_, targetHeight_);
}

// Leaves targetWidth_ and targetHeight_ alone, so u_ScreenSize still reports the full target.
void GLRenderer::SetViewport(const RectInt& v) {
    gl_.Viewport(v.x, v.y, v.width, v.height);
}

// glClear obeys the scissor box and write masks, so these are opened first, or part of the target
// could keep its old contents. The stencil is cleared whatever the flags say.
void GLRenderer::Clear(const Color& c, bool clearColor, bool clearDepth) {
    ++stats_.clears;
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    gl_.StencilMask(0xFF);
    gl_.ClearColor(c.r, c.g, c.b, c.a);
    gl_.ClearStencil(0);
    GLbitfield bits = GL_STENCIL_BUFFER_BIT;
    if (clearColor) bits |= GL_COLOR_BUFFER_BIT;
    if (clearDepth) bits |= GL_DEPTH_BUFFER_BIT;
    gl_.Clear(bits);
}

void GLRenderer::ApplyBlend(const Shader* shader) {
    switch (shader ? shader->blend() : BlendMode::Alpha) {
        case BlendMode::Alpha:
            gl_.Enable(GL_BLEND);
            // Alpha has factors of its own so that coverage builds up: 0.5 drawn over 0.5 gives
            // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            gl_.Enable(GL_BLEND);
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Opaque:
            gl_.Disable(GL_BLEND);
            break;
    }
}

void GLRenderer::EnableStencil(GLuint writeMask, GLenum func, GLint ref, GLenum depthFail, GLenum pass) {
    gl_.Enable(GL_STENCIL_TEST);
    gl_.StencilMask(writeMask);
    gl_.StencilFunc(func, ref, 0xFF);
    gl_.StencilOp(GL_KEEP, depthFail, pass);
}

void GLRenderer::OpenWriteMasks() {
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.StencilMask(0xFF);
    gl_.DepthMask(GL_TRUE);
}

// Reads the value by name in the type the shader declares; the vec2 and vec3 cases send just the
// leading components of the material's vector. Samplers and vec4 uniforms do not come here, as
// Draw handles them first.
void GLRenderer::UploadValue(const Uniform& u, const Material& material) {
    switch (u.type) {
        case GL_FLOAT:
            gl_.Uniform1f(u.location, material.GetFloat(u.name));
            break;
        case GL_INT:
        case GL_BOOL:
            gl_.Uniform1i(u.location, material.GetInt(u.name));
            break;
        case GL_FLOAT_VEC2:
            gl_.Uniform2fv(u.location, 1, glm::value_ptr(material.GetVector(u.name)));
            break;
        case GL_FLOAT_VEC3:
            gl_.Uniform3fv(u.location, 1, glm::value_ptr(material.GetVector(u.name)));
            break;
        case GL_FLOAT_MAT3: {
            const glm::mat3 m(material.GetMatrix(u.name));
            gl_.UniformMatrix3fv(u.location, 1, GL_FALSE, glm::value_ptr(m));
            break;
        }
        case GL_FLOAT_MAT4:
            gl_.UniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(material.GetMatrix(u.name)));
            break;
        default:
            break;  // arrays and other kinds: no material value fills them
    }
}

// Draws one batch of 2D triangles. Empty commands are ignored, a missing material means the
// default UI material, and a shader that does not build falls back to that material as well. The
// command's arrays are copied into GL buffers during the call.
void GLRenderer::Draw(const DrawCommand& c) {
    if (!ok_ || c.vertexCount == 0 || c.indexCount == 0) return;
    const Material* material = c.material ? c.material : Material::defaultUIMaterial();
    Program* program = ProgramFor(material->shader());
    if (!program) {
        material = Material::defaultUIMaterial();
        program = ProgramFor(material->shader());
        if (!program) return;
    }
    CountDraw(c);
    gl_.UseProgram(program->id);
    ApplyBlend(material->shader());

    // Textures first (binding a texture may upload it), then the other values by name.
    int unit = 1;
    const Texture* mainTex = c.texture ? c.texture : material->mainTexture();
    for (const Uniform& u : program->uniforms) {
        if (u.type != GL_SAMPLER_2D) continue;
        const Texture* t = u.name == "_MainTex" ? mainTex : material->GetTexture(u.name).get();
        // _MainTex takes unit 0 wherever it stands in the list, and other samplers count up from
        // 1.
        int slot = u.name == "_MainTex" ? 0 : unit++;
        gl_.ActiveTexture(GL_TEXTURE0 + slot);
        gl_.BindTexture(GL_TEXTURE_2D, TextureFor(t));
        gl_.Uniform1i(u.location, slot);
    }
    gl_.ActiveTexture(GL_TEXTURE0);
    for (const Uniform& u : program->uniforms) {
        if (u.type == GL_SAMPLER_2D) continue;
        if (u.name == "u_ViewProj") {
            gl_.UniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(c.viewProj));
        } else if (u.name == "u_ScreenSize") {
            glm::vec4 v(targetWidth_, targetHeight_, 0, 0);
            gl_.Uniform4fv(u.location, 1, glm::value_ptr(v));
        } else if (u.name == "u_AlphaClip") {
            // A stencil update ignores alpha, so the mask modes pass a threshold of 0.01 to the
            // shader; other modes pass 0.
            gl_.Uniform1f(u.location,
                          c.stencil == StencilMode::Write || c.stencil == StencilMode::Erase ? 0.01f : 0.0f);
        } else if (u.type == GL_FLOAT_VEC4) {
            glm::vec4 v;
            const std::string suffix = "_TexelSize";
            if (u.name.size() > suffix.size() && u.name.ends_with(suffix)) {
                std::string texName = u.name.substr(0, u.name.size() - suffix.size());
                const Texture* t = texName == "_MainTex" ? mainTex : material->GetTexture(texName).get();
                if (!t) t = Texture2D::whiteTexture();
                // For a 256 by 128 texture this is (1/256, 1/128, 256, 128).
                v = {1.0f / t->width(), 1.0f / t->height(), t->width(), t->height()};
            } else if (u.name.ends_with("_ST") && !material->FindOwnValue(u.name) &&
                       !Shader::FindGlobal(u.name)) {
                v = {1, 1, 0, 0};
            } else {
                v = material->GetVector(u.name);
            }
            gl_.Uniform4fv(u.location, 1, glm::value_ptr(v));
        } else {
            UploadValue(u, *material);
        }
    }

    if (c.scissor) {
        gl_.Enable(GL_SCISSOR_TEST);
        // A negative size would be a GL error and leave the previous box in force; clamped to 0 it
        // clips everything.
        gl_.Scissor(c.scissor->x, c.scissor->y, std::max(0, c.scissor->width),
                    std::max(0, c.scissor->height));
    } else {
        gl_.Disable(GL_SCISSOR_TEST);
    }
    switch (c.stencil) {
        case StencilMode::Off:
            gl_.Disable(GL_STENCIL_TEST);
            break;
        case StencilMode::Write:
            // Nested masks count up: with stencilRef 2, pixels at 1 become 2, so the inner mask
            // grows only inside the outer one, and overlapping triangles do not count twice
            // because 2 no longer equals 1. Erase takes pixels at stencilRef back down by one, and
            // Test draws where the value equals stencilRef.
            EnableStencil(0xFF, GL_EQUAL, c.stencilRef - 1, GL_KEEP, GL_INCR);
            break;
        case StencilMode::Erase:
            EnableStencil(0xFF, GL_EQUAL, c.stencilRef, GL_KEEP, GL_DECR);
            break;
        case StencilMode::Test:
            EnableStencil(0x00, GL_EQUAL, c.stencilRef, GL_KEEP, GL_KEEP);
            break;
    }
    GLboolean cw = c.colorWrite ? GL_TRUE : GL_FALSE;
    gl_.ColorMask(cw, cw, cw, cw);
    if (c.depthTest) {
        gl_.Enable(GL_DEPTH_TEST);
        gl_.DepthFunc(GL_LEQUAL);
        gl_.DepthMask(GL_FALSE);  // the UI is seen behind the scene's nearer surfaces, and hides none
    } else {
        gl_.Disable(GL_DEPTH_TEST);
    }

    // Brings back the attributes and index buffer, as the mesh path may have bound another array.
    // The array buffer is bound separately because it is not vertex array state.
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.vertexCount * sizeof(UIVertex)), c.vertices,
                   GL_STREAM_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.indexCount * sizeof(uint32_t)),
                   c.indices, GL_STREAM_DRAW);
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT, nullptr);
    OpenWriteMasks();
}

// Draws source into target with a quad, then returns to the previous target, which also resets the
// viewport to that target's full size. A null target means the back buffer, a null material the
// shared blit one.
void GLRenderer::Blit(Texture* source, RenderTexture* target, const Material* material) {
    static std::shared_ptr<Material> blit = Material::Create("Hidden/Blit");
    ++stats_.blits;
    RenderTexture* previous = currentTarget_;
    SetRenderTarget(target);
    // Render textures hold rows bottom-up like the back buffer, so the quad maps uv straight.
    UIVertex v[4];
    const glm::vec2 pos[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const glm::vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = {pos[i], 0};
        v[i].uv0 = uv[i];
        v[i].uv1 = uv[i];
    }
    const uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
    DrawCommand c;
    c.vertices = v;
    c.vertexCount = 4;
    c.indices = idx;
    c.indexCount = 6;
    c.material = material ? material : blit.get();
    c.texture = source;
    Draw(c);
    --stats_.drawCalls;
    SetRenderTarget(previous);
}

// Copies a target to CPU memory as RGBA bytes with the top row first; a null source reads the back
// buffer. If the renderer is not ok it returns false and leaves the outputs untouched.
bool GLRenderer::ReadPixels(RenderTexture* source, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!ok_) return false;
    RenderTexture* previous = currentTarget_;
    if (source != currentTarget_) SetRenderTarget(source);
    width = targetWidth_;
    height = targetHeight_;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL delivers the bottom row first, so the order is reversed: at height 3, output row 0 comes
    // from raw row 2.
    for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
    if (previous != currentTarget_) SetRenderTarget(previous);
    return true;
}

std::unique_ptr<Renderer> CreateGLRenderer(SDL_Window* window) {
    auto r = std::make_unique<GLRenderer>(window);
    if (!r->ok()) return nullptr;
    return r;
}

}  // namespace engine
