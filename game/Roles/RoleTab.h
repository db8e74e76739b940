// The home's Roles tab: the role-shard counter (its "+" leads to the props store) and the photo store's
// button above the roles screen, a card per role.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class RoleShardPanel;
class RoleTabView;

class RoleTab {
  public:
    RoleTab() = delete;

    // Builds the tab (inactive) under the home's views; the counter is its "RoleShardPanel".
    static RoleTabView* Build(engine::Transform* views);
};

}  // namespace game
