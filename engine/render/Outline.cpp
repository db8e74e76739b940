/*
 * Keeps a process-wide list of the outlines that are switched on and gathers the mesh renderers
 * each one covers. The list holds raw pointers, so every OnEnable needs its matching OnDisable
 * before the component goes away. The renderers are searched for on request and cached under the
 * pipeline's frame number.
 */
#include "engine/render/Outline.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderPass.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshRenderPass.h"
#include "engine/render/RenderPipeline.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Outline*>& Enabled() {
    static std::vector<Outline*> outlines;
    return outlines;
}
}  // namespace

// The cached renderers and their frame stamp stay at their defaults, so a copy searches its own
// hierarchy on first use.
Outline::Outline(const Outline& other)
    : ComponentBase<Outline>(other), mode_(other.mode_), color_(other.color_), width_(other.width_) {}

const std::vector<Outline*>& Outline::all() {
    return Enabled();
}

void Outline::OnEnable() {
    MeshRenderPass::Ensure();
    Enabled().push_back(this);
}

void Outline::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<MeshRenderer*>& Outline::renderers() {
    // Looked up at most once per drawn frame; renderers switch on and off with the stage shown.
    const uint64_t frame = RenderPipeline::frameIndex();
    if (frame != renderersFrame_) {
        renderersFrame_ = frame;
        renderers_ = gameObject()->GetComponentsInChildren<MeshRenderer>(false);
        renderers_.erase(std::remove_if(renderers_.begin(), renderers_.end(),
                                        [](MeshRenderer* r) { return !r->enabled(); }),
                         renderers_.end());
    }
    return renderers_;
}

}  // namespace engine
