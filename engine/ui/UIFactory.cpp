/*
 * Builds scene objects with the components a UI piece needs and returns the component the caller
 * will go on configuring. CreateRect is the base of the child widgets: images, buttons and scroll
 * lists start from a centred rectangle, labels from one stretched over the parent. Each builder
 * then adds its own components to that object or hangs further objects below it. The class keeps
 * no state of its own; it only looks up the current event system and the shared sprites.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

namespace engine {

Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder, glm::vec2 reference, float match) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(reference);
    scaler->SetMatchWidthOrHeight(match);
    go->AddComponent<GraphicRaycaster>();
    return canvas;
}

EventSystem* UIFactory::EnsureEventSystem() {
    if (EventSystem* es = EventSystem::current()) return es;
    // A new object is made only while current() gives null, so several screens can each call this
    // without checking first.
    return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

RectTransform* UIFactory::CreateRect(const std::string& name, Transform* parent, glm::vec2 anchorMin,
                                     glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                                     glm::vec2 sizeDelta) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
}

RectTransform* UIFactory::CreateStretched(const std::string& name, Transform* parent, glm::vec4 insets) {
    // The anchors span the whole parent, and the two offsets then pull the corners inwards. Insets
    // are positive towards the inside, so right and top change sign: {10, 20, 30, 40} gives a
    // minimum offset of (10, 20) and a maximum offset of (-30, -40).
    RectTransform* rt = CreateRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({insets.x, insets.y});
    rt->SetOffsetMax({-insets.z, -insets.w});
    return rt;
}

Image* UIFactory::CreateImage(const std::string& name, Transform* parent, const std::string& spritePath,
                              glm::vec2 size, glm::vec2 position) {
    RectTransform* rt = CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    if (!spritePath.empty()) {
        auto sprite = SpriteLibrary::GetShared(spritePath);
        img->SetSprite(sprite);
        // A null sprite leaves the image in its default type instead of being dereferenced.
        if (sprite && sprite->hasBorder()) img->SetType(Image::Type::Sliced);
    }
    return img;
}

Text* UIFactory::CreateLabel(Transform* parent, const std::string& text, float fontSize, const Color& color,
                             TextAlignment alignment) {
    // With no insets the label covers its parent, so alignment places the text within the parent's
    // own rectangle.
    RectTransform* rt = CreateStretched("Text", parent);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(alignment);
    // The label lies over all of its parent; as a target it could take pointer hits meant for the
    // button image below.
    t->SetRaycastTarget(false);
    return t;
}

Button* UIFactory::CreateButton(const std::string& name, Transform* parent, const std::string& spritePath,
                                const std::string& caption, glm::vec2 size, glm::vec2 position,
                                const Color& outline) {
    // Image and button share one object, while the caption is a child of it. An empty caption
    // makes no child at all.
    Image* img = CreateImage(name, parent, spritePath, size, position);
    auto* button = img->gameObject()->AddComponent<Button>();
    button->SetTransition(Selectable::Transition::Scale);
    if (!caption.empty()) {
        Text* t = CreateLabel(img->transform(), caption, Theme::type().heading, Color::white());
        t->SetBold(true);
        // The default outline colour is fully transparent, so a plain call sets no outline.
        if (outline.a > 0) {
            t->SetOutlineWidth(0.35f);
            t->SetOutlineColor(outline);
        }
    }
    return button;
}

ScrollRect* UIFactory::CreateScrollList(const std::string& name, Transform* parent, glm::vec2 size,
                                        bool vertical, float spacing, glm::vec2 position) {
    RectTransform* view = CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    // An invisible image so that drags on gaps between items still reach the scroll view.
    view->gameObject()->AddComponent<Image>()->SetColor(Color::clear());
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(!vertical);
    scroll->SetVertical(vertical);
    // The content hangs on the edge where the list begins: the top edge at full width when
    // vertical, the left edge at full height when horizontal. With its pivot on that edge it grows
    // away from it, and the fitter supplies the length that starts at zero here.
    RectTransform* content = vertical
                                 ? CreateRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0})
                                 : CreateRect("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    if (vertical) {
        auto* g = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        g->SetSpacing(spacing);
        // Expansion is turned off only along the scroll axis, the one the fitter sizes.
        g->SetChildForceExpandHeight(false);
        fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    } else {
        auto* g = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
        g->SetSpacing(spacing);
        g->SetChildForceExpandWidth(false);
        fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    }
    // Items belong under this content object, not under the view: the layout group and the fitter
    // sit here.
    scroll->SetContent(content);
    scroll->SetViewport(view);
    return scroll;
}

}  // namespace engine
