// Sizes its own rectangle to the minimum or preferred size of its content (a group or a text).
#pragma once

#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class ContentSizeFitter : public ComponentBase<ContentSizeFitter>, public ILayoutSelfController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m) {
        fit_[0] = m;
        LayoutRebuilder::MarkLayoutDirty();
    }
    FitMode verticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m) {
        fit_[1] = m;
        LayoutRebuilder::MarkLayoutDirty();
    }
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

  private:
    void Fit(int axis);
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

// Keeps its rectangle at an aspect ratio: one side from the other, or fitted inside / around the parent.
class AspectRatioFitter : public ComponentBase<AspectRatioFitter>, public ILayoutSelfController {
  public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode() const { return mode_; }
    void SetAspectMode(AspectMode m) {
        mode_ = m;
        LayoutRebuilder::MarkLayoutDirty();
    }
    // Width divided by height.
    float aspectRatio() const { return ratio_; }
    void SetAspectRatio(float r) {
        ratio_ = r > 0.001f ? r : 0.001f;
        LayoutRebuilder::MarkLayoutDirty();
    }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1;
};

}  // namespace engine
