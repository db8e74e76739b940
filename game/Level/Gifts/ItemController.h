// The in-level special items' facade (candies, bombs, rockets, mirrors on gifts): the kinds' numbers,
// which gift carries what, and the effects' picking and removal handed to ItemManager. The creation
// hook the black-hole generator calls for every gift does nothing: no gift gets an item yet.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Level/Director/ItemType.h"
#include "game/Level/Items/ItemManager.h"

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

class ItemController : public MonoSingleton<ItemController>, public IDontDestroyOnLoad {
  public:
    // Read by nothing.
    engine::Ref<engine::GameObject> waitItem;

    static void CreateElementWithItem(engine::GameObject* gift) { ItemManager::CreateElementWithItem(gift); }
    static void CombineElementWithItem(engine::GameObject* a, engine::GameObject* b, engine::GameObject* c) {
        ItemManager::CombineElementWithItem(a, b, c);
    }

    // 0 for None.
    [[nodiscard]] static int GetDestroyNum(ItemType kind);
    [[nodiscard]] static int GetCandyAttachmentPercent(ItemType kind);
    [[nodiscard]] static bool IsCheckElementWithItem(const engine::GameObject* gift);
    [[nodiscard]] static ItemType GetItemType(const engine::GameObject* gift);
    // The four kinds pick from the parent; any other kind gets nothing.
    [[nodiscard]] static ItemManager::Batch GetObjects(ItemType kind, int count, engine::Transform* parent);
    static void DestroyObjects(ItemType kind, const ItemManager::Batch& list);
};

}  // namespace game
