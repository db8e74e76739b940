// The layouts of the live features' screens, built into the layer manager's screen objects: the
// seven-day sign-in (DAO), the task screen with its three tabs (TaskPanel) and the free-chest chain
// (FreeChestPanel), the news popup and the puzzle. Scene builders call them inside their construction scope.
#pragma once

namespace engine {
class Transform;
}

namespace game {

void BuildSignInWindow(engine::Transform* screen);
void BuildTaskScreen(engine::Transform* screen);
void BuildFreeChestScreen(engine::Transform* screen);
// The news popup (ANNouncementPopupPanel) and the jigsaw puzzle (PuzzlePanel).
void BuildAnnouncementPopup(engine::Transform* screen);
void BuildPuzzlePanel(engine::Transform* screen);
// Builds `screen` when it is one of these; false otherwise.
bool BuildLiveFeatureScreen(engine::Transform* screen);

}  // namespace game
