/*
 * Gathers a camera's visible meshes and draws them in three passes: opaque, blended and outlines.
 * The opaque pass fills one shared list with culled, sorted items and the lighting; the blended
 * pass reuses it if it still belongs to this frame and camera, and DrawOverride can draw from it
 * with a replacement material. Renderers in the scene and draws queued through Graphics end up in
 * the same lists. Ensure registers the passes with the pipeline.
 */
#include "engine/render/MeshRenderPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

namespace engine {

namespace {

struct Frustum {
    std::array<glm::vec4, 6> planes;
    // Each plane is a sum or difference of matrix rows, which restates the clip test -w <= x, y, z
    // <= w in world space. glm stores columns first, so a row is picked across them. The planes
    // face inwards and aren't normalised, because only the sign is used.
    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                  row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    }
    bool Intersects(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            glm::vec3 n(p);
            // Tests the box corner furthest along the plane's normal. For the plane x >= 0, a box
            // centred at x = -1 passes with half size 2 (-1 + 2 = 1) and fails with 0.5. A box
            // near the frustum's edge may pass although it is outside, which costs a draw but
            // loses nothing visible.
            if (glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents) < 0) return false;
        }
        return true;
    }
};

// The pointers are borrowed from renderers and queued draws, so an item is good only for the frame
// it was gathered in.
struct Item {
    const Shader* shader;
    const Material* material;
    const Mesh* mesh;
    int subMesh;
    glm::mat4 model;
    const MaterialPropertyBlock* block;
    float depth;
    int layer;
};

// The frame's visible items of one camera, gathered by the opaque pass and drawn by both.
struct CameraList {
    // A value no ordinary frame index reaches, so an unfilled list isn't taken for a current one.
    uint64_t frame = ~uint64_t(0);
    const Camera* camera = nullptr;
    SceneLighting lighting;
    std::vector<Item> opaque;
    std::vector<Item> blended;
};
// One list serves every camera, so gathering for one replaces the list of another. Users must
// compare frame and camera before relying on it.
CameraList& List() {
    static CameraList list;
    return list;
}
// Gather resets these, so the culling counts describe the camera gathered last.
MeshRenderPass::Stats& S() {
    static MeshRenderPass::Stats s;
    return s;
}

bool Blended(const Shader* s) {
    return s && s->blend() != BlendMode::Opaque;
}

void AddItems(std::vector<Item>& opaque, std::vector<Item>& blended, const Mesh* mesh, int subMesh,
              const Material* material, const glm::mat4& model, const MaterialPropertyBlock* block,
              const glm::vec3& camPos, const glm::vec3& camForward, int layer) {
    if (!material || !material->shader() || mesh->GetTriangles(subMesh).empty()) return;
    // Distance along the view direction to the model's origin, not to its bounds. All sub-meshes
    // of an object therefore share one depth.
    float depth = glm::dot(glm::vec3(model[3]) - camPos, camForward);
    Item item{material->shader(), material, mesh, subMesh, model, block, depth, layer};
    (Blended(material->shader()) ? blended : opaque).push_back(item);
}

