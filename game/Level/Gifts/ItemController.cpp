/*
 * Answers questions about special items through static functions that keep no state of their own.
 * Numbers come from the four item models and a gift's kind from its ElementPrefab, while picking
 * and removal go on to ItemManager once the kind has been checked.
 */
#include "game/Level/Gifts/ItemController.h"

#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Items/ItemModels.h"

namespace game {

namespace {

// Gate for GetObjects and DestroyObjects. A new kind has to be added here and in both switches
// below, or it gets 0 and an empty batch.
bool IsItemKind(ItemType kind) {
    return kind == ItemType::Candy || kind == ItemType::Bomb || kind == ItemType::Rocket ||
           kind == ItemType::Mirror;
}

}  // namespace

int ItemController::GetDestroyNum(ItemType kind) {
    switch (kind) {
        case ItemType::Candy:
            return CandyModel::destroyNum;
        case ItemType::Bomb:
            return BombModel::destroyNum;
        case ItemType::Rocket:
            return RocketModel::destroyNum;
        case ItemType::Mirror:
            return MirrorModel::destroyNum;
        default:
            return 0;
    }
}

int ItemController::GetCandyAttachmentPercent(ItemType kind) {
    switch (kind) {
        case ItemType::Candy:
            return CandyModel::attachmentPercent;
        case ItemType::Bomb:
            return BombModel::attachmentPercent;
        case ItemType::Rocket:
            return RocketModel::attachmentPercent;
        case ItemType::Mirror:
            return MirrorModel::attachmentPercent;
        default:
            return 0;
    }
}

bool ItemController::IsCheckElementWithItem(const engine::GameObject* gift) {
    return ItemManager::CarriesItem(gift);
}

// A null gift and a gift without an ElementPrefab both give None.
ItemType ItemController::GetItemType(const engine::GameObject* gift) {
    const auto* prefab = gift ? gift->GetComponent<ElementPrefab>() : nullptr;
    return prefab ? prefab->itemType : ItemType::None;
}

ItemManager::Batch ItemController::GetObjects(ItemType kind, int count, engine::Transform* parent) {
    if (!IsItemKind(kind)) return {};
    // The kind decides only whether anything is picked; it is not passed on, so all four kinds
    // pick in the same way.
    return ItemManager::GetObjectsFromBox(count, parent);
}

void ItemController::DestroyObjects(ItemType kind, const ItemManager::Batch& list) {
    // With any other kind the batch is left untouched, even if it holds gifts.
    if (!IsItemKind(kind)) return;
    ItemManager::Instance()->DestroyObjects(list);
}

}  // namespace game
