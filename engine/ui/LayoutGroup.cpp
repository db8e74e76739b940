/*
 * Measures and places the children of rows, columns and grids. The horizontal input pass gathers
 * the children into one list, which the vertical input pass and both placement passes reuse, so it
 * has to run first. The input passes store minimum, preferred and flexible totals per axis (0 is
 * x, 1 is y); rows and columns read them back when placing, while a grid works out its cell counts
 * afresh. Rows and columns share the same two axis routines, told apart by isVertical. Placement
 * ends in SetChildAlongAxis, which pins a child to the left or top edge of its parent.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

RectTransform* LayoutGroup::rect() const {
    return RectTransform::Of(transform());
}

// Rebuilds the child list from scratch. Children without a RectTransform, inactive ones and
// ignored ones take no space and are not moved.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_.clear();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* rt = RectTransform::Of(t->GetChild(i));
        if (!rt || !rt->gameObject()->activeInHierarchy() || LayoutUtility::IsIgnored(rt)) continue;
        children_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Relies on TextAnchor being laid out as three rows of three: MiddleRight is 5, so 5 % 3 = 2 gives
// 1.0 across and 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(alignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Leading padding plus the aligned share of the space left over. With width 200, padding 10 on
// both sides, content 100 and centre alignment, the surplus is 80 and the offset 10 + 40 = 50. If
// the content is too large the surplus is negative, and centred content sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    float available = axis == 0 ? rect()->rect().width : rect()->rect().height;
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    // A negative size means the child keeps its own. sizeDelta can stand for it because the call
    // below puts both anchors on one edge, where sizeDelta equals the size.
    if (size < 0) size = child->sizeDelta()[axis];
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         pos, size);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min,
                                                    float& preferred, float& flexible) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so its cell is not squeezed below it.
    if (!control_[axis]) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their cell grows with the spare space while the child
    // itself keeps its size.
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding_.horizontal() : padding_.vertical();
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the arrangement: the height of a row or the width of a
    // column.
    bool alongOtherAxis = isVertical != (axis == 1);
    const auto& kids = rectChildren();
    for (size_t i = 0; i < kids.size(); ++i) {
        float min, pref, flex;
        GetChildSizes(kids[i], axis, min, pref, flex);
        // Across the arrangement the children lie side by side, so the largest one decides; along
        // it their sizes and the gaps add up.
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(pref + combinedPadding, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += pref + spacing_;
            totalFlexible += flex;
        }
    }
    // The loop added a gap after the last child as well. Widths 50 and 60 with spacing 10 and
    // padding 5 + 5 give 10 + 60 + 70 - 10 = 130.
    if (!alongOtherAxis && !kids.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Reads the totals CalcAlongAxis stored for the same axis, so that must have run since the
// children or settings changed.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = axis == 0 ? rect()->rect().width : rect()->rect().height;
    bool alongOtherAxis = isVertical != (axis == 1);
    float alignment = GetAlignmentOnAxis(axis);
    // A copy, so that reversing the order leaves the shared list as it is for the other passes.
    std::vector<RectTransform*> kids = rectChildren();
    if (reverse_) std::reverse(kids.begin(), kids.end());
    if (alongOtherAxis) {
        float inner = size - (axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (RectTransform* child : kids) {
            float min, pref, flex;
            GetChildSizes(child, axis, min, pref, flex);
            // A flexible child fills the inner space, others stop at their preferred size: with
            // inner 180, minimum 50 and preferred 120, the result is 180 or 120.
            float required = std::clamp(inner, min, flex > 0 ? size : pref);
            float start = GetStartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside its cell: a cell of 180, a child
                // of 100 and alignment 0.5 shift it by 40.
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding_.left : padding_.top;
    float itemFlexibleMultiplier = 0;
    float surplus = size - totalPreferred_[axis];
    // Space beyond the preferred total either moves the whole block by the alignment, when no
    // child is flexible, or is shared out by flexible weight: a surplus of 90 over weights 1 and 2
    // gives 30 and 60. The stored total includes padding, which is taken off here because
    // GetStartOffset adds it again.
    if (surplus > 0) {
        if (totalFlexible_[axis] == 0)
            pos = GetStartOffset(
                axis, totalPreferred_[axis] - (axis == 0 ? padding_.horizontal() : padding_.vertical()));
        else
            itemFlexibleMultiplier = surplus / totalFlexible_[axis];
    }
    float minMaxLerp = 0;
    // Below the preferred total, children shrink together towards their minimum: minimum 100,
    // preferred 200 and size 150 give 0.5. The test avoids dividing by zero when both totals are
    // equal.
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp =
            std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.0f, 1.0f);
    for (RectTransform* child : kids) {
        float min, pref, flex;
        GetChildSizes(child, axis, min, pref, flex);
        float childSize = min + (pref - min) * minMaxLerp + flex * itemFlexibleMultiplier;
        if (control_[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so uncontrolled children stay in
        // their slots.
        pos += childSize + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Gathers the children before they are measured; the other three passes use the same list.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
// Width is the cross axis of a column, so children are fitted one by one here rather than shared
// out.
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(rectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need 3 columns. The 0.001 keeps a quotient that lands a
        // hair above a whole number from adding a column.
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(n / static_cast<float>(constraintCount_) - 0.001f));
    } else {
        // Can shrink to one column, but prefers a roughly square grid: 10 children ask for 4
        // columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    // There is one gap fewer than columns, hence the spacing taken off: 3 columns of 100 with
    // spacing 10 need 320 plus padding. The flexible size of -1 means none is given, since SizeOf
    // skips negative values.
    SetLayoutInputForAxis(padding_.horizontal() + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          padding_.horizontal() + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // The row count depends on the final width, so the horizontal placement pass must be done
        // by now.
        float width = rect()->rect().width;
        // One spacing is added because the last column has no gap after it: width 350, no padding,
        // cells of 100 and spacing 10 give 360 / 110, so 3 columns. A narrower group still gets
        // one.
        int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - padding_.horizontal() + spacing_.x + 0.001f) /
                                                    (cellSize_.x + spacing_.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(cellCountX)));
    }
    float minSpace = padding_.vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

// The horizontal pass only sizes the cells; the vertical pass places them on both axes, as the
// column and row counts may need both dimensions.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& kids = rectChildren();
    int n = static_cast<int>(kids.size());
    if (axis == 0) {
        // Sizes first, positions once heights are known (vertical pass).
        for (RectTransform* c : kids) {
            // With both anchors on the parent's top left corner, sizeDelta is the actual cell
            // size.
            c->SetAnchors({0, 1}, {0, 1});
            c->SetSizeDelta(cellSize_);
        }
        return;
    }
    float width = rect()->rect().width, height = rect()->rect().height;
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Integer division rounded up: 8 children in 3 columns make 2 full rows and one more.
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        // Cells that do not advance would divide by zero or less, so the count becomes unlimited
        // and is cut down to the number of children below.
        cellCountX =
            cellSize_.x + spacing_.x <= 0
                ? std::numeric_limits<int>::max()
                : std::max(1,
                           static_cast<int>(std::floor((width - padding_.horizontal() + spacing_.x + 0.001f) /
                                                       (cellSize_.x + spacing_.x))));
        cellCountY =
            cellSize_.y + spacing_.y <= 0
                ? std::numeric_limits<int>::max()
                : std::max(1,
                           static_cast<int>(std::floor((height - padding_.vertical() + spacing_.y + 0.001f) /
                                                       (cellSize_.y + spacing_.y))));
    }
    // The corner's low bit means right and its high bit means lower: LowerRight is 3 and gives 1
    // and 1.
    int cornerX = static_cast<int>(startCorner_) % 2, cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Only columns in use count towards the aligned block: 2 children in a grid of 5 columns
        // are centred as 2 columns.
        actualX = std::clamp(cellCountX, 1, std::max(1, n));
        actualY =
            std::clamp(cellCountY, 1,
                       std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(cellsPerMainAxis)))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, n));
        actualX =
            std::clamp(cellCountX, 1,
                       std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(cellsPerMainAxis)))));
    }
    glm::vec2 required(actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                       actualY * cellSize_.y + (actualY - 1) * spacing_.y);
    glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int px, py;
        // With 3 cells per line, child 4 lands at column 1, row 1 when filling along rows.
        if (startAxis_ == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Starting from the right or the bottom mirrors the index within the used cells: of 3
        // columns, 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(kids[i], 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x);
        SetChildAlongAxis(kids[i], 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y);
    }
}

}  // namespace engine
