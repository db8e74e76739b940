// The per-kind faces of the item engine: each logs what it was asked for and hands it on to ItemManager.
#pragma once

#include "game/Level/Items/ItemManager.h"

namespace game {

#define ZEPHRIN_ITEM_KIND_MANAGER(Name)                                              \
    class Name : public engine::ComponentBase<Name, ItemManager> {                   \
      public:                                                                        \
        static Batch GetObjectsFromBox(int count, engine::Transform* parent,         \
                                       const engine::GameObject* exclude = nullptr); \
        void DestroyObjects(const Batch& list);                                      \
    };

ZEPHRIN_ITEM_KIND_MANAGER(BombManager)
ZEPHRIN_ITEM_KIND_MANAGER(CandyManager)
ZEPHRIN_ITEM_KIND_MANAGER(RocketManager)
ZEPHRIN_ITEM_KIND_MANAGER(MirrorManager)

#undef ZEPHRIN_ITEM_KIND_MANAGER

}  // namespace game
