/*
 * Supplies the stateless building blocks that screens are put together from, each creating objects
 * under a given parent and returning the piece a caller may want to adjust. Rect fixes the shared
 * convention that positions are offsets from the parent's centre, and Picture, Label and Stretched
 * take no clicks, so decoration does not block the controls behind it. Closing is optional:
 * CloseButton and DimBackground attach the closing components only when their flag asks for it.
 */
#include "game/UI/Layers/ScreenLayout.h"

#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Layers/CloseMaskLayer.h"

#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

namespace game::screen_layout {

void Stretch(engine::RectTransform* rt) {
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetAnchoredPosition({0, 0});
    // With the anchors on opposite corners, this is the difference from the parent's size. An old
    // value of 300 by 200 left here would make the rectangle that much larger than its parent.
    rt->SetSizeDelta({0, 0});
}

engine::RectTransform* Rect(engine::Transform* parent, const std::string& name, glm::vec2 size,
                            glm::vec2 at) {
    return engine::UIFactory::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
}

engine::Image* Picture(engine::Transform* parent, const std::string& name, const std::string& sprite,
                       glm::vec2 size, glm::vec2 at) {
    engine::Image* image = engine::UIFactory::CreateImage(name, parent, sprite, size, at);
    image->SetRaycastTarget(false);
    return image;
}

// A screen without a content holder serves as its own, so callers get a usable parent for any
// screen that is not null.
engine::Transform* Content(engine::Transform* screen) {
    engine::Transform* content = screen->Find("[PageObject]");
    return content ? content : screen;
}

engine::Button* Button(engine::Transform* parent, const std::string& name, const std::string& sprite,
                       const std::string& caption, glm::vec2 size, glm::vec2 at,
                       const engine::Color& outline) {
    engine::Button* button =
        engine::UIFactory::CreateButton(name, parent, sprite, caption, size, at, outline);
    button->SetTransition(engine::Selectable::Transition::Scale);
    return button;
}

engine::UIParticle* Confetti(engine::Transform* parent, const std::string& name, glm::vec2 at,
                             const ConfettiStyle& style) {
    engine::RectTransform* rect = Rect(parent, name, {10, 10}, at);
    auto* emitter = rect->gameObject()->AddComponent<engine::UIParticle>();
    auto* ps = rect->gameObject()->AddComponent<engine::ParticleSystem>();
    // Nothing is emitted until the caller starts the effect.
    ps->main.playOnAwake = false;
    ps->main.loop = style.stream;
    ps->main.duration = style.stream ? 1.0f : 0.2f;
    ps->main.startLifetime = engine::MinMaxCurve::Between(1.2f, 2.2f);
    ps->main.startSpeed = engine::MinMaxCurve::Between(250, 650);
    ps->main.startSize = engine::MinMaxCurve::Between(12, 22);
    ps->main.startRotation = engine::MinMaxCurve::Between(0, 360);
    ps->main.startColor = engine::MinMaxGradient::Between(style.from, style.to);
    // Speeds are hundreds of UI units per second, so the pull has to be strong to bend the paths
    // within a life of at most 2.2 seconds.
    ps->main.gravityModifier = 60;
    // A stream makes 40 pieces a second that live up to 2.2 seconds, about 88 at once, so it fits
    // under this limit. A burst of more than 90 is cut to it.
    ps->main.maxParticles = 90;
    ps->main.scaleWithHierarchy = true;
    ps->emission.rateOverTime = style.stream ? 40 : 0;
    // In burst mode the rate is zero, so the pieces all come from this single burst at time zero.
    if (!style.stream) ps->emission.bursts.push_back(engine::Burst{0, style.burst, 1, 0.01f, 1});
    ps->shape.shapeType = engine::ParticleShape::Circle;
    ps->shape.radius = style.radius;
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = engine::MinMaxCurve::Between(-360, 360);
    auto material = engine::Material::Create(std::string("UI/Default"));
    // The texture is white so that the start colour tints it unchanged, and oblong so that the
    // spin can be seen.
    material->SetMainTexture(
        engine::SpriteLibrary::Rasterize(R"({"size":[16,10],"shape":"rect","fill":"#FFFFFF"})"));
    ps->renderer.material = material;
    return emitter;
}

engine::Text* Label(engine::Transform* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                    float fontSize, const engine::Color& color, const std::string& text, bool bold) {
    engine::RectTransform* box = Rect(parent, name, size, at);
    engine::Text* label = box->gameObject()->AddComponent<engine::Text>();
    label->SetFontSize(fontSize);
    label->SetFontSizeMax(fontSize);
    // Long text shrinks to fit its box, but not below half the requested size: a 40 point label
    // may go down to 20.
    label->SetFontSizeMin(fontSize * 0.5f);
    label->SetEnableAutoSizing(true);
    label->SetColor(color);
    label->SetBold(bold);
    label->SetRichText(true);
    label->SetAlignment(engine::TextAlignment::Center);
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

void Outline(engine::Text* text, const engine::Color& color, float width) {
    text->SetOutlineWidth(width);
    text->SetOutlineColor(color);
}

engine::RectTransform* Window(engine::Transform* parent, const std::string& title, glm::vec2 size,
                              glm::vec2 at) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* window = Rect(parent, "Window", size, at);
    engine::Image* card = engine::UIFactory::CreateImage("Card", window, "UI/Panel", size);
    // The card catches clicks, so a tap on the window does not fall through to a closing
    // background behind it.
    card->SetRaycastTarget(true);
    // For a 600 by 800 window the header is 480 wide and centred 400 up, on the top edge; the
    // title gets 444 of that width.
    engine::Image* header =
        Picture(window, "Header", "UI/PanelHeader", {size.x * 0.8f, 92}, {0, size.y * 0.5f});
    engine::Text* caption =
        Label(header->transform(), "Title", {0, 2}, {size.x * 0.74f, 76}, 40, pal.textOnDark, title);
    Outline(caption, pal.outline, 0.3f);
    return window;
}

engine::Image* Stretched(engine::Transform* parent, const std::string& name, const engine::Color& color) {
    engine::Image* image = engine::UIFactory::CreateImage(name, parent, "");
    image->SetColor(color);
    image->SetRaycastTarget(false);
    auto* rect = image->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return image;
}

engine::Button* CloseButton(engine::Transform* parent, glm::vec2 at, bool selfCloses) {
    engine::Button* close =
        engine::UIFactory::CreateButton("CloseButton", parent, "UI/Close", "", {80, 80}, at);
    close->SetTransition(engine::Selectable::Transition::Scale);
    // No layer is set, so the parent should be a direct child of the screen, which makes the
    // screen the button's grandparent. With selfCloses false the caller has to attach its own
    // handler.
    if (selfCloses) close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
    return close;
}

engine::Image* DimBackground(engine::Transform* screen, float alpha, bool closes) {
    engine::Image* mask = engine::UIFactory::CreateImage("Mask", screen, "UI/White");
    auto* rect = static_cast<engine::RectTransform*>(mask->transform());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    // The alpha sets how much is hidden: at 0.62, 38 percent of what lies behind still shows.
    mask->SetColor(engine::Color{0.06f, 0.02f, 0.14f, alpha});
    if (closes) {
        // The mask fills the screen, so a visible press effect would make the whole background
        // react to a tap.
        mask->gameObject()->AddComponent<engine::Button>()->SetTransition(
            engine::Selectable::Transition::None);
        mask->gameObject()->AddComponent<CloseMaskLayer>();
    }
    // New children are added last and would cover the content and take its clicks; moving the mask
    // first puts it behind.
    mask->transform()->SetSiblingIndex(0);
    return mask;
}

engine::ScrollRect* ScrollView(engine::Transform* parent, const std::string& name, glm::vec2 size,
                               glm::vec2 at, bool vertical) {
    using engine::UIFactory;
    engine::RectTransform* view = Rect(parent, name, size, at);
    // The image is invisible but gives drags something to hit in the gaps between items.
    view->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color::clear());
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(!vertical);
    scroll->SetVertical(vertical);
    // The content matches the view across the scroll direction and starts with zero length along
    // it, so it must be given a length before there is anything to scroll. Its pivot is on the
    // starting edge, so it grows downwards from the top, or rightwards from the left.
    engine::RectTransform* content =
        vertical ? UIFactory::CreateRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0})
                 : UIFactory::CreateRect("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    scroll->SetContent(content);
    scroll->SetViewport(view);
    return scroll;
}

}  // namespace game::screen_layout
