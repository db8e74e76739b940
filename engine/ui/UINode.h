// What the UI needs to know of a scene object's components (its rect, graphic, masks, groups, layout
// parts, filters and modifiers), found once by type and kept until the object's components change,
// because canvases and layout ask every frame for every object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class Component;
class GameObject;
class Graphic;
class Mask;
class Object;
class RectMask2D;
class RectTransform;
struct ICanvasRaycastFilter;
struct ILayoutController;
struct ILayoutElement;
struct ILayoutIgnorer;
struct IMaterialModifier;
struct IMeshModifier;

struct UINode {
    template <class I>
    struct Part {
        Component* component;
        I* part;
    };
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    Canvas* canvas = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Part<ILayoutElement>> elements;
    std::vector<Part<ILayoutController>> controllers;
    std::vector<Part<ILayoutIgnorer>> ignorers;
    std::vector<Part<ICanvasRaycastFilter>> filters;
    std::vector<Part<IMeshModifier>> meshModifiers;
    std::vector<Part<IMaterialModifier>> materialModifiers;

    // The node of an object (looked up again when its components changed).
    static const UINode& Of(const GameObject* object);

  private:
    friend struct UINodeCache;
    std::weak_ptr<Object> owner;
    size_t count = 0;
    const void* first = nullptr;
    const void* last = nullptr;
};

}  // namespace engine
