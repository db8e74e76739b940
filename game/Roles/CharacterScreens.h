// The layouts of the roles screen and the character page: the role card of the Roles tab, the roles
// list, and layer 34 with its carousel, panel and tab buttons. Built into the home's objects inside its
// construction scope.
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class RolesView;

// The roles list of the Roles tab, with its card template, under `parent`.
RolesView* BuildRolesView(engine::Transform* parent, glm::vec2 size, glm::vec2 at);
// The card of the roles list (inactive): cover with its rarity backdrop, avatar, name plate, texts,
// unlock widget, badge, "New" marker; the whole card opens the character page.
engine::GameObject* BuildRoleCardTemplate(engine::Transform* parent);
void BuildRolesMainPagePanel(engine::Transform* screen);

}  // namespace game
