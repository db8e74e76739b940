// A list of the main packs of every role, one ImagePackRoleView each (picture, role card, lock badge),
// rebuilt whenever it is enabled. Built for the screens that will host it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"

namespace game {

class MainImagePackView : public engine::ComponentBase<MainImagePackView> {
  public:
    engine::Ref<engine::GameObject> roleViewTemplate;
    engine::Ref<engine::Transform> content;

  protected:
    void OnEnable() override;
};

}  // namespace game
