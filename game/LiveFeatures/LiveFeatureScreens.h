// The layouts of the live features' screens, built into the layer manager's screen objects: the
// seven-day sign-in (DAO), the task screen with its three tabs (TaskPanel) and the free-chest chain
// (FreeChestPanel). Scene builders call them inside their construction scope.
#pragma once

namespace engine {
class Transform;
}

namespace game {

void BuildSignInWindow(engine::Transform* screen);
void BuildTaskScreen(engine::Transform* screen);
void BuildFreeChestScreen(engine::Transform* screen);
// Builds `screen` when it is one of the three; false otherwise.
bool BuildLiveFeatureScreen(engine::Transform* screen);

}  // namespace game
