// Layout groups arrange the direct children of their rectangle: in a row, in a column, or in a grid,
// with padding, spacing, alignment, and optional control of the children's sizes (from their minimum,
// preferred and flexible sizes). A group also reports the size its children need (for fitters and
// groups above it).
#pragma once

#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class RectTransform;

// Padding on the four sides; the sums are what a group adds to the space its children need.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// The order matters: GetAlignmentOnAxis derives column and row from the numeric value by dividing
// by three.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Holds what the groups share: padding, alignment, the child list and the totals per axis. Derived
// groups fill the totals in their input passes and move children in their layout passes.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
  public:
    RectOffset padding() const { return padding_; }
    // Like the other setters, only marks the layout dirty; children move at the next layout run,
    // not during the call.
    void SetPadding(RectOffset p) {
        padding_ = p;
        LayoutRebuilder::MarkLayoutDirty();
    }
    TextAnchor childAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) {
        alignment_ = a;
        LayoutRebuilder::MarkLayoutDirty();
    }

    // These getters return the totals of the last input pass and compute nothing, so after a
    // setter they hold old values until layout runs again.
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    void CalculateLayoutInputHorizontal() override;

  protected:
    RectTransform* rect() const;
    // Active children that take part in the layout, in sibling order.
    const std::vector<RectTransform*>& rectChildren() const { return children_; }
    // Replaces the stored totals of one axis. The groups here pass minimum and preferred sizes
    // with padding included.
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Takes the content size without padding, because padding is added inside; passing a total
    // that includes it would count it twice.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Gives 0 for left or top, 0.5 for the middle and 1 for right or bottom.
    float GetAlignmentOnAxis(int axis) const;
    // Places a child along an axis: `pos` from the left (x) or top (y) edge, optionally with a size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);

    RectOffset padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    // Plain pointers, refreshed only by the horizontal input pass; a child added or removed later
    // is not reflected until then.
    std::vector<RectTransform*> children_;
    // Component 0 is the width and 1 the height.
    glm::vec2 totalMin_{0}, totalPreferred_{0}, totalFlexible_{0};
};

// Lays children out in one line. The derived row and column only choose the direction, through the
// isVertical argument.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing() const { return spacing_; }
    // A negative value is accepted and makes neighbours overlap.
    void SetSpacing(float s) {
        spacing_ = s;
        LayoutRebuilder::MarkLayoutDirty();
    }
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    // When on, a child's flexible width counts as at least 1, so spare width is spread even over
    // children that ask for none.
    void SetChildForceExpandWidth(bool v) {
        forceExpand_[0] = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v) {
        forceExpand_[1] = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    bool childControlWidth() const { return control_[0]; }
    // When off, the group positions children but leaves their widths alone.
    void SetChildControlWidth(bool v) {
        control_[0] = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool v) {
        control_[1] = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    bool reverseArrangement() const { return reverse_; }
    // Reverses the order of placement only; the measured totals do not depend on it.
    void SetReverseArrangement(bool v) {
        reverse_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }

  protected:
    // Measures the children on one axis and stores the totals; must come before
    // SetChildrenAlongAxis for that axis.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    // Used by both measuring and placing, so the two agree on a child's sizes.
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    float spacing_ = 0;
    // Indexed by axis, width first, as is control_.
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
    bool reverse_ = false;
};

// A row: x is the main axis and y the cross axis.
class HorizontalLayoutGroup : public ComponentBase<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// A column: y is the main axis and x the cross axis.
class VerticalLayoutGroup : public ComponentBase<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Puts children in cells of equal size, ignoring their own minimum, preferred and flexible sizes.
class GridLayoutGroup : public ComponentBase<GridLayoutGroup, LayoutGroup> {
  public:
    // The values are read as two bits, right and lower, so they must not be renumbered.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    // The direction filled first: Horizontal completes a row before starting the next, Vertical
    // completes a column.
    enum class Axis { Horizontal = 0, Vertical = 1 };
    // Flexible derives the counts from the group's size; the other two fix one count and derive
    // the other from the number of children.
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    glm::vec2 cellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 v) {
        cellSize_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    glm::vec2 spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 v) {
        spacing_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) {
        startCorner_ = c;
        LayoutRebuilder::MarkLayoutDirty();
    }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) {
        startAxis_ = a;
        LayoutRebuilder::MarkLayoutDirty();
    }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) {
        constraint_ = c;
        LayoutRebuilder::MarkLayoutDirty();
    }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) {
        // The count is used as a divisor, so it is kept at 1 or more.
        constraintCount_ = n < 1 ? 1 : n;
        LayoutRebuilder::MarkLayoutDirty();
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  private:
    void SetCellsAlongAxis(int axis);
    glm::vec2 cellSize_{100, 100};
    glm::vec2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    // Has no effect while the constraint is Flexible.
    int constraintCount_ = 2;
};

}  // namespace engine
