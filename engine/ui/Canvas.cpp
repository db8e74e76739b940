/*
 * Updates the canvases and draws them in two render passes, one per camera and one for overlays.
 * The first pass of a frame updates each root: it is placed, its layout is brought up to date, and
 * a walk of the tree writes a flat draw list for it and for each nested canvas that sorts on its
 * own. Render then turns a list into world-space vertices, reorders them to save batches and
 * submits them, or submits the previous batches again if nothing changed. RaycastGraphics reads
 * the same draw list, so hits follow what was last listed.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Batcher2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EnclosingRect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Raw pointers in the order of enabling: OnEnable adds and OnDisable removes, so an entry must not
// outlive its canvas's enabled state.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> v;
    return v;
}

// Every pass of a frame draws from the same update.
void UpdateOncePerFrame() {
    static uint64_t last = 0;
    if (last == RenderPipeline::frameIndex()) return;
    last = RenderPipeline::frameIndex();
    Canvas::ForceUpdateCanvases();
}

void RegisterPasses() {
    // OnEnable runs for each canvas, but the passes must be added once: a second set would draw
    // the canvases twice.
    static bool done = false;
    if (done) return;
    done = true;
    RenderPipeline::AddCameraPass(RenderPipeline::Transparent, [](Renderer& r, Camera& cam) {
        UpdateOncePerFrame();
        for (Canvas* c : Canvas::drawingCanvases()) {
            if (c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay) continue;
            // A camera canvas draws only in its own camera's pass. World-space canvases go on to
            // ShouldDraw for each camera.
            if (c->rootCanvas()->worldCamera() != &cam &&
                c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceCamera)
                continue;
            if (!cam.ShouldDraw(c->gameObject())) continue;
            c->Render(r);
        }
    });
    RenderPipeline::AddOverlayPass(0, [](Renderer& r) {
        UpdateOncePerFrame();
        // A camera canvas without its camera draws as an overlay.
        for (Canvas* c : Canvas::drawingCanvases()) {
            const Canvas* root = c->rootCanvas();
            if (root->renderMode() == RenderMode::ScreenSpaceOverlay ||
                (root->renderMode() == RenderMode::ScreenSpaceCamera && !root->worldCamera()))
                c->Render(r);
        }
    });
}

// Screen-space scissor of a world-space clip rectangle.
RectInt ToScissor(const Rect& world, const Camera* cam) {
    glm::vec2 a = RectTransformUtility::WorldToScreenPoint(cam, {world.x, world.y, 0});
    glm::vec2 b = RectTransformUtility::WorldToScreenPoint(cam, {world.xMax(), world.yMax(), 0});
    // Rounds outward so that partly covered edge pixels stay inside: 10.2 to 20.6 becomes 10 to
    // 21, a width of 11.
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))),
        y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
    int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))),
        y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

void Canvas::OnEnable() {
    Enabled().push_back(this);
    RegisterPasses();
}

void Canvas::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // RaycastGraphics reads this list, so a disabled canvas must not leave its graphics in it.
    drawList_.clear();
}

const Object* Canvas::DrawItem::graphicObject() const {
    return graphic;
}

std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled())
        if (!c->IsDestroyed() && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::vector<Canvas*> Canvas::drawingCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : allCanvases())
        if (c->isRootCanvas() || c->overrideSorting_) out.push_back(c);
    // The stable sort leaves canvases of equal order in the order they were enabled, with the
    // later one on top.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return out;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || p->gameObject()->GetComponentInParent<Canvas>(true) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    // Keeps the last canvas met on the way up, so the topmost ancestor wins; without one the
    // canvas is its own root.
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::sortingOrder() const {
    // A nested canvas without its own sorting draws in its root's list and therefore reports the
    // root's order.
    if (isRootCanvas() || overrideSorting_) return sortingOrder_;
    return rootCanvas()->sortingOrder_;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::WorldSpace) return 1.0f;
    // PlaceRoot divides by this factor, so it is kept above zero.
    if (auto* s = root->GetComponent<CanvasScaler>(); s && s->enabled())
        return std::max(1e-4f, s->ComputeScale({Screen::width(), Screen::height()}));
    return 1.0f;
}

// Null means that the canvas is in screen pixels: an overlay, or a camera canvas without a camera.
// Render picks its projection by the same answer, so events and drawing agree. A world-space
// canvas without a camera of its own uses the main one.
const Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (root->renderMode_ == RenderMode::ScreenSpaceCamera && !root->worldCamera_) return nullptr;
    return root->worldCamera_ ? root->worldCamera_ : Camera::main();
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(transform());
}

void Canvas::PlaceRoot() {
    RectTransform* rt = rectTransform();
    if (!rt || renderMode_ == RenderMode::WorldSpace) return;
    float scale = scaleFactor();
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_ : nullptr;
    float w = static_cast<float>(cam ? cam->pixelWidth() : Screen::width());
    float h = static_cast<float>(cam ? cam->pixelHeight() : Screen::height());
    // The size is in canvas units and the scale brings it back to pixels: 1920x1080 at scale 2
    // gives 960x540 units, drawn twice as large.
    glm::vec2 size(w / scale, h / scale);
    if (rt->anchorMin() != glm::vec2(0) || rt->anchorMax() != glm::vec2(0)) rt->SetAnchors({0, 0}, {0, 0});
    if (rt->pivot() != glm::vec2(0.5f)) rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    // Setting a pose invalidates the whole tree's matrices, so only what changed is set.
    auto place = [rt](const glm::quat& rot, const glm::vec3& scl, const glm::vec3& pos) {
        if (rt->localRotation() != rot) rt->SetLocalRotation(rot);
        if (rt->localScale() != scl) rt->SetLocalScale(scl);
        // A position read back may differ slightly from the one that was set, so an exact
        // comparison could invalidate the matrices every frame.
        if (glm::any(glm::greaterThan(glm::abs(rt->position() - pos), glm::vec3(1e-4f))))
            rt->SetPosition(pos);
    };
    if (!cam) {
        // In overlay space one world unit is one pixel and the origin is a corner of the screen,
        // so the centred pivot goes to half the width and height.
        place(glm::quat(1, 0, 0, 0), {scale, scale, scale}, {w * 0.5f, h * 0.5f, 0});
        return;
    }
    Transform* ct = cam->transform();
    float d = planeDistance_;
    // The height the camera sees at the plane's distance: 10 for an orthographic size of 5, or
    // about 11.55 for a 60 degree view at distance 10.
    float worldHeight = cam->orthographic() ? 2.0f * cam->orthographicSize()
                                            : 2.0f * d * std::tan(glm::radians(cam->fieldOfView()) * 0.5f);
    // World units per canvas unit. With a view 10 high, 1000 pixels and scale 2, it is 0.02; the
    // canvas is then 500 units high and 500 * 0.02 fills the 10.
    float unit = worldHeight / h * scale;
    // The world rotation is set first; handing the resulting local rotation to place makes its own
    // rotation check find nothing to do.
    if (rt->rotation() != ct->rotation()) rt->SetRotation(ct->rotation());
    place(rt->localRotation(), {unit, unit, unit}, ct->position() + ct->forward() * d);
}

void Canvas::ForceUpdateCanvases() {
    // Nested canvases are reached from their root, so updating them here as well would repeat the
    // work.
    for (Canvas* c : allCanvases())
        if (c->isRootCanvas()) c->UpdateCanvas();
}

void Canvas::LateUpdate() {
    if (isRootCanvas()) UpdateCanvas();
}

void Canvas::UpdateCanvas() {
    if (!isRootCanvas()) {
        rootCanvas()->UpdateCanvas();
        return;
    }
    // The order matters: layout works with the size that placing sets, and the draw lists need the
    // rectangles that layout leaves behind.
    PlaceRoot();
    RectTransform* rt = rectTransform();
    if (rt) LayoutRebuilder::UpdateTreeIfChanged(rt, layoutSeen_);
    // Nested canvases that sort on their own are skipped by a walk and draw from their own lists.
    std::vector<Canvas*> work = {this};
    while (!work.empty()) {
        Canvas* c = work.back();
        work.pop_back();
        // BuildDrawList appends the nested canvases it skips to this list, so last time's entries
        // have to go first.
        c->nestedFound_.clear();
        c->BuildDrawList();
        for (Canvas* n : c->nestedFound_)
            if (n->isActiveAndEnabled()) work.push_back(n);
    }
}

void Canvas::BuildDrawList() {
    drawList_.clear();
    int depth = 0;
    struct Walker {
        Canvas* self;
        std::vector<DrawItem>& out;
        int& depth;
        void Visit(GameObject* go, float alpha, std::optional<Rect> clip, int stencil, bool isRoot) {
            if (!go->activeSelf()) return;
            const UINode& node = UINode::Of(go);
            // The canvas being built is exempt from this check; otherwise a nested one would find
            // itself, stop at once and end up with an empty list.
            if (!isRoot) {
                if (Canvas* c = node.canvas; c && c->enabled() && c->overrideSorting_) {
                    self->nestedFound_.push_back(c);
                    return;
                }
            }
            for (CanvasGroup* g : node.groups) {
                if (!g->enabled()) continue;
                // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25. One that ignores its
                // parents starts again from its own alpha.
                alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
            }
            Graphic* graphic = node.graphic;
            if (graphic && !graphic->enabled()) graphic = nullptr;
            Mask* mask = node.mask;
            bool masking = mask && mask->enabled() && graphic;
            if (graphic) {
                graphic->Rebuild();
                // Stays -1 for a graphic that is culled below, so its depth tells whether the last
                // walk listed it.
                graphic->depth_ = -1;
                bool culled = clip && graphic->maskable() && !Visible(graphic, *clip);
                // A mask is listed even when it is culled, because its children test against the
                // stencil it writes and the erase after them expects it.
                if (!culled || masking) {
                    DrawItem item;
                    item.graphic = graphic;
                    item.alive = graphic->weak_from_this();
                    item.alpha = alpha;
                    // A graphic that is not maskable escapes both limits: it gets no clip here and
                    // stencil depth 0 below.
                    item.clip = graphic->maskable() ? clip : std::nullopt;
                    if (masking) {
                        item.op = DrawItem::Op::MaskWrite;
                        // Depths count nested masks: an outer mask writes 1 and its children test
                        // 1, a mask among them writes 2 and its children test 2.
                        item.stencilDepth = stencil + 1;
                        item.colorWrite = mask->showMaskGraphic();
                    } else {
                        item.stencilDepth = graphic->maskable() ? stencil : 0;
                    }
                    graphic->depth_ = depth++;
                    out.push_back(item);
                }
            }
            // Applied after the node's own graphic was listed, so a rect mask clips its children
            // but not itself. The clip is passed by value, so siblings are not affected.
            if (RectMask2D* rm = node.rectMask; rm && rm->enabled()) {
                Rect r = rm->worldRect();
                clip = clip ? clip->Intersect(r) : r;
            }
            int childStencil = masking ? stencil + 1 : stencil;
            Transform* t = go->transform();
            // Parents come before children and earlier siblings before later ones, so whatever is
            // listed later draws on top.
            for (int i = 0; i < t->childCount(); ++i)
                Visit(t->GetChild(i)->gameObject(), alpha, clip, childStencil, false);
            // Must follow the last child, which still tests this mask's depth; later siblings then
            // find the stencil as it was before the mask.
            if (masking) {
                DrawItem erase;
                erase.graphic = graphic;
                erase.alive = graphic->weak_from_this();
                erase.op = DrawItem::Op::MaskErase;
                erase.alpha = alpha;
                erase.stencilDepth = stencil + 1;
                erase.colorWrite = false;
                out.push_back(erase);
            }
        }
        static bool Visible(Graphic* g, const Rect& clip) {
            RectTransform* rt = g->rectTransform();
            if (!rt) return true;
            // Tests the rectangle around the corners, so a rotated graphic may be kept although it
            // is out of sight. An empty clip shows nothing.
            return clip.Overlaps(EnclosingRect(rt->GetWorldCorners())) && clip.width > 0 && clip.height > 0;
        }
    };
    float rootAlpha = 1;
    if (!isRootCanvas()) {
        // The walk starts at this canvas and would miss the groups above it, so their alpha is
        // brought in here. Clip and stencil start empty: masks above do not reach a canvas that
        // sorts on its own.
        Transform* p = transform()->parent();
        rootAlpha = p ? CanvasGroup::InheritedAlpha(p->gameObject()) : 1;
    }
    Walker{this, drawList_, depth}.Visit(gameObject(), rootAlpha, std::nullopt, 0, true);
}

std::vector<Graphic*> Canvas::RaycastGraphics() const {
    std::vector<Graphic*> out;
    // A mask is listed twice, for its write and its erase; leaving out the erase reports it once.
    // The result is in draw order, with the topmost graphic last.
    for (const DrawItem& d : drawList_)
        if (d.op != DrawItem::Op::MaskErase && d.valid() && d.graphic->raycastTarget())
            out.push_back(d.graphic);
    return out;
}

namespace {

// One sub-mesh ready to batch: its vertices (already in world space) in a shared array, its state and bounds.
struct Prepared {
    DrawState state;
    // An offset instead of a pointer, because the shared vertex array may move while it grows.
    size_t firstVertex, vertexCount;
    // Points into the graphic's own mesh, which must stay unchanged until the batcher has taken
    // the draw.
    const std::vector<uint32_t>* indices;
    glm::vec2 min, max;
    bool barrier;  // stencil work keeps its place
    int depth = 0;
    int keyOrder = 0;
};

bool Overlap(const Prepared& a, const Prepared& b) {
    // Strict comparisons: neighbours that only share an edge do not overlap, so they can still be
    // grouped.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Reorders a run of draws so that equal states come together, without changing what is drawn over what:
// a draw's depth is the highest depth among earlier draws it overlaps (plus one when their state differs),
// then draws are sorted by depth and, within a depth, grouped by state. A coarse grid finds the overlaps.
void Reorder(std::vector<Prepared>& items, size_t begin, size_t end) {
    // With two draws there is nothing between equal states to move out of the way.
    if (end - begin < 3) return;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (size_t i = begin; i < end; ++i) {
        lo = glm::min(lo, items[i].min);
        hi = glm::max(hi, items[i].max);
    }
    constexpr int kGrid = 24;
    // The lower limit avoids dividing by zero when all the draws share one x or y.
    glm::vec2 cell = glm::max((hi - lo) / static_cast<float>(kGrid), glm::vec2(1e-4f));
    static std::vector<std::vector<uint32_t>> grid(kGrid * kGrid);
    for (auto& c : grid) c.clear();
    // Holds the stamp of the last draw that looked at each earlier one. Two draws may share
    // several cells, and the stamp keeps the pair from being tested again in each.
    static std::vector<uint32_t> seen;
    seen.assign(end - begin, 0);
    uint32_t stamp = 0;
    static std::vector<const DrawState*> keys;
    keys.clear();
    auto cellRange = [&](const Prepared& p, int& x0, int& y0, int& x1, int& y1) {
        x0 = std::clamp(static_cast<int>((p.min.x - lo.x) / cell.x), 0, kGrid - 1);
        y0 = std::clamp(static_cast<int>((p.min.y - lo.y) / cell.y), 0, kGrid - 1);
        x1 = std::clamp(static_cast<int>((p.max.x - lo.x) / cell.x), 0, kGrid - 1);
        y1 = std::clamp(static_cast<int>((p.max.y - lo.y) / cell.y), 0, kGrid - 1);
    };
    for (size_t i = begin; i < end; ++i) {
        Prepared& p = items[i];
        int k = 0;
        while (k < static_cast<int>(keys.size()) && !(*keys[k] == p.state)) ++k;
        // Points at the state inside items, which holds because nothing moves there until the sort
        // at the end.
        if (k == static_cast<int>(keys.size())) keys.push_back(&p.state);
        p.keyOrder = k;
        int x0, y0, x1, y1;
        cellRange(p, x0, y0, x1, y1);
        ++stamp;
        int depth = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (uint32_t j : grid[y * kGrid + x]) {
                    if (seen[j - begin] == stamp) continue;
                    seen[j - begin] = stamp;
                    const Prepared& q = items[j];
                    if (!Overlap(p, q)) continue;
                    // Suppose A and C share a state, and B, with another, overlaps only A. Their
                    // depths are A 0, B 1 and C 0, so the order becomes A, C, B and two batches do
                    // instead of three.
                    depth = std::max(depth, q.depth + (q.keyOrder == p.keyOrder ? 0 : 1));
                }
        p.depth = depth;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) grid[y * kGrid + x].push_back(static_cast<uint32_t>(i));
    }
    // Overlapping draws of the same state may get the same depth, so the sort must be stable to
    // keep the later one on top.
    std::stable_sort(items.begin() + static_cast<long>(begin), items.begin() + static_cast<long>(end),
                     [](const Prepared& a, const Prepared& b) {
                         if (a.depth != b.depth) return a.depth < b.depth;
                         return a.keyOrder < b.keyOrder;
                     });
}

}  // namespace

// What a draw item drew with last time: while every item of the list is the same, the canvas submits its
// previous batches again instead of transforming, reordering and batching every vertex anew.
struct DrawKey {
    // The graphic and material pointers are only compared with those of the next frame, not
    // followed.
    const Graphic* graphic;
    uint64_t meshRevision;
    glm::mat4 world;
    const Material* material;
    uint64_t materialRevisions;  // of the graphic's material and its sub-meshes' own
    float alpha;
    std::optional<Rect> clip;
    Canvas::DrawItem::Op op;
    int stencilDepth;
    bool colorWrite;
    bool operator==(const DrawKey&) const = default;
};

struct Canvas::RenderCache {
    Batcher2D batcher;
    std::vector<DrawKey> keys;
    glm::mat4 viewProj{0.0f};
    int batches = 0;
    bool valid = false;
};

// These are defined after RenderCache because deleting one needs the complete type. A copied
// holder starts without a cache and an assigned one drops its own, so a copied canvas builds its
// own batches.
Canvas::RenderCacheHolder::RenderCacheHolder() = default;
Canvas::RenderCacheHolder::RenderCacheHolder(const RenderCacheHolder&) {}
Canvas::RenderCacheHolder::~RenderCacheHolder() = default;
Canvas::RenderCacheHolder& Canvas::RenderCacheHolder::operator=(const RenderCacheHolder&) {
    cache.reset();
    return *this;
}
Canvas::~Canvas() = default;

int Canvas::Render(Renderer& renderer) {
    const Camera* cam = eventCamera();
    // Without a camera the vertices are already in pixels, so the projection maps the render
    // target one to one.
    glm::mat4 viewProj = cam ? cam->viewProjectionMatrix()
                             : glm::ortho(0.0f, static_cast<float>(renderer.targetWidth()), 0.0f,
                                          static_cast<float>(renderer.targetHeight()), -10000.0f, 10000.0f);
    if (!renderCache_.cache) renderCache_.cache = std::make_unique<RenderCache>();
    RenderCache& cache = *renderCache_.cache;

    // The keys of this frame, compared with the last ones as they are made.
    static std::vector<DrawKey> keys;
    keys.clear();
    bool same = cache.valid && cache.viewProj == viewProj;
    for (const DrawItem& d : drawList_) {
        if (!d.valid()) continue;
        // Nearly transparent draws are left out, but mask writes and erases stay, since they shape
        // the stencil whatever their alpha. The building loop below must skip the same items, or
        // the keys would not describe its batches.
        if (d.op == DrawItem::Op::Draw && d.alpha <= 0.001f) continue;
        const Graphic* g = d.graphic;
        const Material* material = g->materialForRendering();
        uint64_t revisions = material ? material->revision() : 0;
        for (const Graphic::SubMesh& sm : g->meshes())
            if (sm.material) revisions += sm.material->revision();
        // Keys are collected even after a difference is found, because the full list becomes the
        // cache's record at the end.
        keys.push_back(DrawKey{g, g->meshRevision(), g->transform()->localToWorldMatrix(), material,
                               revisions, d.alpha, d.clip, d.op, d.stencilDepth, d.colorWrite});
        // The size is tested first, so the comparison does not read past the cached keys.
        if (same && (keys.size() > cache.keys.size() || !(keys.back() == cache.keys[keys.size() - 1])))
            same = false;
    }
    // Catches a list that has become shorter: four keys may equal the first four of five cached
    // ones.
    if (same && keys.size() == cache.keys.size()) {
        lastBatches_ = cache.batches;
        // The batcher still holds what was added last time, because Begin was not called since.
        return cache.batcher.Submit(renderer);
    }

    // Static, so the storage is reused from canvas to canvas and frame to frame; the contents last
    // for one call.
    static std::vector<UIVertex> verts;
    static std::vector<Prepared> items;
    verts.clear();
    items.clear();
    for (const DrawItem& d : drawList_) {
        if (!d.valid()) continue;
        Graphic* g = d.graphic;
        if (d.op == DrawItem::Op::Draw && d.alpha <= 0.001f) continue;
        const glm::mat4& m = g->transform()->localToWorldMatrix();
        const Material* material = g->materialForRendering();
        for (const Graphic::SubMesh& sm : g->meshes()) {
            if (sm.vertices.empty() || sm.indices.empty()) continue;
            Prepared p;
            p.firstVertex = verts.size();
            p.vertexCount = sm.vertices.size();
            p.indices = &sm.indices;
            p.min = glm::vec2(1e30f);
            p.max = glm::vec2(-1e30f);
            for (const UIVertex& src : sm.vertices) {
                UIVertex v = src;
                v.position = glm::vec3(m * glm::vec4(v.position, 1));
                // Group alpha goes into the vertices instead of the state, so graphics that differ
                // only in alpha can share a batch.
                v.color.a *= d.alpha;
                v.color2.a *= d.alpha;
                p.min = glm::min(p.min, glm::vec2(v.position));
                p.max = glm::max(p.max, glm::vec2(v.position));
                verts.push_back(v);
            }
            DrawState& st = p.state;
            st.material = sm.material ? sm.material : material;
            st.texture = sm.texture;
            // A canvas seen through a camera sits in the scene: nearer 3D surfaces hide it.
            st.depthTest = cam != nullptr;
            if (d.clip) st.scissor = ToScissor(*d.clip, cam);
            switch (d.op) {
                case DrawItem::Op::Draw:
                    st.stencil = d.stencilDepth > 0 ? StencilMode::Test : StencilMode::Off;
                    st.stencilRef = d.stencilDepth;
                    break;
                case DrawItem::Op::MaskWrite:
                    st.stencil = StencilMode::Write;
                    st.stencilRef = d.stencilDepth;
                    st.colorWrite = d.colorWrite;
                    break;
                case DrawItem::Op::MaskErase:
                    st.stencil = StencilMode::Erase;
                    st.stencilRef = d.stencilDepth;
                    st.colorWrite = false;
                    break;
            }
            // Stencil tests count too, so everything drawn inside a mask stays between that mask's
            // write and erase.
            p.barrier = st.stencil != StencilMode::Off;
            items.push_back(p);
        }
    }
    // Reorder each run between stencil work.
    size_t runStart = 0;
    // One step past the end closes the last run. With barriers at 4 and 7 among ten items, the
    // runs are 0 to 3, 5 to 6 and 8 to 9.
    for (size_t i = 0; i <= items.size(); ++i) {
        if (i == items.size() || items[i].barrier) {
            Reorder(items, runStart, i);
            runStart = i + 1;
        }
    }
    Batcher2D& batcher = cache.batcher;
    batcher.Begin(viewProj);
    for (const Prepared& p : items)
        batcher.Add(p.state, verts.data() + p.firstVertex, p.vertexCount, p.indices->data(),
                    p.indices->size());
    lastBatches_ = batcher.batchCount();
    // The swap hands this frame's keys to the cache and leaves the old storage to be reused by the
    // next call.
    cache.keys.swap(keys);
    cache.viewProj = viewProj;
    cache.batches = lastBatches_;
    cache.valid = true;
    return batcher.Submit(renderer);
}

}  // namespace engine
