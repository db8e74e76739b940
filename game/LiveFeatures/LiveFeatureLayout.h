// The pieces the live features' code-made screens share: the popup frame of the sign-in, the tasks, the
// free chest, the news and the puzzle (a dim backdrop that closes it, a titled window, a close button), the
// full event pages that fade in over their own backdrop with a title ribbon and a countdown, and the small
// parts their lists repeat (a row's card, a placed reward, a progress track).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"

#include <glm/vec2.hpp>

#include <string>

namespace game {
class BaseLayer;
class CountdownView;
class RewardUnit;
}  // namespace game

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game::live_feature_layout {

// The outlines of the captions of the green and the orange buttons.
inline const engine::Color kGreenOutline = engine::Color::FromBytes(0x1D, 0x6E, 0x55);
inline const engine::Color kOrangeOutline = engine::Color::FromBytes(0xA8, 0x40, 0x0E);

// The player's language's text for `key`.
std::string Text(const char* key);

// ---- the popups ------------------------------------------------------------------------------------

struct PopupFrame {
    engine::Transform* content = nullptr;  // the screen's content holder: the window and its close button
    engine::RectTransform* window = nullptr;
};

// The dim backdrop (a tap on it closes the screen), the window titled with `titleKey`'s text at `at`
// and the close button at `closeAt`, on the screen's content.
PopupFrame BuildPopupFrame(engine::Transform* screen, const char* titleKey, glm::vec2 size, glm::vec2 at,
                           glm::vec2 closeAt);

template <class Layer>
struct Popup {
    Layer* layer = nullptr;
    engine::Transform* content = nullptr;
    engine::RectTransform* window = nullptr;
};

// A popup screen: hidden until it is opened (its view reads its state each time it shows), `Layer` on it,
// then its frame.
template <class Layer>
Popup<Layer> BuildPopup(engine::Transform* screen, const char* titleKey, glm::vec2 size, glm::vec2 at,
                        glm::vec2 closeAt) {
    screen->gameObject()->SetActive(false);
    auto* layer = screen->gameObject()->AddComponent<Layer>();
    const PopupFrame frame = BuildPopupFrame(screen, titleKey, size, at, closeAt);
    return {layer, frame.content, frame.window};
}

// ---- the event pages -------------------------------------------------------------------------------

// A full event page: `page` (the screen's layer) shown with a fade, and the page's content made to fade in
// as a whole over the theme's backdrop (which keeps taps off the home).
engine::Transform* BuildEventPage(engine::Transform* screen, BaseLayer& page);

// The page's title on its ribbon at height `y`.
engine::Text* EventTitle(engine::Transform* content, float y, float fontSize);
// The pill under the title that counts down to the event's end.
CountdownView* EventCountdown(engine::Transform* content, float y);
// The round close button in the page's top right corner.
engine::Button* EventCloseButton(engine::Transform* content);

// ---- the lists' parts ------------------------------------------------------------------------------

// A row of a list: a 600-wide card that the list's layout gives `height`.
engine::Image* RowCard(engine::Transform* parent, const std::string& name, float height);
// A reward unit of `side` at `at` on `parent`.
RewardUnit* PlacedRewardUnit(engine::Transform* parent, float side, glm::vec2 at);

struct Meter {
    engine::Image* track = nullptr;
    engine::Image* fill = nullptr;
};
// A progress track of `size` at `at`, its fill growing from the left from `amount`.
Meter ProgressMeter(engine::Transform* parent, glm::vec2 size, glm::vec2 at, float amount = 0);

}  // namespace game::live_feature_layout
