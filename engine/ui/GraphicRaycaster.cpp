#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

bool GraphicRaycaster::PassesFilters(Graphic* graphic, glm::vec2 point, const Camera* camera) {
    bool groupsDone = false;
    for (GameObject* go = graphic->gameObject(); go;) {
        const UINode& node = UINode::Of(go);
        for (CanvasGroup* group : node.groups) {
            if (groupsDone || !group->enabled()) continue;
            if (!group->blocksRaycasts()) return false;
            if (group->ignoreParentGroups()) groupsDone = true;
        }
        for (const auto& f : node.filters) {
            if (!f.component->enabled() || dynamic_cast<CanvasGroup*>(f.component)) continue;
            // Other graphics up the tree only filter while they are enabled themselves (alpha tests).
            if (!f.part->IsRaycastLocationValid(point, camera)) return false;
        }
        Transform* p = go->transform()->parent();
        go = p ? p->gameObject() : nullptr;
    }
    return true;
}

// The canvases below this one that sort on their own and have no ray caster of their own, in the order a
// walk of the children meets them. They are found among the few enabled canvases rather than by a walk
// of every child's components, which cost more than the rest of an idle frame's pointer.
void GraphicRaycaster::NestedCanvasesWithoutCaster(std::vector<Canvas*>& out) const {
    const Transform* self = transform();
    std::vector<std::pair<std::vector<int>, Canvas*>> found;
    for (Canvas* c : Canvas::allCanvases()) {
        if (c == out.front() || !c->overrideSorting() || c->GetComponent<GraphicRaycaster>()) continue;
        std::vector<int> path;  // sibling indices from here down to the canvas
        const Transform* t = c->transform();
        for (; t && t != self; t = t->parent()) path.push_back(t->GetSiblingIndex());
        if (!t) continue;
        std::reverse(path.begin(), path.end());
        found.emplace_back(std::move(path), c);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [path, c] : found) out.push_back(c);
}

void GraphicRaycaster::Raycast(glm::vec2 point, std::vector<RaycastResult>& results) const {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    const Camera* cam = canvas->eventCamera();
    std::vector<Canvas*> canvases = {canvas};
    NestedCanvasesWithoutCaster(canvases);
    for (Canvas* c : canvases) {
        for (Graphic* g : c->RaycastGraphics()) {
            if (g->depth() < 0 || !g->isActiveAndEnabled()) continue;
            if (ignoreReversed_) {
                glm::vec3 normal = g->transform()->rotation() * glm::vec3(0, 0, 1);
                if (!cam && normal.z < 0) continue;
            }
            if (!g->ContainsScreenPoint(point, cam)) continue;
            if (!PassesFilters(g, point, cam)) continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.eventCamera = const_cast<Camera*>(cam);
            r.sortingOrder = c->sortingOrder() +
                             (c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay ? 1 << 20 : 0);
            r.depth = g->depth();
            r.screenPosition = point;
            glm::vec3 world;
            if (RectTransformUtility::ScreenPointToWorldPointInRectangle(g->rectTransform(), point, cam,
                                                                         world))
                r.worldPosition = world;
            results.push_back(r);
        }
    }
}

}  // namespace engine
