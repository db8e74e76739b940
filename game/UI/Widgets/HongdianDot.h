// A badge marker that shows exactly the badge object of its type (alert dot, small dot or "new" label).
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class HongdianDot : public engine::ComponentBase<HongdianDot> {
  public:
    enum class HongdianType { None = 0, Alert = 1, Small = 2, New = 3 };

    HongdianType hongdianType = HongdianType::None;
    engine::Ref<engine::GameObject> alertDot;
    engine::Ref<engine::GameObject> smallDot;
    engine::Ref<engine::GameObject> newLabel;

    void SetType(HongdianType type);
    void RefreshDisplay();

  protected:
    void OnEnable() override;
};

}  // namespace game
