// The layouts of the photo store: the store screen with its groups, the group list screen, the
// full-screen resource preview, and the photo cell they share. Built into the layer objects of the
// home's layer manager, inside its construction scope.
#pragma once

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class Transform;
}

namespace game {

class CharacterPhotoStoreView;
class ImageFrame;

void BuildRoleResStorePanel(engine::Transform* screen);
void BuildRoleResStoreGroupMore(engine::Transform* screen);
void BuildRoleResPreviewPanel(engine::Transform* screen);
// A media frame with the parts it works with (raw image, video player, fitter), clear until a picture
// arrives.
ImageFrame* BuildMediaFrame(engine::Transform* parent, const std::string& name, glm::vec2 size);
// A round avatar of a role card at `at`: the mask (a circle the card may reskin), the media frame in it
// and a border ring over it; the frame knows its mask and border.
ImageFrame* BuildAvatarFrame(engine::Transform* parent, const std::string& name, glm::vec2 size,
                             glm::vec2 at = {0, 0});
// A store cell of that size: backdrop, icon, rarity, picture count, avatar, price, discount badge.
CharacterPhotoStoreView* BuildPhotoStoreCell(engine::Transform* parent, glm::vec2 size);

}  // namespace game
