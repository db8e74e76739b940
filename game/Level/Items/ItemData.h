// Marks an item model and says which kind it is; the effect a gift sets off is chosen by the ItemData
// found among its children.
#pragma once

#include "game/Level/Director/ItemType.h"

#include "engine/core/Component.h"

namespace game {

class ItemData : public engine::ComponentBase<ItemData> {
  public:
    ItemType itemType = ItemType::None;
};

}  // namespace game
