// Layout sizes: ILayoutElement is what a component reports (minimum, preferred, flexible sizes);
// ILayoutController is what sets sizes (groups, fitters). LayoutElement overrides the reported values.
#pragma once

#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    // Called before the getters of an axis (children first), so that values can be computed once.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // A negative value means "no opinion".
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

struct ILayoutController {
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own rectangle (the fitters): it runs before the other controllers of its object,
// so that a group lays its children out in the size the fitter gave it, in the same pass.
struct ILayoutSelfController : ILayoutController {};

// Marks a component whose layout inputs ignore it (LayoutElement with ignoreLayout).
struct ILayoutIgnorer {
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

class LayoutElement : public ComponentBase<LayoutElement>, public ILayoutElement, public ILayoutIgnorer {
  public:
    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) {
        ignoreLayout_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float v) {
        minWidth_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float v) {
        minHeight_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) {
        preferredWidth_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) {
        preferredHeight_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) {
        flexibleWidth_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) {
        flexibleHeight_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int v) {
        layoutPriority_ = v;
        LayoutRebuilder::MarkLayoutDirty();
    }

  private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

// What the layout of a rectangle reads: the highest-priority opinion among its layout elements.
class LayoutUtility {
  public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
    static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
    static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
    static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
    static float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
    static float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
    // Whether a child takes part in its parent's layout.
    static bool IsIgnored(const RectTransform* rect);
};

}  // namespace engine
