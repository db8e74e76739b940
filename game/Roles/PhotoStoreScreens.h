// The layouts of the photo store: the store screen with its groups, the group list screen, the
// full-screen resource preview, and the photo cell they share. Built into the layer objects of the
// home's layer manager, inside its construction scope.
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Transform;
}

namespace game {

class CharacterPhotoStoreView;

void BuildRoleResStorePanel(engine::Transform* screen);
void BuildRoleResStoreGroupMore(engine::Transform* screen);
void BuildRoleResPreviewPanel(engine::Transform* screen);
// A store cell of that size: backdrop, icon, rarity, picture count, avatar, price, discount badge.
CharacterPhotoStoreView* BuildPhotoStoreCell(engine::Transform* parent, glm::vec2 size);

}  // namespace game
