// Base of the objects that can stand in a preview rig (the gift object is one): how to hold still for
// a preview, how to appear in one, and the optional turning and swelling a screen may ask for.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PreviewableItem : public engine::Component {
  public:
    PreviewableItem() = default;

    // A still, neutral pose: no physics, no motion of its own.
    virtual void GetReadyForPreview() = 0;
    // Grows from nothing to full size (0.75 s, out-back, after 0.1 s).
    virtual void OnShowInPreview();
    virtual void SetRotateItem(bool rotate) { (void)rotate; }
    virtual void SetScaleUpItem(float scaleFactor) { (void)scaleFactor; }

  protected:
    PreviewableItem(const PreviewableItem& other) = default;
};

}  // namespace game
