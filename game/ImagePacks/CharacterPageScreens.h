// The layouts made in code for the character page's parts (the chapter resources section, the role
// showcase cell of the carousel, the level widget, the like counter), the loading screen's favourite
// gifts and the two mini layers (MINILOADING, MINIRESULT).
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class CharResMainTabView;
class CharacterDetailView;
class HeartbeatLevelView;
class LikeView;
class RoleOrThemeShowViewLoadingScene;

// The chapter list of the resource section, `size` at `at` in `parent`.
CharResMainTabView* BuildCharResSection(engine::Transform* parent, glm::vec2 size, glm::vec2 at);
// The carousel's page cell (a RoleOrThemeShowBigImageView), inactive under `parent`.
engine::GameObject* BuildRoleShowcaseCell(engine::Transform* parent, glm::vec2 size);
// The rarity skin of a role's profile plate: field backgrounds, two effect layers and sparkles, carried
// by the plate.
CharacterDetailView* BuildCharacterDetailSkin(engine::Image* plate);
HeartbeatLevelView* BuildHeartbeatLevelView(engine::Transform* parent, glm::vec2 at);
// A heart button with its count and a floating "+1".
LikeView* BuildLikeView(engine::Transform* parent, glm::vec2 at);
// The favourite gifts strip of the level loading screen.
RoleOrThemeShowViewLoadingScene* BuildLoadingSceneFavourites(engine::Transform* parent, glm::vec2 at);
void BuildMiniLoadingScreen(engine::Transform* screen);
void BuildMiniResultScreen(engine::Transform* screen);

}  // namespace game
