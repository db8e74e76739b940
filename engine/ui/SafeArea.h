// Fits its rectangle to the screen's safe area (inside notches and rounded corners), following changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

namespace engine {

class SafeArea : public ComponentBase<SafeArea> {
  public:
    // Applies the current safe area now.
    void Refresh();
    Rect lastSafeArea() const { return last_; }

  protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    Rect last_{-1, -1, -1, -1};
    int lastW_ = 0, lastH_ = 0;
};

}  // namespace engine
