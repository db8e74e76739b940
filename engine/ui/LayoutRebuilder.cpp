/*
 * Runs layout over a tree of rectangles and answers size queries about single ones. Collect
 * flattens the active tree into a list with parents before children; RunAxis walks it backwards to
 * measure and forwards to place, first for widths and then for heights. The groups call
 * LayoutUtility during these walks, reading sizes their children computed a moment earlier. A
 * revision number lets a caller skip the run while nothing has changed.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// An inactive object drops its whole subtree. An object without a rectangle is left out of the
// list, but its children are still visited.
void Collect(GameObject* go, std::vector<RectTransform*>& order) {
    if (!go->activeSelf()) return;
    auto* rt = UINode::Of(go).rect;
    if (rt) {
        // Parents are visited first, so the parent's rectangle is already up to date here.
        rt->SyncWithParent();
        order.push_back(rt);
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), order);
}

void RunAxis(const std::vector<RectTransform*>& order, int axis) {
    // Inputs, children first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // The list has parents before children, so walking it backwards measures a child before
        // the group that asks for its size.
        for (const auto& e : UINode::Of((*it)->gameObject()).elements) {
            if (!e.component->enabled()) continue;
            if (axis == 0)
                e.part->CalculateLayoutInputHorizontal();
            else
                e.part->CalculateLayoutInputVertical();
        }
    }
    // Controllers, parents first; a controller's children are synced again once it set their sizes.
    for (RectTransform* rt : order) {
        // A controller further up may have just resized the parent, so the anchored position is
        // restored before this object's own controllers read the rectangle.
        rt->SyncWithParent();
        for (const auto& c : UINode::Of(rt->gameObject()).controllers) {
            if (!c.component->enabled()) continue;
            if (axis == 0)
                c.part->SetLayoutHorizontal();
            else
                c.part->SetLayoutVertical();
        }
    }
}

// Disabled controllers count too; RunAxis skips them later.
bool HasLayout(const std::vector<RectTransform*>& order) {
    for (RectTransform* rt : order)
        if (!UINode::Of(rt->gameObject()).controllers.empty()) return true;
    return false;
}

}  // namespace

void LayoutRebuilder::UpdateTree(RectTransform* root) {
    std::vector<RectTransform*> order;
    Collect(root->gameObject(), order);
    // Without controllers the sync done by Collect is all the tree needs.
    if (!HasLayout(order)) return;
    // Both walks for width finish before height starts, because heights may be measured from the
    // final widths.
    RunAxis(order, 0);
    RunAxis(order, 1);
    for (RectTransform* rt : order) rt->SyncWithParent();
}

// Adds two counters, so one comparison covers both layout settings and the hierarchy.
std::uint64_t LayoutRebuilder::revision() {
    return revision_ + GameObject::hierarchyRevision();
}

// The revision is shared by all trees, so a change in one also makes the others run once.
void LayoutRebuilder::UpdateTreeIfChanged(RectTransform* root, std::uint64_t& seen) {
    if (seen == revision()) return;
    UpdateTree(root);
    // What the layout itself set (children's rectangles) is part of this run.
    seen = revision();
}

// Runs without looking at the revision; a null rectangle is ignored.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) UpdateTree(rect);
}

namespace {

// One size of a rectangle from its layout elements: the value of the highest priority among those
// that give one (a negative value gives none); equal priorities take the largest.
float SizeOf(const RectTransform* rect, int axis, float (ILayoutElement::*width)() const,
             float (ILayoutElement::*height)() const) {
    if (!rect) return 0;
    float best = 0;
    int priority = -1000000;
    for (const auto& part : UINode::Of(rect->gameObject()).elements) {
        if (!part.component->enabled()) continue;
        ILayoutElement* e = part.part;
        // The two member pointers let one loop serve minimum, preferred and flexible sizes on
        // either axis.
        const float v = axis == 0 ? (e->*width)() : (e->*height)();
        // Skipped before priorities are compared, so an element without a value does not hide
        // lower ones: priority 1 giving -1 and two of priority 0 giving 40 and 60 result in 60.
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

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return SizeOf(rect, axis, &ILayoutElement::minWidth, &ILayoutElement::minHeight);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float best = SizeOf(rect, axis, &ILayoutElement::preferredWidth, &ILayoutElement::preferredHeight);
    // The preferred size is never below the minimum.
    return std::max(best, GetMinSize(rect, axis));
}

// Gives 0 when no enabled element has a value, which the groups treat as not flexible.
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return SizeOf(rect, axis, &ILayoutElement::flexibleWidth, &ILayoutElement::flexibleHeight);
}

// One enabled ignorer that says so is enough.
bool LayoutUtility::IsIgnored(const RectTransform* rect) {
    for (const auto& i : UINode::Of(rect->gameObject()).ignorers)
        if (i.component->enabled() && i.part->ignoreLayout()) return true;
    return false;
}

}  // namespace engine
