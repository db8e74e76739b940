/*
 * Maps an item kind to the resource paths of its model, its 3D effect and its 2D animation, with
 * an empty string for kinds that have none.
 */
#include "game/Level/Items/ItemModels.h"

namespace game {

// ItemTemplates registers the models under these strings and ItemManager looks them up here, so a
// path is changed in one place; an empty one makes AddItemModelToElement answer null.
std::string GetItemPath(ItemType kind) {
    switch (kind) {
        case ItemType::Candy:
            return "BombItem/Prefabv2/Candy";
        case ItemType::Bomb:
            return "BombItem/Prefabv2/Bomb";
        case ItemType::Rocket:
            return "BombItem/Prefabv2/Rocket";
        default:
            return {};
    }
}

std::string GetItemEffectPath(ItemType kind) {
    switch (kind) {
        case ItemType::Candy:
            return "Effect/3D/CandyEffect";
        case ItemType::Bomb:
            return "Effect/3D/BombEffect";
        case ItemType::Rocket:
            return "Effect/3D/RocketEffect";
        default:
            return {};
    }
}

std::string GetItemAnimatorPath(ItemType kind) {
    switch (kind) {
        case ItemType::Candy:
            return "Effect/2D/Candy";
        case ItemType::Bomb:
            return "Effect/2D/AnimatorController";
        case ItemType::Rocket:
            return "Effect/2D/Rocket";
        default:
            return {};
    }
}

}  // namespace game