// The visible items of a camera; `layerMask` in place of the camera's own culling mask when given.
void GatherInto(CameraList& list, Camera& camera, std::optional<int> layerMask) {
    list.opaque.clear();
    list.blended.clear();
    const Frustum frustum(camera.viewProjectionMatrix());
    const glm::vec3 camPos = camera.transform()->position();
    const glm::vec3 camForward = camera.transform()->forward();
    auto onLayer = [&](const GameObject* go) {
        if (!layerMask) return camera.ShouldDraw(go);
        const int layer = go->layer();
        // The range check comes before the shift, which is undefined for counts outside 0 to 31.
        return layer >= 0 && layer < 32 && (*layerMask & (1 << layer)) != 0 && go->activeInHierarchy();
    };
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (r->IsDestroyed()) continue;
        if (!onLayer(r->gameObject())) {
            ++S().culledByLayer;
            continue;
        }
        const Mesh* mesh = r->mesh();
        const auto& materials = r->sharedMaterials();
        if (!mesh || materials.empty()) continue;
        const glm::mat4& model = r->transform()->localToWorldMatrix();
        // The planes are in world space, so the mesh's local bounds are moved there first.
        if (!frustum.Intersects(mesh->bounds().Transformed(model))) {
            ++S().culledByFrustum;
            continue;
        }
        ++S().visibleRenderers;
        const MaterialPropertyBlock* block = r->HasPropertyBlock() ? &r->propertyBlock() : nullptr;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            // Sub-meshes beyond the material list use its last entry: three sub-meshes with two
            // materials take 0, 1, 1.
            const Material* m =
                materials[std::min<size_t>(static_cast<size_t>(s), materials.size() - 1)].get();
            AddItems(list.opaque, list.blended, mesh, s, m, model, block, camPos, camForward,
                     r->gameObject()->layer());
        }
    }
    const int drawMask = layerMask ? *layerMask : camera.cullingMask();
    for (const Graphics::QueuedDraw& d : Graphics::DrawsForCurrentFrame()) {
        // A queued draw without a camera goes to every camera. Queued draws aren't included in the
        // culling or visibility counts.
        if (d.camera && d.camera != &camera) continue;
        if (d.layer < 0 || d.layer >= 32 || (drawMask & (1 << d.layer)) == 0) continue;
        if (!frustum.Intersects(d.mesh->bounds().Transformed(d.matrix))) continue;
        const MaterialPropertyBlock* block = d.properties.isEmpty() ? nullptr : &d.properties;
        for (int s = 0; s < d.mesh->subMeshCount(); ++s) {
            // A negative sub-mesh means the whole mesh.
            if (d.subMesh >= 0 && s != d.subMesh) continue;
            AddItems(list.opaque, list.blended, d.mesh.get(), s, d.material.get(), d.matrix, block, camPos,
                     camForward, d.layer);
        }
    }
    // Opaque: fewest program and material switches, near first within one material.
    std::sort(list.opaque.begin(), list.opaque.end(), [](const Item& a, const Item& b) {
        // Comparing addresses gives no meaningful order, but it puts equal shaders and materials
        // side by side.
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.material != b.material) return a.material < b.material;
        return a.depth < b.depth;
    });
    // Far to near, so each surface blends over what lies behind it. Equal depths keep their
    // gathering order, so the sub-meshes of one object are drawn by index and don't swap between
    // frames.
    std::stable_sort(list.blended.begin(), list.blended.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

void Gather(Camera& camera) {
    CameraList& list = List();
    list.frame = RenderPipeline::frameIndex();
    list.camera = &camera;
    list.lighting = MeshRenderPass::GatherLighting(&camera);
    // Must come before GatherInto, which adds to the counts.
    S() = {};
    GatherInto(list, camera, std::nullopt);
}

void DrawItems(Renderer& renderer, const Camera& camera, const std::vector<Item>& items, bool blended) {
    const CameraList& list = List();
    MeshDrawCommand c;
    c.viewProj = camera.viewProjectionMatrix();
    c.cameraPosition = camera.transform()->position();
    c.lighting = &list.lighting;
    // Blended surfaces are tested against the opaque depth but leave none of their own, so they
    // don't cut each other out.
    c.depthWrite = !blended;
    for (const Item& item : items) {
        c.mesh = item.mesh;
        c.subMesh = item.subMesh;
        c.material = item.material;
        c.properties = item.block;
        c.model = item.model;
        renderer.DrawMesh(c);
    }
}

void DrawOpaque(Renderer& renderer, Camera& camera) {
    Gather(camera);
    DrawItems(renderer, camera, List().opaque, false);
}

void DrawBlended(Renderer& renderer, Camera& camera) {
    // Another camera may have gathered since this one's opaque pass, so the list is rebuilt unless
    // both frame and camera match.
    if (List().frame != RenderPipeline::frameIndex() || List().camera != &camera) Gather(camera);
    DrawItems(renderer, camera, List().blended, true);
}

// A copy of a mesh with one normal per position (the average of the normals meeting there), so the
// outline shell stays closed at hard edges.
std::shared_ptr<Mesh> SmoothedFor(const Mesh& mesh) {
    struct Entry {
        uint64_t revision;
        std::weak_ptr<const Object> source;
        std::shared_ptr<Mesh> smooth;
    };
    static std::unordered_map<uint64_t, Entry> cache;
    auto it = cache.find(mesh.meshId());
    // An edited mesh has a new revision and misses here; its entry is then overwritten at the end.
    if (it != cache.end() && it->second.revision == mesh.revision()) return it->second.smooth;
    // Only entries whose source mesh is gone are removed, so the cache can exceed 64 while more
    // meshes are alive.
    if (cache.size() >= 64) {
        for (auto e = cache.begin(); e != cache.end();)
            e = e->second.source.expired() ? cache.erase(e) : std::next(e);
    }
    // The copy has its own id, so back ends keep it apart from the source mesh.
    auto smooth = std::make_shared<Mesh>(mesh);
    const auto& pos = mesh.vertices();
    std::vector<glm::vec3> normals = mesh.normals();
    // Without a normal for each vertex, the copy computes a set from its triangles first.
    if (normals.size() != pos.size()) {
        smooth->RecalculateNormals();
        normals = smooth->normals();
    }
    std::map<std::array<int, 3>, glm::vec3> sum;
    auto key = [](const glm::vec3& p) {
        // Positions are matched on a grid of 0.0001 units: 0.50004 and 0.49996 both become 5000.
        return std::array<int, 3>{static_cast<int>(std::lround(p.x * 1e4f)),
                                  static_cast<int>(std::lround(p.y * 1e4f)),
                                  static_cast<int>(std::lround(p.z * 1e4f))};
    };
    // A box corner holds three vertices with normals along x, y and z; their sum normalises to
    // (0.577, 0.577, 0.577) for all three. With separate normals the shell would split open along
    // the edges.
    for (size_t i = 0; i < pos.size(); ++i) sum[key(pos[i])] += normals[i];
    for (size_t i = 0; i < pos.size(); ++i) {
        glm::vec3 n = sum[key(pos[i])];
        float len = glm::length(n);
        // Normals that cancel out, as on the two sides of a thin sheet, leave no direction, so
        // each vertex keeps its own.
        normals[i] = len > 1e-8f ? n / len : normals[i];
    }
    smooth->SetNormals(std::move(normals));
    cache[mesh.meshId()] = {mesh.revision(), mesh.weak_from_this(), smooth};
    return smooth;
}

void DrawOutlines(Renderer& renderer, Camera& camera) {
    // Created on the first call and shared by all outlines; colour and width travel in a property
    // block instead.
    static std::shared_ptr<Material> mask = Material::Create("Hidden/OutlineMask");
    static std::shared_ptr<Material> fill = Material::Create("Hidden/OutlineFill");
    static const int colorId = Shader::PropertyToID("_OutlineColor");
    static const int widthId = Shader::PropertyToID("_OutlineWidth");
    const auto outlines = Outline::all();
    if (outlines.empty()) return;
    MeshDrawCommand c;
    c.viewProj = camera.viewProjectionMatrix();
    c.cameraPosition = camera.transform()->position();
    int ref = 0;
    for (Outline* o : outlines) {
        if (o->IsDestroyed() || !o->isActiveAndEnabled() || o->outlineWidth() <= 0) continue;
        const auto& renderers = o->renderers();
        bool any = false;
        // Skips outlines with nothing to draw, so they don't use up a stencil reference.
        for (MeshRenderer* r : renderers)
            any = any || (!r->IsDestroyed() && r->mesh() && camera.ShouldDraw(r->gameObject()));
        if (!any) continue;
        // References run from 1 to 255, the largest value eight stencil bits hold. The 256th
        // outline wipes the stencil and starts again at 1, so older marks can't be mistaken for
        // its own.
        if (++ref > 255) {
            renderer.Clear(Color::clear(), false, false);  // stencil only
            ref = 1;
        }
        ++S().outlines;
        MaterialPropertyBlock look;
        look.SetColor(colorId, o->outlineColor());
        look.SetFloat(widthId, o->outlineWidth());
        DepthTest test = o->outlineMode() == Outline::Mode::OutlineVisible  ? DepthTest::LessEqual
                         : o->outlineMode() == Outline::Mode::OutlineHidden ? DepthTest::Greater
                                                                            : DepthTest::Always;
        // The mask pass covers all of the outline's renderers before any shell is drawn. Otherwise
        // a shell could paint over a neighbouring part of the same object whose mask wasn't there
        // yet.
        for (int pass = 0; pass < 2; ++pass) {
            for (MeshRenderer* r : renderers) {
                if (r->IsDestroyed() || !camera.ShouldDraw(r->gameObject())) continue;
                Mesh* mesh = r->mesh();
                if (!mesh) continue;
                // Held in a local so that the shell outlives the draws that use its raw pointer.
                std::shared_ptr<Mesh> shell = pass == 1 ? SmoothedFor(*mesh) : nullptr;
                c.mesh = pass == 0 ? mesh : shell.get();
                c.material = pass == 0 ? mask.get() : fill.get();
                c.properties = pass == 0 ? nullptr : &look;
                c.model = r->transform()->localToWorldMatrix();
                c.depthWrite = false;
                c.cull = pass == 0 ? CullMode::Back : CullMode::Off;
                // The mask ignores depth, so hidden parts of the object are marked too. The
                // outline's mode applies to the shell alone.
                c.depthTest = pass == 0 ? DepthTest::Always : test;
                c.colorWrite = pass == 1;
                // The mask writes the reference without colour; the shell then draws only where
                // the stencil differs, leaving the rim outside the silhouette.
                c.stencil = pass == 0 ? MeshStencil::Replace : MeshStencil::NotEqual;
                c.stencilRef = ref;
                for (int s = 0; s < c.mesh->subMeshCount(); ++s) {
                    c.subMesh = s;
                    renderer.DrawMesh(c);
                }
            }
        }
    }
}

}  // namespace

