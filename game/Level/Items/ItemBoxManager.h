// The item box: it holds one ready item at a time; an item put in starts the 3 s countdown after which
// its effect goes off over the box of gifts. Nothing fills it yet.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/Level/Director/ItemType.h"

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

class ItemBoxManager : public MonoSingleton<ItemBoxManager> {
  public:
    // The box object; its child is the ready item.
    engine::Ref<engine::GameObject> itemBox;

    // Nothing while the box holds an item.
    void AddItemToBox(engine::GameObject* item, ElementChainType chainKind);
    // Empties the box; a countdown that runs goes on.
    void ClearItemBox(engine::GameObject* item, ElementChainType chainKind);
};

}  // namespace game
