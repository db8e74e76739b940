// Small builders the code-made screens share: a centred rectangle, a picture that lets taps through,
// a label on its own rectangle, an outline on a text, a titled window, the dim backdrop of a popup.
#pragma once

#include "engine/render/Color.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
class UIParticle;
}  // namespace engine

namespace game::screen_layout {

// A rectangle anchored and pivoted at its parent's centre.
// Stretches an existing rectangle over its parent.
void Stretch(engine::RectTransform* rt);

engine::RectTransform* Rect(engine::Transform* parent, const std::string& name, glm::vec2 size,
                            glm::vec2 at = {0, 0});
// A picture that does not catch taps.
engine::Image* Picture(engine::Transform* parent, const std::string& name, const std::string& sprite,
                       glm::vec2 size, glm::vec2 at = {0, 0});
// A centred, auto-sized rich text (down to half its size) on its own rectangle, so layouts can size
// and move it; it does not catch taps.
engine::Text* Label(engine::Transform* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                    float fontSize, const engine::Color& color, const std::string& text = "",
                    bool bold = true);
void Outline(engine::Text* text, const engine::Color& color, float width = 0.28f);
// The cream window of the screens with its violet header and outlined title; taps on it stay on it.
engine::RectTransform* Window(engine::Transform* parent, const std::string& title, glm::vec2 size,
                              glm::vec2 at = {0, 0});
// A layer's content holder ("[PageObject]"), or the screen itself when it has none.
engine::Transform* Content(engine::Transform* screen);
// A button of the screens: a sprite with a bold caption (outlined when `outline` is not clear) that
// scales when pressed.
engine::Button* Button(engine::Transform* parent, const std::string& name, const std::string& sprite,
                       const std::string& caption, glm::vec2 size, glm::vec2 at,
                       const engine::Color& outline);
// Confetti: paper flakes of two colours that burst from a point (or, as a stream, keep coming until
// stopped) and flutter down; not playing until asked.
struct ConfettiStyle {
    engine::Color from;
    engine::Color to;
    int burst = 60;
    float radius = 40;
    bool stream = false;
};
engine::UIParticle* Confetti(engine::Transform* parent, const std::string& name, glm::vec2 at,
                             const ConfettiStyle& style);
// The screen-filling dim backdrop behind a popup's content (first child, so it draws below it); it
// catches taps, and with `closes` a tap on it closes the screen.
engine::Image* DimBackground(engine::Transform* screen, float alpha, bool closes = true);
// A popup's round close button (80 x 80) at `at`; with `selfCloses` a press closes its screen.
engine::Button* CloseButton(engine::Transform* parent, glm::vec2 at, bool selfCloses = true);
// A flat picture filling its parent, in `color`, letting taps through (a backdrop, a page's background).
engine::Image* Stretched(engine::Transform* parent, const std::string& name, const engine::Color& color);
// A clipped scroll view along one axis at `at`, its content rectangle anchored at the start of that
// axis (the views in it size it themselves).
engine::ScrollRect* ScrollView(engine::Transform* parent, const std::string& name, glm::vec2 size,
                               glm::vec2 at, bool vertical);

}  // namespace game::screen_layout
