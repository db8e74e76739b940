// The layouts of the image-pack screens made in code: the home carousel with its page template and
// the role pop-over, the Gallery tab's card grid and the pack detail screen's chapter rows.
#pragma once

#include <functional>

namespace engine {
class Transform;
}

namespace game {

class ImagePackGameStartGameBtnView;
class ImagePackGamesTabView;
class ImagePackGamesSmallView;

// `buildStartButton` places the start button (with its gift entry) on a page.
using StartButtonBuilder = std::function<ImagePackGameStartGameBtnView*(engine::Transform* page)>;

// The carousel over `tab` below `topInset` units of its top.
ImagePackGamesTabView* BuildHomeCarousel(engine::Transform* tab, float topInset,
                                         const StartButtonBuilder& buildStartButton);
// The "n Ready" button with its pop-over at `at` in `tab`.
ImagePackGamesSmallView* BuildRolePopover(engine::Transform* tab, float x, float y);
// The Gallery tab under the home's tab views (inactive, as the other tabs).
void BuildGalleryTab(engine::Transform* views);
// Fills the layer object IMAGEPACKDETIAL.
void BuildPackDetailScreen(engine::Transform* screen);

}  // namespace game
