#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool GraphicRaycaster::PassesFilters(Graphic* graphic, glm::vec2 point, const Camera* camera) {
    bool groupsDone = false;
    for (GameObject* go = graphic->gameObject(); go;) {
        for (const auto& c : go->components()) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
                if (groupsDone) continue;
                if (!group->blocksRaycasts()) return false;
                if (group->ignoreParentGroups()) groupsDone = true;
                continue;
            }
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
            if (!filter) continue;
            // Other graphics up the tree only filter when they are hit-tested themselves (alpha tests).
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g != graphic) {
                if (!g->isActiveAndEnabled()) continue;
            }
            if (!filter->IsRaycastLocationValid(point, camera)) return false;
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
            r.graphic = g;
            r.eventCamera = cam;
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
