// One cell of the rewards popup: the prize's icon, its amount and the transform that pops.
#pragma once

#include "game/Economy/NormalRewardModel.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class NormalRewardUnit : public engine::ComponentBase<NormalRewardUnit> {
  public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> number;
    engine::Ref<engine::Transform> iconTransform;

    // Remembers the line; the icon grows in from 0 with the small sprite of the prize and the text is
    // the plain amount.
    void SetData(std::shared_ptr<NormalRewardModel> line);
    [[nodiscard]] const std::shared_ptr<NormalRewardModel>& reward() const { return reward_; }

  protected:
    void OnDisable() override { reward_.reset(); }

  private:
    std::shared_ptr<NormalRewardModel> reward_;
};

}  // namespace game
