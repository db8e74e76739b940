// The home's Roles tab: a card with the role-shard counter (its "+" leads to the props store) above
// what the tab holds. The roles screen and the counter's own store button come in place later.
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
