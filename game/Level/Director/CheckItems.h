// The check zone of a box: a trigger near the rim that holds the lower half's lift while anything is
// inside it, so a full box never pushes its gifts over the top.
#pragma once

#include "game/Level/Director/BoxsControl.h"
#include "game/Level/Gifts/Object.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/TriggerHandler.h"

#include <set>

namespace engine {
class Collider;
}

namespace game {

class CheckItems : public engine::ComponentBase<CheckItems>, public engine::TriggerHandler {
  public:
    engine::Ref<game::Object> selectobject;  // kept for the scene; nothing reads it
    engine::Ref<BoxsControl> box;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    [[nodiscard]] std::size_t InsideCount() const { return collidersInside_.size(); }

  private:
    std::set<const engine::Collider*> collidersInside_;
};

}  // namespace game
