#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Graphic*>& AllGraphics() {
    static std::vector<Graphic*> v;
    return v;
}
}  // namespace

Graphic::Graphic(const Graphic& other)
    : ComponentBase<Graphic>(other),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      raycastPadding_(other.raycastPadding_),
      maskable_(other.maskable_),
      material_(other.material_) {}

const std::vector<Graphic*>& Graphic::all() {
    return AllGraphics();
}

void Graphic::OnEnable() {
    AllGraphics().push_back(this);
    SetVerticesDirty();
}

void Graphic::OnDisable() {
    auto& v = AllGraphics();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    depth_ = -1;
}

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

const Material* Graphic::material() const {
    return material_ ? material_.get() : Material::defaultUIMaterial();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    SetVerticesDirty();
}

const Material* Graphic::materialForRendering() const {
    const Material* m = material();
    if (!gameObject()) return m;
    for (const auto& mod : UINode::Of(gameObject()).materialModifiers)
        if (mod.component->enabled()) m = mod.part->GetModifiedMaterial(m);
    return m;
}

const Texture* Graphic::mainTexture() const {
    const Material* m = material();
    if (m && m->mainTexture()) return m->mainTexture();
    return Texture2D::whiteTexture();
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>(true);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect(0, 0, 0, 0);
    Color c = color_;
    vh.Clear();
    vh.AddVert({r.x, r.y, 0}, c, {0, 0}, {0, 0});
    vh.AddVert({r.x, r.yMax(), 0}, c, {0, 1}, {0, 1});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1}, {1, 1});
    vh.AddVert({r.xMax(), r.y, 0}, c, {1, 0}, {1, 0});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void Graphic::ApplyModifiers(VertexHelper& vh) {
    for (const auto& mod : UINode::Of(gameObject()).meshModifiers)
        if (mod.component->enabled()) mod.part->ModifyMesh(vh);
}

void Graphic::RebuildMeshes() {
    VertexHelper vh;
    OnPopulateMesh(vh);
    ApplyModifiers(vh);
    meshes_.resize(1);
    meshes_[0].vertices = std::move(vh.vertices());
    meshes_[0].indices = std::move(vh.indices());
    meshes_[0].texture = mainTexture();
    meshes_[0].material = nullptr;
}

bool Graphic::NeedsRebuild() const {
    RectTransform* rt = rectTransform();
    glm::vec2 size = rt ? rt->rect().size() : glm::vec2(0);
    return verticesDirty_ || size != builtSize_;
}

void Graphic::Rebuild() {
    if (!NeedsRebuild()) return;
    RectTransform* rt = rectTransform();
    builtSize_ = rt ? rt->rect().size() : glm::vec2(0);
    verticesDirty_ = false;
    RebuildMeshes();
    MeshesChanged();
}

bool Graphic::ContainsScreenPoint(glm::vec2 screenPoint, const Camera* eventCamera) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local))
        return false;
    Rect r = rt->rect();
    return local.x >= r.x + raycastPadding_.x && local.x <= r.xMax() - raycastPadding_.z &&
           local.y >= r.y + raycastPadding_.y && local.y <= r.yMax() - raycastPadding_.w;
}

bool Graphic::IsRaycastLocationValid(glm::vec2, const Camera*) {
    return true;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    Color t = useAlpha ? target : target.WithAlpha(color_.a);
    if (duration <= 0) {
        fading_ = false;
        SetColor(t);
        return;
    }
    fading_ = true;
    fadeFrom_ = color_;
    fadeTo_ = t;
    fadeTime_ = 0;
    fadeDuration_ = duration;
    fadeUnscaled_ = ignoreTimeScale;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(color_.WithAlpha(alpha), duration, ignoreTimeScale, true);
}

void Graphic::Update() {
    if (!fading_) return;
    fadeTime_ += fadeUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
    float t = std::min(1.0f, fadeTime_ / fadeDuration_);
    SetColor(Color::Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1) fading_ = false;
}

}  // namespace engine