// Draws the chosen items with one material in place of their own and returns how many were drawn.
// A material without a shader draws nothing and gives 0.
int MeshRenderPass::DrawOverride(Renderer& renderer, Camera& camera, const OverrideDraw& draw) {
    if (!draw.material || !draw.material->shader()) return 0;
    CameraList own;
    const CameraList* source = &List();
    if (draw.customCulling) {
        // The extra gathering would add to the shared counts, so they are put back afterwards and
        // still describe the camera's main list.
        const Stats kept = S();
        GatherInto(own, camera, draw.layerMask);
        S() = kept;
        source = &own;
    } else if (List().frame != RenderPipeline::frameIndex() || List().camera != &camera) {
        Gather(camera);
    }
    std::vector<Item> items;
    auto take = [&](const std::vector<Item>& from) {
        for (const Item& item : from)
            if (item.layer >= 0 && item.layer < 32 && (draw.layerMask & (1 << item.layer)) != 0)
                items.push_back(item);
    };
    // Any range other than the two named ones takes both lists.
    if (draw.range != QueueRange::Transparent) take(source->opaque);
    if (draw.range != QueueRange::Opaque) take(source->blended);
    // The transparent range back to front; the opaque range and everything near first.
    if (draw.range == QueueRange::Transparent)
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.depth > b.depth; });
    else
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.depth < b.depth; });
    MeshDrawCommand c;
    c.viewProj = camera.viewProjectionMatrix();
    c.cameraPosition = camera.transform()->position();
    c.lighting = &List().lighting;
    // Depth is written for the opaque range only; a mixed draw leaves it alone as well.
    c.depthWrite = draw.range == QueueRange::Opaque;
    c.material = draw.material;
    for (const Item& item : items) {
        c.mesh = item.mesh;
        c.subMesh = item.subMesh;
        // The renderers' own property overrides don't apply to the replacement material.
        c.properties = nullptr;
        c.model = item.model;
        renderer.DrawMesh(c);
    }
    return static_cast<int>(items.size());
}

