// Builds the lucky star of the level HUD: its manager and view with the visitor, offer card, activation
// and boost badge, and registers the gift materials it draws with.
#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class AngelStarManager;

// The materials "LuckyStarGiftFlash" (gift models) and "LuckyStarGiftWhiteUI" (gift pictures).
void RegisterLuckyStarGiftMaterials();
// Under the HUD's canvas root; the HUD panel finds it as its lucky star.
AngelStarManager* BuildAngelStar(engine::Transform* canvasRoot);

}  // namespace game
