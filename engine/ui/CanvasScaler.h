// Scales a root canvas with the screen: a constant factor, or a reference resolution matched by width,
// height or a blend of both (logarithmic, so that 0.5 is the geometric middle).
#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class CanvasScaler : public ComponentBase<CanvasScaler> {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    glm::vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(glm::vec2 r) { reference_ = r; }
    ScreenMatchMode screenMatchMode() const { return match_; }
    void SetScreenMatchMode(ScreenMatchMode m) { match_ = m; }
    // 0: match the width, 1: match the height.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float v) { matchWidthOrHeight_ = v; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float v) { scaleFactor_ = v; }

    // The factor for a screen of that size.
    float ComputeScale(glm::vec2 screenSize) const;

  private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    glm::vec2 reference_{1080, 1920};
    ScreenMatchMode match_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace engine
