// Marks a group container inside a role resource list: the rarity it stands for and the transform
// that receives its entries. The photo list does not filter by it.
#pragma once

#include "game/Roles/CharacterPhoto.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class RarityGroupView : public engine::ComponentBase<RarityGroupView> {
  public:
    Rarity rarity = Rarity::R;
    engine::Ref<engine::Transform> content;
};

}  // namespace game
