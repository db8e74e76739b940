// Resizes a grid container so that it exactly holds its active children: downwards (height) or
// sideways (width). The illustration and photo views call it after filling a grid.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

namespace game {

class GridHeightAuto : public engine::ComponentBase<GridHeightAuto> {
  public:
    bool isHorizontal = false;

    void RefreshHeight(bool isHorizontal);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Ref<engine::GridLayoutGroup> grid_;
    engine::Ref<engine::RectTransform> rect_;
};

}  // namespace game
