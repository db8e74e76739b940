// Draws a test screen of the UI toolkit (panel, buttons, rich text with inline sprites and an outline, a
// radial fill, a scroll list, shadows) in a window and saves a screenshot: for looking at the look.
//   ui_showcase [out.png] [--frames N] [--stay] [--camera] [--lists]
// With --camera the screen goes through a camera, a render texture and a full-screen circular wipe.
// With --lists it shows a snapping carousel above a recycling list of 10,000 rows (scrolled a while).
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/UIEffect.h"
#include "game/Core/Cache.h"
#include "game/UI/Scroll/AutoSnapScroll.h"

#include "tests/tools/ToolWindow.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <cstring>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Makes a child object of `parent` carrying a RectTransform, which every box on both screens goes
// through. Position and size are read relative to the anchors: with both anchors on one point
// `size` is the box itself, with spread anchors it is added to the span between them. So {-80, 96}
// on anchors {0, 1} and {1, 1} in a 640-wide parent gives 560 by 96.
RectTransform* Rect(const char* name, Transform* parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pivot,
                    glm::vec2 pos, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(amin, amax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Puts a picture on a box that Rect has made. The default Sliced type suits frames stretched to
// many sizes, while icons and glows pass Simple.
Image* Sprite(RectTransform* rt, const char* path, Image::Type type = Image::Type::Sliced) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(SpriteLibrary::GetShared(path));
    img->SetType(type);
    return img;
}

// Stretched: `pos` and `sizeDelta` are the left/bottom and right/top insets. Otherwise a box hung from the
// parent's top centre.
Text* Label(Transform* parent, const std::string& text, float size, Color color, TextAlignment align,
            glm::vec2 pos = {0, 0}, glm::vec2 sizeDelta = {0, 0}, bool stretch = true) {
    RectTransform* rt = stretch ? Rect("Text", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                                : Rect("Text", parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, pos, sizeDelta);
    // A stretched label starts flush with its parent and is then moved in from the edges, so it
    // follows the parent's size without a size of its own.
    if (stretch) {
        rt->SetOffsetMin(pos);
        // The right and top insets are given as positive numbers but the offset runs from the
        // parent's top right corner, hence the minus: {8, 0} ends the text 8 units short of the
        // right edge.
        rt->SetOffsetMax(-sizeDelta);
    }
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    // A label takes no pointer hits, so a press on a caption goes to the button beneath it.
    t->SetRaycastTarget(false);
    return t;
}

// The button sits on the parent's centre; callers that want another edge re-anchor it afterwards.
// The bottom inset of 3 lifts the middle of the caption by 1.5 units.
Button* MakeButton(Transform* parent, const char* sprite, const std::string& caption, glm::vec2 pos,
                   glm::vec2 size, Color outline) {
    RectTransform* rt = Rect("Button", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    Sprite(rt, sprite);
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->SetTransition(Selectable::Transition::Scale);
    Text* t =
        Label(rt, caption, Theme::type().heading, Color::white(), TextAlignment::Center, {0, 3}, {0, 0});
    t->SetBold(true);
    t->SetOutlineWidth(0.35f);
    t->SetOutlineColor(outline);
    return b;
}

void BuildScreen(bool throughCamera) {
    const Palette& pal = Theme::palette();
    const TypeScale& type = Theme::type();

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasGo = GameObject::Create("Canvas");
    auto* canvasRt = canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({720, 1280});
    // The window in main is 405 by 720, so width and height both give a scale of 0.5625 (405/720
    // and 720/1280). The match value therefore changes nothing at this window size, only in a
    // window of another shape.
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasGo->AddComponent<GraphicRaycaster>();
    Transform* root = canvasRt;
    // This branch changes only how the canvas reaches the screen. All the widgets below are built
    // the same way in both modes, so the two screenshots can be compared.
    if (throughCamera) {
        // The same screen drawn by a camera into a texture, then through a circular wipe onto the screen.
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        auto* cam = camGo->AddComponent<Camera>();
        cam->SetIsMainCamera(true);
        cam->SetOrthographic(true);
        cam->SetBackgroundColor(Color(0.1f, 0.05f, 0.2f, 1));
        auto* wipe = camGo->AddComponent<CameraEffect>();
        auto m = Material::Create("UI/CircleWipe");
        // 405 and 720 repeat the window size that main opens, so a change there has to be made
        // here too.
        m->SetFloat("_Horizontal", 405);
        m->SetFloat("_Vertical", 720);
        m->SetFloat("_RadiusSpeed", 720);
        m->SetFloat("_Radius", 0.42f);
        m->SetColor("_FadeColour", Color(0.05f, 0.02f, 0.1f, 1));
        auto white = std::make_shared<Texture2D>(1, 1);
        white->SetPixel(0, 0, Color::white());
        // Apply follows the pixel write, so the texture handed to the material already holds the
        // white pixel.
        white->Apply();
        m->SetTexture("_FadeTex", white);
        wipe->SetMaterial(m);
        auto* canvas = canvasGo->GetComponent<Canvas>();
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(cam);
        canvas->SetPlaneDistance(5);
    }

    // Background with a soft glow.
    Sprite(Rect("Background", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "UI/Background",
           Image::Type::Simple);
    // The glow is centred 420 units below the top edge and, being 900 wide on a 720-wide canvas,
    // runs 90 units past each side. It is created right after the background and before everything
    // else so that it lies beneath the widgets.
    auto* glow = Sprite(Rect("Glow", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -420}, {900, 900}),
                        "UI/Glow", Image::Type::Simple);
    glow->SetColor(Color(1, 1, 1, 0.22f));

    // Top bar: three currency pills.
    const char* icons[3] = {"coin", "gem", "energy"};
    const char* amounts[3] = {"12,480", "356", "5/5"};
    // The centres fall at -220, 0 and 220; a pill is 196 wide, which leaves 24 units between
    // neighbours and 42 at each side of the 720-wide canvas.
    for (int i = 0; i < 3; ++i) {
        RectTransform* pill =
            Rect("Pill", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {-220.0f + i * 220, -28}, {196, 56});
        Sprite(pill, "UI/Pill");
        // The icon is part of the text, a sprite tag followed by a space, so icon and amount share
        // one line and one alignment. For the first pill the string is <sprite name="coin">
        // 12,480.
        Text* t = Label(pill, fmt::format("<sprite name=\"{}\"> {}", icons[i], amounts[i]), type.body + 2,
                        Color::white(), TextAlignment::Left, {16, 0}, {8, 0});
        t->SetBold(true);
        t->SetOutlineWidth(0.25f);
        t->SetOutlineColor(Color(0.1f, 0.04f, 0.2f, 1));
    }

    // The panel.
    RectTransform* panel =
        Rect("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {640, 1000});
    Sprite(panel, "UI/Panel");
    // The header straddles the panel's top edge: its centre is 4 units below the edge and it is 96
    // high, so 44 units stand above the panel and 52 reach into it.
    RectTransform* header = Rect("Header", panel, {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -4}, {-80, 96});
    Sprite(header, "UI/PanelHeader");
    auto* headerShadow = header->gameObject()->AddComponent<UIEffect>();
    headerShadow->SetShadowEnabled(true);
    headerShadow->SetShadowDistance({0, -8});
    headerShadow->SetShadowColor(Color(0.2f, 0.08f, 0.35f, 1));
    headerShadow->SetShadowFade(0.45f);
    Text* title =
        Label(header, "Daily Rewards", type.title, Color::white(), TextAlignment::Center, {0, 4}, {0, 0});
    title->SetBold(true);
    title->SetOutlineWidth(0.4f);
    title->SetOutlineColor(pal.outline);
    ColorGradient g;
    // Both top corners share one colour and both bottom corners another, so the gradient runs
    // straight down with no sideways change.
    g.topLeft = g.topRight = Color::white();
    g.bottomLeft = g.bottomRight = Color::FromBytes(255, 230, 150);
    title->SetColorGradient(g);
    // The pivot is the middle of the cross, so it is centred near the panel's top right corner and
    // partly overhangs it.
    auto* close = Sprite(Rect("Close", panel, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-26, -4}, {72, 72}), "UI/Close",
                         Image::Type::Simple);
    close->gameObject()->AddComponent<Button>()->SetTransition(Selectable::Transition::Scale);

    // Rich text with inline sprites and an outline.
    Text* rich = Label(panel,
                       "Collect <color=#FF8A3D><b>500</b></color> coins <sprite name=\"coin\"> and a "
                       "<color=#D94C75>bonus heart</color> <sprite name=\"爱心\"> every day!",
                       type.body + 4, pal.text, TextAlignment::Top, {0, -120}, {560, 90}, false);
    rich->SetLineSpacing(4);

    // Radial timer with its percentage and a progress bar.
    RectTransform* timer = Rect("Timer", panel, {0, 1}, {0, 1}, {0.5f, 0.5f}, {130, -330}, {170, 170});
    // The same ring picture is used twice: this faint one shows the whole circle, and the filled
    // one stretched over it shows the elapsed part.
    auto* ringBg = Sprite(timer, "UI/Ring", Image::Type::Simple);
    ringBg->SetColor(Color(0.35f, 0.18f, 0.52f, 0.25f));
    auto* fill = Sprite(Rect("Fill", timer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "UI/Ring",
                        Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Radial360);
    fill->SetFillOrigin(2);
    // The 0.68 here, the "68%" caption and the right anchor of the bar's fill are separate
    // literals that show one value, so they change together.
    fill->SetFillAmount(0.68f);
    fill->SetColor(pal.primary);
    Text* pct = Label(timer, "68%", type.heading + 4, pal.text, TextAlignment::Center, {0, 0}, {0, 0});
    pct->SetBold(true);

    Text* side = Label(panel, "<b>Next chest</b>\n<size=80%><color=#8A76A6>opens in 02:14:36</color></size>",
                       type.body + 2, pal.text, TextAlignment::Left, {90, -250}, {330, 100}, false);
    (void)side;
    RectTransform* track = Rect("Track", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {90, -370}, {330, 34});
    Sprite(track, "UI/Track");
    // The bar's length comes from its right anchor alone: 0.68 of the 330-unit track is 224.4
    // units. With a zero size delta it keeps that share if the track is resized.
    RectTransform* trackFill = Rect("Fill", track, {0, 0}, {0.68f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Sprite(trackFill, "UI/TrackFill");
    auto* shine = trackFill->gameObject()->AddComponent<UIShiny>();
    shine->SetShineLocation(0.5f);
    shine->SetShineWidth(0.12f);
    // The band is placed at the middle first and then stopped, so that the picture does not depend
    // on how many frames have run.
    shine->Stop();

    // Scroll list of reward rows.
    RectTransform* view = Rect("Scroll View", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 170}, {-60, 400});
    auto* viewBg = view->gameObject()->AddComponent<Image>();
    viewBg->SetColor(Color(0.35f, 0.18f, 0.52f, 0.08f));
    // The view is both the scroll area and the mask, so rows that stick out above or below its 400
    // units are cut off.
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    // Anchored and pivoted at the view's top, the content grows downwards from the first row. Its
    // height starts at zero and is left to the layout group and the size fitter: six rows of 104,
    // five gaps of 12 and two paddings of 12 come to 708 units, more than the 400 visible, so
    // there is something to scroll.
    RectTransform* content = Rect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* vlg = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    vlg->SetPadding({12, 12, 12, 12});
    vlg->SetSpacing(12);
    // Without this the rows could be stretched to share spare height instead of keeping their
    // preferred 104.
    vlg->SetChildForceExpandHeight(false);
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    const char* rewards[] = {"coin", "gem", "爱心", "energy", "coin", "gem"};
    // The loop below indexes this array up to 5, so its length and the loop bound have to change
    // together.
    const char* names[] = {"Day 1 · 200 coins",   "Day 2 · 20 gems",   "Day 3 · 2 hearts",
                           "Day 4 · full energy", "Day 5 · 800 coins", "Day 6 · 50 gems"};
    for (int i = 0; i < 6; ++i) {
        RectTransform* row = Rect("Row", content, {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        // The layout group places the rows, so the preferred height given here counts, and the 100
        // by 100 passed to Rect is just a starting size.
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(104);
        Sprite(row, "UI/Card");
        auto* icon = Sprite(Rect("Icon", row, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {56, 2}, {68, 68}),
                            i % 3 == 0   ? "UI/Coin"
                            : i % 3 == 1 ? "UI/Gem"
                                         : "UI/Heart",
                            Image::Type::Simple);
        (void)icon;
        (void)rewards;
        // The insets keep the text clear of its neighbours: the icon ends at 56 + 34 = 90 and the
        // text starts at 104; the button takes 14 + 130 = 144 units from the right and the text
        // stops at 160.
        Text* t = Label(row, std::string("<b>") + names[i] + "</b>", type.body, pal.text, TextAlignment::Left,
                        {104, 0}, {160, 0});
        // Wrapping is off and the size may shrink to 16, so a long reward name gets smaller rather
        // than breaking into a second line of the card.
        t->SetEnableWordWrapping(false);
        t->SetEnableAutoSizing(true);
        t->SetFontSizeMin(16);
        t->SetFontSizeMax(type.body);
        // The first two days stand as claimed, so that both looks of the button appear in one
        // picture.
        bool claimed = i < 2;
        RectTransform* b = Rect("Claim", row, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-14, 2}, {130, 64});
        Sprite(b, claimed ? "UI/ButtonGreen" : "UI/ButtonSecondary");
        b->gameObject()->AddComponent<Button>();
        Text* bt = Label(b, claimed ? "<sprite name=\"check\">" : "Claim", type.caption + 2, Color::white(),
                         TextAlignment::Center, {0, 3}, {0, 0});
        bt->SetBold(true);
        bt->SetOutlineWidth(0.3f);
        bt->SetOutlineColor(Color::FromBytes(0x1B, 0x5F, 0xA8));
        if (claimed)
            Sprite(Rect("Check", b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {40, 40}), "UI/Check",
                   Image::Type::Simple);
        if (claimed) bt->SetText("");
    }

    // Buttons with shadows.
    Button* claim = MakeButton(panel, "UI/ButtonPrimary", "Claim All", {-130, -420 + 0}, {260, 100},
                               Color::FromBytes(0xA8, 0x40, 0x0E));
    // MakeButton anchors to the panel's centre; here the button moves to the bottom edge. The
    // anchors go first because the position is measured from them, and the position passed to
    // MakeButton is replaced. The cast holds because Rect gave the button a RectTransform.
    dynamic_cast<RectTransform*>(claim->transform())->SetAnchors({0.5f, 0}, {0.5f, 0});
    dynamic_cast<RectTransform*>(claim->transform())->SetAnchoredPosition({-140, 90});
    Button* later = MakeButton(panel, "UI/ButtonSecondary", "Later", {0, 0}, {240, 100},
                               Color::FromBytes(0x1B, 0x5F, 0xA8));
    dynamic_cast<RectTransform*>(later->transform())->SetAnchors({0.5f, 0}, {0.5f, 0});
    // With centre pivots 90 units up, both 100-high buttons span 40 to 140, below the scroll view
    // that starts at 170. Sideways they cover -270 to -10 and 30 to 270, a gap of 40.
    dynamic_cast<RectTransform*>(later->transform())->SetAnchoredPosition({150, 90});
    // A streamer running round the call-to-action button.
    auto streamer = Material::Create("UI/StreamerEffect");
    // The width of 260 is the one passed to MakeButton for this button, so a resized button needs
    // a new value here.
    streamer->SetVector("_RectSize", {260, 92, 0, 0});
    streamer->SetFloat("_BorderWidth", 7);
    streamer->SetFloat("_CornerRadius", 30);
    streamer->SetFloat("_Progress", 0.15f);
    streamer->SetFloat("_StreamerLength", 0.3f);
    streamer->SetFloat("_BallRadius", 9);
    streamer->SetVector("_HeadPos", {95, 44, 0, 0});
    // The material goes on the button's own Image, the one Sprite added. The caption and the badge
    // are separate objects with their own graphics and do not take it.
    claim->GetComponent<Image>()->SetMaterial(streamer);
    // As a child of the button, the badge keeps to its top right corner wherever the button is
    // moved, and scales with it when pressed.
    auto* badge =
        Sprite(Rect("Badge", claim->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-12, -10}, {40, 40}),
               "UI/Badge", Image::Type::Simple);
    Text* bn = Label(badge->transform(), "4", type.small + 2, Color::white(), TextAlignment::Center);
    bn->SetBold(true);

    // A caption below the panel, with the CJK fallback font.
    Text* foot = Label(root, "Tap a reward to claim it · 点击领取奖励", type.caption, Color(1, 1, 1, 0.85f),
                       TextAlignment::Center, {0, 36}, {600, 40}, false);
    auto* frt = dynamic_cast<RectTransform*>(foot->transform());
    // Label hung the box from the top centre; this moves it to the bottom edge. The pivot stays at
    // the box's top, so a position of 40 puts the 40-unit-high box exactly on the canvas's bottom
    // edge.
    frt->SetAnchors({0.5f, 0}, {0.5f, 0});
    frt->SetAnchoredPosition({0, 40});
    auto* fs = foot->gameObject()->AddComponent<Shadow>();
    fs->SetEffectDistance({2, -2});
    fs->SetEffectColor(Color(0.1f, 0.04f, 0.2f, 0.6f));
}

// A carousel of five cards that snaps one into the middle, and a 10,000-row list that keeps only the rows
// in view alive.
RecyclingList* BuildListsScreen() {
    const Palette& pal = Theme::palette();
    const TypeScale& type = Theme::type();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasGo = GameObject::Create("Canvas");
    auto* root = canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({720, 1280});
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasGo->AddComponent<GraphicRaycaster>();
    Sprite(Rect("Background", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "UI/Panel");

    Label(root, "<b>Snap carousel</b>", type.heading, pal.text, TextAlignment::Center, {0, -40}, {600, 60},
          false);
    RectTransform* view = Rect("Carousel", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -110}, {720, 340});
    view->gameObject()->AddComponent<RectMask2D>();
    // An almost transparent image gives the view a graphic that can catch drags in the gaps
    // between cards, while nothing visible is drawn.
    view->gameObject()->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.001f));
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetVertical(false);
    // The padding lets the first and last cards reach the middle: (720 - 300) / 2 = 210, so at the
    // left end the first card covers 210 to 510 and its centre is at 360, the middle of the view.
    const float card = 300, gap = 30, pad = (720 - card) / 2;
    RectTransform* content =
        Rect("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {pad * 2 + card * 5 + gap * 4, 0});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(gap);
    // The 20 units above and below leave 300 of the view's 340, just the height of a card.
    row->SetPadding({pad, pad, 20, 20});
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    // The group only places the cards and does not size them, so they stay 300 by 300. No size
    // fitter is used here: the content's width is worked out by hand above as 420 + 1500 + 120 =
    // 2040, and a change in the number of cards must be made there, in the icons array and in the
    // loop.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    const char* icons[] = {"UI/Coin", "UI/Gem", "UI/Heart", "UI/Star", "UI/Coin"};
    for (int i = 0; i < 5; ++i) {
        RectTransform* item = Rect("Card", content, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {card, 300});
        Sprite(item, "UI/Card");
        Sprite(Rect("Icon", item, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {130, 130}), icons[i],
               Image::Type::Simple);
        // The caption starts 200 units below the card's top, 15 under the icon, which covers 55 to
        // 185.
        Label(item, fmt::format("<b>Pack {}</b>", i + 1), type.body, pal.text, TextAlignment::Center,
              {0, -200}, {260, 50}, false);
    }
    scroll->SetContent(content);
    auto* snap = view->gameObject()->AddComponent<game::AutoSnapScroll>();
    snap->carouselType = game::CarouselType::ImagePackChapter;
    // This is state outside the screen's own objects, so it is written here, before main runs the
    // first frame.
    game::Cache::current_snap_ImgPackChapter_index = 2;  // restored with a snap one frame after start

    Label(root, "<b>10,000 rows</b>", type.heading, pal.text, TextAlignment::Center, {0, -480}, {600, 60},
          false);
    RectTransform* listView = Rect("List", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // On the 720 by 1280 canvas these insets leave a list 640 wide and 680 high, starting 20 units
    // below the heading, which ends at 540.
    listView->SetOffsetMin({40, 40});
    listView->SetOffsetMax({-40, -560});
    listView->gameObject()->AddComponent<RectMask2D>();
    listView->gameObject()->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.06f));
    auto* listScroll = listView->gameObject()->AddComponent<ScrollRect>();
    listScroll->SetHorizontal(false);
    listScroll->SetContent(Rect("Content", listView, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}));
    auto* list = listView->gameObject()->AddComponent<RecyclingList>();
    list->spacing = 8;
    // The template hangs from the canvas root and not from the list's content, so it is not itself
    // one of the rows.
    RectTransform* tmpl = Rect("Row", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 96});
    Sprite(tmpl, "UI/Card");
    Label(tmpl, "", type.body, pal.text, TextAlignment::Left, {30, 0}, {30, 0});
    // The key must be the same string that the data source passes to DequeueCell.
    list->AddTemplate("row", tmpl->gameObject());
    // The data source has a row count, a height for each row and a function that fills a cell.
    // Every fifth row is 120 high and the others 96, so a row's place cannot be had by one
    // multiplication: five rows with their gaps take 120 + 4 * 96 + 5 * 8 = 544 units. The
    // functions capture nothing, so they can run long after this function has returned.
    list->SetDataSource({[] { return 10000; }, [](int i) { return i % 5 == 0 ? 120.0f : 96.0f; },
                         [](RecyclingList& l, int data, int) {
                             GameObject* cell = l.DequeueCell("row");
                             // A cell may have shown another row before, so its text is written
                             // anew each time. The Text sits on a child of the row, as Label made
                             // it, hence the search through the children. Rows count from 0 and
                             // are shown from 1.
                             if (auto* t = cell->GetComponentInChildren<Text>())
                                 t->SetText(fmt::format("Row <b>{}</b> of 10,000", data + 1));
                             return cell;
                         }});
    // The list goes back to the caller without having been loaded: main calls Reload in the second
    // frame, when the layout has given the view its size.
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "ui_showcase.png";
    int frames = 3;
    bool stay = false;
    bool camera = false;
    bool lists = false;
    for (int i = 1; i < argc; ++i) {
        // The second test makes sure that a number can follow before argv[++i] steps onto it; the
        // step also keeps the loop from reading the number as a file name.
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--camera"))
            camera = true;
        else if (!std::strcmp(argv[i], "--lists"))
            lists = true;
        else if (!std::strcmp(argv[i], "--stay"))
            stay = true;
        else
            out = argv[i];
    }
    // The sink is added before the window is opened, so that messages logged while opening it
    // reach the console.
    Debug::AddSink(std::make_shared<ConsoleSink>());
    // The same 9:16 shape as the 720 by 1280 reference resolution, so the layout fills the window
    // without being cropped or padded.
    const int width = 405, height = 720;
    auto tool = tools::ToolWindow::Open("ui_showcase", "UI showcase", width, height);
    // Exit code 1 means no window, 2 means that the screenshot failed.
    if (!tool) return 1;
    Renderer* renderer = &tool->renderer();
    SDL_Window* window = tool->window();
    RecyclingList* list = nullptr;
    // With both flags given the lists win, and --camera has no effect.
    if (lists)
        list = BuildListsScreen();
    else
        BuildScreen(camera);

    bool running = true;
    // Without --stay the loop ends after `frames` rounds; with it, only closing the window ends
    // it. The screenshot is taken once either way, in round frames - 1.
    for (int f = 0; running && (stay || f < frames); ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Quitting does not break off the round: the current frame is still stepped, drawn
            // and, if it is the last one, captured.
            if (e.type == SDL_QUIT) running = false;
            Input::ProcessEvent(e);
        }
        // A fixed step of a sixtieth of a second, whatever the real time taken, keeps the
        // animation state of a given frame the same from run to run. Input goes in first so that
        // this step sees it.
        Runtime::Step(1.0f / 60.0f);
        // The list opens once laid out, far down, and drifts on.
        if (list && f == 1) list->Reload(0.4f);
        // With the default three frames this runs once, in round 2, so the picture shows the list
        // 3 units past where Reload put it.
        if (list && f > 1) list->SetPosition(list->position() + 3);
        RenderPipeline::RenderFrame(*renderer, width, height);
        // The capture sits between drawing and swapping, since the back buffer's contents are
        // undefined after a swap.
        if (f == frames - 1 && !Screenshot::Capture(out, renderer)) return 2;
        SDL_GL_SwapWindow(window);
    }
    if (list)
        Debug::Log(fmt::format("[ui_showcase] list: {} live rows, {} made, row {} at the top",
                               list->activeCellCount(), list->createdCellCount(),
                               list->GetCellIndexAtPosition(list->position()) + 1));
    // The reference points into the renderer, which `tool` keeps alive until main returns.
    const RenderStats& s = renderer->lastFrameStats();
    Debug::Log(fmt::format("[ui_showcase] last frame: {} draw calls, {} vertices", s.drawCalls, s.vertices));
    return 0;
}
