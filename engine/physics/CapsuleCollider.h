// A capsule around `center` along one axis (0 x, 1 y, 2 z); `height` runs end to end.
#pragma once

#include "engine/physics/RoundCollider.h"

namespace engine {

class CapsuleCollider : public ComponentBase<CapsuleCollider, RoundCollider> {
  public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h;
        ShapeChanged();
    }
    int direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis < 0 || axis > 2 ? 1 : axis;
        ShapeChanged();
    }
    ColliderShape shape() const override {
        ColliderShape s = RoundShape(ColliderShape::Kind::Capsule);
        s.height = height_;
        s.direction = direction_;
        return s;
    }

  private:
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
