/*
 * Applies computed sizes to a component's own rectangle, one layout axis per call.
 * ContentSizeFitter asks LayoutUtility for the size; AspectRatioFitter derives it from the other
 * side or from the parent.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Fit(int axis) {
    auto* rt = RectTransform::Of(transform());
    if (!rt || fit_[axis] == FitMode::Unconstrained) return;
    float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    // The cast relies on Axis numbering its values as fit_ is indexed: 0 horizontal, 1 vertical.
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void AspectRatioFitter::SetLayoutHorizontal() {
    auto* rt = RectTransform::Of(transform());
    if (!rt) return;
    if (mode_ == AspectMode::HeightControlsWidth)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt->rect().height * ratio_);
}

void AspectRatioFitter::SetLayoutVertical() {
    auto* rt = RectTransform::Of(transform());
    if (!rt) return;
    if (mode_ == AspectMode::WidthControlsHeight) {
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width / ratio_);
    } else if (mode_ == AspectMode::FitInParent || mode_ == AspectMode::EnvelopeParent) {
        // These modes set both sides in this pass; the horizontal pass leaves them alone.
        auto* parent = RectTransform::Of(rt->parent());
        if (!parent) return;
        glm::vec2 p = parent->rect().size();
        glm::vec2 size;
        // True when full parent height leaves width to spare. In a 200x100 parent, ratio 1 fits as
        // 100x100; enveloping flips the choice and gives 200x200.
        bool fitHeight = p.y * ratio_ < p.x;
        if (mode_ == AspectMode::EnvelopeParent) fitHeight = !fitHeight;
        size = fitHeight ? glm::vec2(p.y * ratio_, p.y) : glm::vec2(p.x, p.x / ratio_);
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetAnchoredPosition({0, 0});
        // With anchors stretched over the parent, the delta is relative to its size: 100x100 in
        // 200x100 needs (-100, 0).
        rt->SetSizeDelta(size - p);
    }
}

}  // namespace engine
