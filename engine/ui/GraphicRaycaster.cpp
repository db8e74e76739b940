#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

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

void GraphicRaycaster::Raycast(glm::vec2 point, std::vector<RaycastResult>& results) const {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    const Camera* cam = canvas->eventCamera();
    std::vector<Canvas*> canvases = {canvas};
    for (Canvas* nested : gameObject()->GetComponentsInChildren<Canvas>())
        if (nested != canvas && nested->overrideSorting() && !nested->GetComponent<GraphicRaycaster>())
            canvases.push_back(nested);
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
