// Short ways to build UI trees in code (views, tools, tests): a scaled root canvas, rectangles, images
// from the sprite library, labels in the type scale, buttons, scroll lists. Each returns the new component;
// its object is the child of `parent`.
#pragma once

#include "engine/render/Color.h"
#include "engine/text/TextGenerator.h"
#include "engine/ui/Image.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {

class Button;
class Canvas;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
class EventSystem;

class UIFactory {
  public:
    // A screen-overlay canvas with a scaler (reference resolution, width/height match) and a ray caster.
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0,
                                glm::vec2 referenceResolution = {720, 1280}, float match = 0.5f);
    // The event system of the scene, made when there is none.
    static EventSystem* EnsureEventSystem();
    static RectTransform* CreateRect(const std::string& name, Transform* parent,
                                     glm::vec2 anchorMin = {0.5f, 0.5f}, glm::vec2 anchorMax = {0.5f, 0.5f},
                                     glm::vec2 pivot = {0.5f, 0.5f}, glm::vec2 anchoredPosition = {0, 0},
                                     glm::vec2 sizeDelta = {100, 100});
    // A rectangle stretched over its parent with insets (left, bottom, right, top).
    static RectTransform* CreateStretched(const std::string& name, Transform* parent,
                                          glm::vec4 insets = {0, 0, 0, 0});
    // An image of a sprite of the library (sliced when the sprite has borders); a plain colour when the path
    // is empty.
    static Image* CreateImage(const std::string& name, Transform* parent, const std::string& spritePath,
                              glm::vec2 size = {100, 100}, glm::vec2 position = {0, 0});
    // A label stretched over its parent, not a ray-cast target.
    static Text* CreateLabel(Transform* parent, const std::string& text, float fontSize, const Color& color,
                             TextAlignment alignment = TextAlignment::Center);
    // A button with an image and a bold caption (outlined in `outline` when its alpha is above 0).
    static Button* CreateButton(const std::string& name, Transform* parent, const std::string& spritePath,
                                const std::string& caption, glm::vec2 size, glm::vec2 position = {0, 0},
                                const Color& outline = Color::clear());
    // A vertical (or horizontal) scroll list: the view clips, the content grows with a layout group.
    static ScrollRect* CreateScrollList(const std::string& name, Transform* parent, glm::vec2 size,
                                        bool vertical = true, float spacing = 8, glm::vec2 position = {0, 0});
};

}  // namespace engine
