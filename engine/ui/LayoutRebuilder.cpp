#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

void Collect(GameObject* go, std::vector<RectTransform*>& order) {
    if (!go->activeSelf()) return;
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    if (rt) {
        rt->SyncWithParent();
        order.push_back(rt);
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), order);
}

template <class Fn>
void ForEach(GameObject* go, Fn&& fn) {
    for (const auto& c : go->components()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        fn(c.get());
    }
}

void RunAxis(const std::vector<RectTransform*>& order, int axis) {
    // Inputs, children first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        ForEach((*it)->gameObject(), [&](Component* c) {
            if (auto* e = dynamic_cast<ILayoutElement*>(c)) {
                if (axis == 0)
                    e->CalculateLayoutInputHorizontal();
                else
                    e->CalculateLayoutInputVertical();
            }
        });
    }
    // Controllers, parents first; a controller's children are synced again once it set their sizes.
    for (RectTransform* rt : order) {
        rt->SyncWithParent();
        ForEach(rt->gameObject(), [&](Component* c) {
            if (auto* ctl = dynamic_cast<ILayoutController*>(c)) {
                if (axis == 0)
                    ctl->SetLayoutHorizontal();
                else
                    ctl->SetLayoutVertical();
            }
        });
    }
}

bool HasLayout(const std::vector<RectTransform*>& order) {
    for (RectTransform* rt : order)
        for (const auto& c : rt->gameObject()->components())
            if (dynamic_cast<ILayoutController*>(c.get())) return true;
    return false;
}

}  // namespace

void LayoutRebuilder::UpdateTree(RectTransform* root) {
    std::vector<RectTransform*> order;
    Collect(root->gameObject(), order);
    if (!HasLayout(order)) return;
    RunAxis(order, 0);
    RunAxis(order, 1);
    for (RectTransform* rt : order) rt->SyncWithParent();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) UpdateTree(rect);
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    if (!rect) return 0;
    float best = 0;
    int priority = -1000000;
    for (const auto& c : rect->gameObject()->components()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        float v = axis == 0 ? e->minWidth() : e->minHeight();
        if (v < 0) continue;
        if (e->layoutPriority() > priority) {
            priority = e->layoutPriority();
            best = v;
        } else if (e->layoutPriority() == priority) {
            best = std::max(best, v);
        }
    }
    return best;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (!rect) return 0;
    float best = 0;
    int priority = -1000000;
    for (const auto& c : rect->gameObject()->components()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        float v = axis == 0 ? e->preferredWidth() : e->preferredHeight();
        if (v < 0) continue;
        if (e->layoutPriority() > priority) {
            priority = e->layoutPriority();
            best = v;
        } else if (e->layoutPriority() == priority) {
            best = std::max(best, v);
        }
    }
    // The preferred size is never below the minimum.
    return std::max(best, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    if (!rect) return 0;
    float best = 0;
    int priority = -1000000;
    for (const auto& c : rect->gameObject()->components()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        float v = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
        if (v < 0) continue;
        if (e->layoutPriority() > priority) {
            priority = e->layoutPriority();
            best = v;
        } else if (e->layoutPriority() == priority) {
            best = std::max(best, v);
        }
    }
    return best;
}

bool LayoutUtility::IsIgnored(const RectTransform* rect) {
    for (const auto& c : rect->gameObject()->components()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(c.get()); i && i->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace engine