void MeshRenderPass::Ensure() {
    static bool registered = false;
    // Without the flag, a second call would register the passes again and draw every mesh twice.
    if (registered) return;
    registered = true;
    RenderPipeline::AddCameraPass(RenderPipeline::Opaque, DrawOpaque);
    RenderPipeline::AddCameraPass(RenderPipeline::Transparent - 1, DrawBlended);
    RenderPipeline::AddCameraPass(RenderPipeline::AfterTransparent, DrawOutlines);
}

const MeshRenderPass::Stats& MeshRenderPass::lastStats() {
    return S();
}

SceneLighting MeshRenderPass::GatherLighting(const Camera* camera) {
    SceneLighting L;
    L.ambientSky = RenderSettings::ambientSkyColor();
    L.ambientEquator = RenderSettings::ambientEquatorColor();
    L.ambientGround = RenderSettings::ambientGroundColor();
    L.time = static_cast<float>(Time::time());
    // Below any accepted intensity, so the first directional light is taken. The strict comparison
    // keeps the earlier of two equally strong ones.
    float bestDirectional = -1;
    std::vector<const Light*> points;
    for (const Light* light : Light::all()) {
        if (light->IsDestroyed() || light->intensity() <= 0) continue;
        // With no camera given, lights aren't filtered by mask.
        if (camera && (light->cullingMask() & camera->cullingMask()) == 0) continue;
        if (light->type() == LightType::Directional) {
            if (light->intensity() > bestDirectional) {
                bestDirectional = light->intensity();
                L.hasDirectional = true;
                // The light shines along its forward axis, while shaders want the direction back
                // towards it.
                L.directionToLight = -light->transform()->forward();
                L.directionalColor = light->color() * light->intensity();
                L.directionalColor.a = 1;
            }
        } else {
            // Every type other than directional is treated as a point light.
            points.push_back(light);
        }
    }
    // The strongest lights win the slots, by intensity and not by distance: of 1, 5, 3, 2 and 4,
    // the light of 1 is dropped. Ties keep their listed order, so the choice stays steady.
    std::stable_sort(points.begin(), points.end(),
                     [](const Light* a, const Light* b) { return a->intensity() > b->intensity(); });
    for (const Light* p : points) {
        if (L.pointLightCount >= SceneLighting::kMaxPointLights) break;
        L.pointPositions[static_cast<size_t>(L.pointLightCount)] =
            glm::vec4(p->transform()->position(), p->range());
        Color c = p->color() * p->intensity();
        // Intensity scales the colour only; alpha is put back to 1.
        c.a = 1;
        L.pointColors[static_cast<size_t>(L.pointLightCount)] = c;
        ++L.pointLightCount;
    }
    return L;
}

}  // namespace engine
