/*
 * Builds the gift screens in code: the collection tab and its panel, the upgrade view, and the
 * options view with its start button and upgrade chooser. Each builder creates the widgets, adds
 * the view component and stores the widgets in its fields; the view fills in most of the texts and
 * pictures later. BuildGiftCard makes the card that all of these screens use, either as a live
 * card or as a hidden template for list rows. Children are created from back to front, so the
 * order of the calls decides what covers what. Parts that depend on a gift's state start inactive.
 */
#include "game/Gifts/GiftScreens.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Gifts/ElementUpgradeTypeItems.h"
#include "game/Gifts/ElementView3.h"
#include "game/Gifts/ElementsUnitView.h"
#include "game/Gifts/ElementsUpgradeTypeItem.h"
#include "game/Gifts/ElementsUpgradeView.h"
#include "game/Gifts/ElementsView.h"
#include "game/Gifts/ElementsViewHome.h"
#include "game/Gifts/GameElementOptionsView.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/Onboarding/StepGuidePlacement.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/ui/RectMask2D.h"
#include "game/Gifts/RoleElementView.h"
#include "game/Roles/PhotoStoreScreens.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Effects/GlowLightEffect.h"
#include "game/UI/Widgets/ImageSpriteSwitcher.h"
#include "game/UI/Scroll/ScrollPriorityButton.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIFactory.h"

#include <string>

namespace game {

namespace {

using namespace screen_layout;
using engine::Color;
using engine::UIFactory;

// Takes the edge colour from the theme. Labels that need another edge, such as the upgrade price
// and the start label, set width and colour themselves.
void Outline(engine::Text* text, float width = 0.28f) {
    text->SetOutlineWidth(width);
    text->SetOutlineColor(engine::Theme::palette().outline);
}

// Returns the fill, not the track, because the fill is what changes at run time. To hide or move
// the whole bar, or to put text on it, go through the fill's parent.
engine::Image* Bar(engine::Transform* parent, const std::string& name, glm::vec2 size, glm::vec2 at) {
    engine::Image* track = Picture(parent, name, "UI/Track", size, at);
    engine::Image* fill = Picture(track->transform(), "Fill", "UI/TrackFill", size);
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    return fill;
}

// Builds the lock overlay and leaves it inactive. Sizes are shares of the card: for 160 by 212 the
// icon is 67.2 square, taking both sides from the width, and sits 21.2 above the centre, while the
// text sits 59.36 below it.
UnlockView* Lock(engine::Transform* parent, glm::vec2 size, float fontSize) {
    engine::RectTransform* root = Rect(parent, "UnlockView", size);
    auto* view = root->gameObject()->AddComponent<UnlockView>();
    view->unlockSpriteId = 1;
    view->unlockImage = Picture(root, "LockIcon", "Image/lockIcon/small", {size.x * 0.42f, size.x * 0.42f},
                                {0, size.y * 0.1f});
    engine::Text* text =
        Label(root, "Desc", {0, -size.y * 0.28f}, {size.x * 0.95f, size.y * 0.22f}, fontSize, Color::white());
    Outline(text, 0.25f);
    // The short text fits a card.
    view->unlockSimpleText = text;
    root->gameObject()->SetActive(false);
    return view;
}

// The rarity glow: a soft back light, the rarity's light in front, and a few drifting sparkles.
GlowLightEffect* BuildGlow(engine::Transform* parent, glm::vec2 size, glm::vec2 at) {
    engine::RectTransform* root = Rect(parent, "Glow", size, at);
    auto* glow = root->gameObject()->AddComponent<GlowLightEffect>();
    // The back light is 10% larger than the front one, so it shows as a rim around it. Neither
    // takes raycasts, so the glow cannot catch taps meant for the card.
    engine::Image* back = Picture(root, "LightBack", "UI/Glow", size * 1.1f);
    back->SetColor(engine::Color{1, 1, 1, 0.35f});
    back->SetRaycastTarget(false);
    engine::Image* front = Picture(root, "LightFront", "Image/Element/RarityIcon/CommonLight", size);
    front->SetRaycastTarget(false);
    glow->lightBack = back;
    glow->lightFront = front;
    // The effect sits on the front light alone; the back light keeps its plain tint.
    glow->uiEffect = front->gameObject()->AddComponent<engine::UIEffect>();
    engine::RectTransform* sparkRect = Rect(root, "Sparkles", size);
    auto* particles = sparkRect->gameObject()->AddComponent<engine::UIParticle>();
    auto* sparks = engine::GameObject::Create("Sparks", sparkRect)->AddComponent<engine::ParticleSystem>();
    // The system neither plays on awake nor emits over time, so a fresh glow shows no sparkles
    // until something else starts them. At most two are alive at once.
    sparks->main.playOnAwake = false;
    sparks->main.startLifetime = engine::MinMaxCurve::Between(0.8f, 1.4f);
    sparks->main.startSpeed = engine::MinMaxCurve::Between(10, 30);
    sparks->main.startSize = engine::MinMaxCurve::Between(6, 12);
    sparks->main.maxParticles = 2;
    sparks->emission.rateOverTime = 0;
    sparks->shape.shapeType = engine::ParticleShape::Circle;
    sparks->shape.radius = size.x * 0.3f;
    glow->uiParticle = particles;
    return glow;
}

}  // namespace

// Returns the card's component with its parts wired. Nearly all sizes and offsets are shares of
// the given size, so one layout serves the 120 wide favourites and the 230 wide upgrade card
// alike. The card itself stays active; callers that want a template or a spare card must switch it
// off. It takes no position either, so a caller outside a layout group places the card afterwards.
ElementView3* BuildGiftCard(engine::Transform* parent, glm::vec2 size, bool inScrollList) {
    const engine::Palette& pal = engine::Theme::palette();
    const float w = size.x;
    const float h = size.y;
    engine::Image* bg = UIFactory::CreateImage("ElementView3", parent, "Image/Element/LevelIcon/jinse", size);
    auto* card = bg->gameObject()->AddComponent<ElementView3>();
    card->ElementMatchSourceTypeBG = bg;
    // Cards in the vertical lists get the scroll-aware button. Both kinds are held as a plain
    // Button, so the rest of the card does not depend on which one was made.
    engine::Button* button = inScrollList ? bg->gameObject()->AddComponent<ScrollPriorityButton>()
                                          : bg->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(bg);
    button->SetTransition(engine::Selectable::Transition::Scale);
    card->upgradeBtn = button;

    // The outline of an owned gift, just outside the card's edge, with a soft glow of its own.
    engine::Image* outline = Picture(bg->transform(), "Outline", "UI/CardOutline", {w + 10, h + 10});
    outline->SetColor(Color::FromBytes(0xFF, 0xC8, 0x3C));
    outline->SetRaycastTarget(false);
    // With a distance of zero the blurred shadow spreads evenly on all sides and reads as a glow.
    // The effect and its object are switched off separately, so activating the outline alone does
    // not bring the glow back.
    auto* outlineEffect = outline->gameObject()->AddComponent<engine::UIEffect>();
    outlineEffect->SetShadowEnabled(true);
    outlineEffect->SetShadowDistance({0, 0});
    outlineEffect->SetShadowBlur(6);
    outlineEffect->SetShadowColor(Color::FromBytes(0xFF, 0xE6, 0x8A));
    outlineEffect->SetShadowFade(0);
    outlineEffect->SetEnabled(false);
    outline->gameObject()->SetActive(false);
    card->outlineEffect = outlineEffect;

    // The light, the glow, the model and the upgrade flash share the centre {0, h * 0.1}. Move
    // them together or the light no longer sits behind the gift.
    engine::Image* light = Picture(bg->transform(), "PromoteLight", "Image/Element/RarityIcon/CommonLight",
                                   {w * 1.25f, w * 1.25f}, {0, h * 0.1f});
    light->gameObject()->SetActive(false);
    card->promoteLight = light;
    card->glowEffect = BuildGlow(bg->transform(), {w * 0.95f, w * 0.95f}, {0, h * 0.1f});

    engine::RectTransform* model =
        Rect(bg->transform(), "ElementModel", {w * 0.78f, w * 0.78f}, {0, h * 0.1f});
    card->elementModel = model->gameObject();
    engine::Image* picture = Picture(model, "Picture", "", {w * 0.78f, w * 0.78f});
    picture->SetPreserveAspect(true);
    card->elementImage = picture;
    // The silhouette has the same size as the picture, keeps its aspect in the same way, and is a
    // later sibling, so it covers the picture exactly when both show the same sprite.
    engine::Image* mask = Picture(model, "Silhouette", "", {w * 0.78f, w * 0.78f});
    mask->SetPreserveAspect(true);
    mask->SetColor(Color{0.16f, 0.1f, 0.28f, 0.85f});
    mask->gameObject()->SetActive(false);
    card->elementMaskImage = mask;

    // Created after the model and before the frame, so the flash lies over the gift but stays
    // under the card's border.
    engine::Image* upgrade =
        Picture(bg->transform(), "UpgradeEffect", "UI/Glow", {w * 1.1f, w * 1.1f}, {0, h * 0.1f});
    upgrade->SetColor(Color{1.0f, 0.95f, 0.5f, 0.9f});
    upgrade->gameObject()->SetActive(false);
    card->upgradeObj = upgrade->gameObject();

    // The frame lies over the picture; the Epic decoration is its child.
    engine::Image* frame =
        Picture(bg->transform(), "RarityFrame", "Image/Element/RarityIcon/Bak/Common1", size);
    // No field of the card keeps the decoration. It can be reached only as a child of the frame,
    // so its name and its parent matter. Being a child, it also disappears whenever the frame is
    // inactive.
    engine::Image* decor =
        Picture(frame->transform(), "[DecorFG]", "UI/Star", {w * 0.22f, w * 0.22f}, {w * 0.38f, h * 0.42f});
    decor->gameObject()->SetActive(false);
    card->rarityIcon = frame;

    engine::Image* tag = Picture(bg->transform(), "Tag", "Image/Element/LevelIcon/Icon/Fav",
                                 {w * 0.26f, w * 0.26f}, {-w * 0.36f, h * 0.4f});
    tag->gameObject()->SetActive(false);
    card->elementTypeImage = tag;

    engine::RectTransform* pips =
        Rect(bg->transform(), "LevelStagePips", {w * 0.6f, w * 0.16f}, {0, h * 0.42f});
    // The index minus one centres the three stars. On a 160 wide card they sit at -27.2, 0 and
    // 27.2 and are 24 wide, which leaves gaps of 3.2.
    for (int i = 0; i < 3; ++i) {
        engine::Image* pip = Picture(pips, "Pip" + std::to_string(i), "UI/Star", {w * 0.15f, w * 0.15f},
                                     {(static_cast<float>(i) - 1) * w * 0.17f, 0});
        pip->gameObject()->SetActive(false);
    }
    card->levelStageIconsContainer = pips;

    engine::Image* arrow = Picture(bg->transform(), "UpgradeArrow", "Image/Element/UpgradeArrow",
                                   {w * 0.24f, w * 0.24f}, {w * 0.36f, h * 0.4f});
    arrow->gameObject()->SetActive(false);
    card->upgradeIcon = arrow->gameObject();

    // The number is drawn larger than the "Lv." before it (which the card's text sizes at 40).
    engine::Text* level =
        Label(bg->transform(), "Level", {0, -h * 0.19f}, {w * 0.95f, h * 0.26f}, 56, Color::white());
    level->SetFontSizeMin(20);
    Outline(level);
    level->gameObject()->SetActive(false);
    card->levelText = level;
    // Unlike the level number with its fixed 56, this font follows the card's height: about 18 at
    // a height of 212 and 13.6 at 160.
    engine::Text* exp = Label(bg->transform(), "Exp", {0, -h * 0.33f}, {w * 0.9f, h * 0.12f}, h * 0.085f,
                              pal.text, "", false);
    exp->gameObject()->SetActive(false);
    card->expText = exp;
    engine::Image* fill = Bar(bg->transform(), "StageProgress", {w * 0.8f, h * 0.06f}, {0, -h * 0.43f});
    // Hides the track, and the fill with it. Whoever shows the progress must activate the parent,
    // not just the image kept in fillImage.
    fill->transform()->parent()->gameObject()->SetActive(false);
    card->fillImage = fill;

    // Created after the picture, frame and texts, so an active lock lies over all of them. Only
    // the red dot comes later and stays visible above it.
    card->unlockView = Lock(bg->transform(), size, h * 0.085f);
    // The dot pokes out past the card's corner on purpose of its offset: on a 160 wide card its
    // right edge is at 84.8, while the card ends at 80.
    engine::Image* badge =
        Picture(bg->transform(), "RedDot", "UI/Badge", {w * 0.18f, w * 0.18f}, {w * 0.44f, h * 0.46f});
    badge->gameObject()->SetActive(false);
    card->redDotPoint = badge->gameObject();
    return card;
}

namespace {

// Makes one of the two page buttons of the gift tab. The switcher works on the button's own image,
// and the order of its sprites is the meaning of its index: 0 is the selected look, 1 the plain
// one.
engine::Button* SubPageButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                              glm::vec2 at) {
    engine::Button* button = UIFactory::CreateButton(name, parent, "UI/TabSelected", caption, {250, 70}, at,
                                                     engine::Theme::palette().outline);
    auto* looks = button->gameObject()->AddComponent<ImageSpriteSwitcher>();
    looks->image = button->gameObject()->GetComponent<engine::Image>();
    looks->sprites = {"UI/TabSelected", "UI/Pill"};
    return button;
}

}  // namespace

// Fills a tab with two pages in the same place, all gifts and favourites, and the two buttons that
// choose between them. Rows and cards are not created here; each page gets one inactive template
// row, holding an inactive template card, for its view to copy. BuildElementPanel uses the same
// content for the standalone panel.
void BuildGiftTabContent(engine::Transform* tab) {
    const engine::Palette& pal = engine::Theme::palette();
    constexpr float kCard = 160;
    constexpr float kCardHeight = 212;
    engine::Image* panel = Picture(tab, "Panel", "UI/Panel", {700, 900}, {0, 0});
    engine::Image* header = Picture(panel->transform(), "Header", "UI/PanelHeader", {460, 84}, {0, 450});
    engine::Text* title = Label(header->transform(), "Title", {0, 2}, {440, 70}, 40, pal.textOnDark);
    title->SetText("Gifts");
    Outline(title);

    auto* home = tab->gameObject()->AddComponent<ElementsViewHome>();
    home->allElementButton = SubPageButton(panel->transform(), "AllGiftsButton", "All Gifts", {-135, 370});
    home->roleElementButton = SubPageButton(panel->transform(), "RoleGiftsButton", "Favourites", {135, 370});

    // All gifts: rows of four cards, reused between openings.
    engine::RectTransform* all = Rect(panel->transform(), "AllElementView", {680, 780}, {0, -60});
    engine::ScrollRect* scroll = UIFactory::CreateScrollList("Rows", all, {680, 760}, true, 14, {0, 0});
    auto* collection = all->gameObject()->AddComponent<ElementsView>();
    collection->elementsUnitContainer = scroll;
    engine::RectTransform* rowTemplate = Rect(all, "RowTemplate", {680, kCardHeight});
    // Gives the list's layout a height for each row, equal to the card height, as the row's
    // children do not supply one.
    rowTemplate->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(kCardHeight);
    auto* unit = rowTemplate->gameObject()->AddComponent<ElementsUnitView>();
    engine::RectTransform* cards = Rect(rowTemplate, "Cards", {680, kCardHeight});
    // Four cards fill the row: 4 * 160 plus 3 gaps of 8 is 664 of the 680 available. A wider card
    // or gap must keep within that. Size control and expansion are off, so the cards keep the size
    // they were built with.
    auto* layout = cards->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(8);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    unit->elementViewContainer = cards;
    // The template is a child of the row, beside "Cards" and not inside it, so the layout group
    // does not treat it as one of the gifts.
    ElementView3* cardTemplate = BuildGiftCard(rowTemplate, {kCard, kCardHeight}, true);
    cardTemplate->gameObject()->SetActive(false);
    unit->elementViewPrefab = cardTemplate->gameObject();
    // The template row hangs under the page and not under the scroll content, so it takes no place
    // in the list.
    rowTemplate->gameObject()->SetActive(false);
    collection->elementsUnitPrefab = rowTemplate->gameObject();
    home->allElementView = all->gameObject();

    // Favourites: a row per role, the role's card then its gifts.
    engine::RectTransform* roles = Rect(panel->transform(), "RoleElementView", {680, 780}, {0, -60});
    engine::ScrollRect* roleScroll =
        UIFactory::CreateScrollList("RoleRows", roles, {680, 760}, true, 14, {0, 0});
    auto* favourites = roles->gameObject()->AddComponent<RoleElementsView>();
    // This view gets the bare content to put rows into, whereas ElementsView above gets the whole
    // scroll list.
    favourites->roleElementViewContainer = roleScroll->content();
    engine::Image* roleRow = Picture(roles, "RoleRowTemplate", "UI/Card", {660, 180});
    roleRow->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(180);
    auto* roleRowView = roleRow->gameObject()->AddComponent<RoleElementView>();
    engine::RectTransform* roleCard = Rect(roleRow->transform(), "RoleCard", {130, 160}, {-255, 0});
    auto* role = roleCard->gameObject()->AddComponent<RoleView>();
    role->imageFrameAvatar = BuildAvatarFrame(roleCard, "Avatar", {112, 112}, {0, 16});
    role->NameLangKey = Label(roleCard, "Name", {0, -60}, {130, 34}, 24, pal.text);
    roleRowView->roleView = role;
    // The strip spans x from -180 to 320, clear of the role card that ends at -190. Four cards of
    // 120 with gaps of 6 take 498 of its 500, so a fifth would run over.
    engine::RectTransform* favCards = Rect(roleRow->transform(), "Gifts", {500, 170}, {70, 0});
    auto* favLayout = favCards->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    favLayout->SetSpacing(6);
    favLayout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    favLayout->SetChildForceExpandWidth(false);
    favLayout->SetChildControlWidth(false);
    favLayout->SetChildControlHeight(false);
    roleRowView->roleElementViewContainer = favCards;
    ElementView3* favTemplate = BuildGiftCard(roleRow->transform(), {120, 160}, true);
    favTemplate->gameObject()->SetActive(false);
    roleRowView->elementViewPrefab = favTemplate->gameObject();
    roleRow->gameObject()->SetActive(false);
    favourites->roleElementViewPrefab = roleRow->gameObject();
    // Both pages cover the same area, so only one may be active; the tab starts on all gifts.
    roles->gameObject()->SetActive(false);
    home->roleElementView = roles->gameObject();
}

// The dimmer comes first so that it lies behind everything. The close button and the step guide
// follow the tab content, which puts them above it.
void BuildElementPanel(engine::Transform* screen) {
    DimBackground(screen, 0.7f);
    engine::Transform* content = Content(screen);
    BuildGiftTabContent(content);
    engine::Button* close =
        UIFactory::CreateButton("CloseButton", content, "UI/Close", "", {72, 72}, {320, 440});
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
    BuildStepGuide(content, LAYERS::ElementPanel);
}

// Builds the screen for upgrading one gift: its card on top, the current and next values side by
// side, the stage bar, a tip, and the priced button.
void BuildElementsUpgradeView(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->GetComponent<ElementsUpgradeView>();
    // An ElementsUpgradeView already on the screen is reused, so references to it stay good and
    // the object does not end up with two.
    if (!view) view = screen->gameObject()->AddComponent<ElementsUpgradeView>();
    DimBackground(screen, 0.7f);
    engine::Transform* content = Content(screen);

    engine::Image* card = Picture(content, "Card", "UI/Panel", {620, 860}, {0, 0});
    engine::Image* header = Picture(card->transform(), "Header", "UI/PanelHeader", {470, 84}, {0, 430});
    engine::Text* title = Label(header->transform(), "Title", {0, 2}, {440, 70}, 38, pal.textOnDark);
    Outline(title);
    view->titleText = title;
    view->elementView3 = BuildGiftCard(card->transform(), {230, 300});
    // Centres the card horizontally in the upper part of the panel.
    view->elementView3->transform()->SetLocalPosition({0, 215, 0});
    // The card is for display only here. Its own button is disabled so that an upgrade goes
    // through the green button below.
    view->elementView3->upgradeBtn.get()->SetInteractable(false);

    // Current level on the left, the next on the right, an arrow between.
    const float rowY = -5;
    // The boxes are 220 wide at -150 and 150, so they leave 80 free in the middle, enough for the
    // 60 wide arrow with 10 on each side.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -150.0f : 150.0f;
        engine::Image* box =
            Picture(card->transform(), side == 0 ? "Current" : "Next", "UI/Card", {220, 130}, {x, rowY});
        Label(box->transform(), "Caption", {0, 42}, {200, 34}, 22, pal.textMuted)
            ->SetText(side == 0 ? "Now" : "Next");
        // Side 0 fills the fields ending in 1 and side 1 those ending in 2, so 1 is the current
        // value and 2 the next.
        engine::Text* level = Label(box->transform(), "Level", {0, 4}, {200, 48}, 40, pal.text);
        engine::Text* exp = Label(box->transform(), "Exp", {0, -40}, {200, 34}, 24, pal.primaryDark);
        (side == 0 ? view->levelText1 : view->levelText2) = level;
        (side == 0 ? view->expText1 : view->expText2) = exp;
    }
    // The sprite is used unturned on the cards; here it is turned by a quarter to run along the
    // row from the current box to the next.
    Picture(card->transform(), "Arrow", "Image/Element/UpgradeArrow", {60, 60}, {0, rowY})
        ->transform()
        ->SetLocalEulerAngles({0, 0, -90});

    view->levelFill = Bar(card->transform(), "StageBar", {440, 34}, {0, -110});
    // The text is attached to the track, after the fill, so it is drawn over the fill and stays
    // centred on the whole bar however full it is.
    engine::Text* fillText =
        Label(view->levelFill->transform()->parent(), "FillText", {0, 0}, {300, 30}, 22, Color::white());
    Outline(fillText, 0.25f);
    view->fillText = fillText;

    engine::Text* tip = Label(card->transform(), "UpgradeTip", {0, -180}, {540, 70}, 24, pal.text, "", false);
    tip->SetEnableWordWrapping(true);
    view->upgradeTip = tip;
    engine::Image* fav = Picture(card->transform(), "FavoriteHint", "Image/Element/LevelIcon/Icon/Fav",
                                 {48, 48}, {-262, -180});
    fav->gameObject()->SetActive(false);
    view->favoriteHintObj = fav->gameObject();

    // The button's own caption stays blank because the coin and the price are separate children,
    // the coin left of the centre and the price to its right.
    engine::Button* upgrade =
        UIFactory::CreateButton("UpgradeButton", card->transform(), "UI/ButtonGreen", "", {300, 110},
                                {0, -320}, Color::FromBytes(0x1D, 0x6E, 0x55));
    upgrade->SetTransition(engine::Selectable::Transition::Scale);
    Picture(upgrade->transform(), "Coin", "UI/Coin", {54, 54}, {-70, 4});
    engine::Text* price = Label(upgrade->transform(), "Price", {30, 4}, {160, 60}, 40, Color::white());
    price->SetOutlineWidth(0.3f);
    price->SetOutlineColor(Color::FromBytes(0x1D, 0x6E, 0x55));
    view->upgradeBtn = upgrade;
    view->upgradeBtnText = price;
    // Occupies the same spot as the upgrade button, so the two are meant to replace each other:
    // when this text is shown, the button has to be hidden.
    engine::Text* max = Label(card->transform(), "MaxLevelText", {0, -320}, {540, 100}, 30, pal.primaryDark);
    max->gameObject()->SetActive(false);
    view->maxLevelText = max;

    engine::Button* close =
        UIFactory::CreateButton("CloseButton", content, "UI/Close", "", {72, 72}, {282, 430});
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
}

namespace {

// A target badge: a pill with an icon, a caption and a check shown once every gift meets it.
engine::Image* TargetBadge(engine::Transform* parent, const std::string& name, const std::string& icon,
                           glm::vec2 at, engine::Text** caption) {
    // The pill is returned, and its label is handed out through caption, which is written without
    // a check and so must not be null.
    engine::Image* pill = Picture(parent, name, "UI/Card", {300, 84}, at);
    Picture(pill->transform(), "Icon", icon, {54, 54}, {-112, 0});
    *caption = Label(pill->transform(), "Text", {22, 0}, {200, 70}, 24, engine::Theme::palette().text);
    // Neither the return value nor caption leads to the check directly. It has to be looked up
    // under the pill by its name, so keep the two in step.
    engine::Image* check =
        Picture(pill->transform(), "[CheckImage]", "Image/Element/CheckMark", {40, 40}, {130, 26});
    check->gameObject()->SetActive(false);
    return pill;
}

}  // namespace

// Builds the start button with its component on the button's own object. Nothing is bound here:
// the caller gets the component and has to set up what a press does.
ImagePackGameStartGameBtnView* BuildStartControl(engine::Transform* parent, glm::vec2 at) {
    const engine::Palette& pal = engine::Theme::palette();
    // The button's caption is left blank in favour of two labels: the large one sits 10 above the
    // centre, and the smaller hint 30 below it.
    engine::Button* start =
        Button(parent, "StartGame", "UI/ButtonPrimary", "", {380, 116}, at, pal.primaryDark);
    engine::Text* startLabel =
        Label(start->transform(), "Label", {0, 10}, {340, 60}, 44, Color::white(), "Play");
    startLabel->SetOutlineWidth(0.35f);
    startLabel->SetOutlineColor(pal.primaryDark);
    engine::Text* startTip =
        Label(start->transform(), "Tip", {0, -30}, {340, 34}, 22, Color::white(), "", false);
    auto* control = start->gameObject()->AddComponent<ImagePackGameStartGameBtnView>();
    control->startGameBtn = start;
    control->btnLabel = startLabel;
    control->btnHintLabel = startTip;
    return control;
}

// The upgrade-type chooser over the gift row: a title, three rows (to the recommended level, to the
// chapter's highest-paying level, one level each) and the confirm and cancel buttons; closed at first.
engine::GameObject* BuildUpgradeTypeChooser(engine::Transform* parent) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* window = Picture(parent, "LevelUpAllGiftsWindow", "UI/Panel", {600, 660}, {0, 40});
    window->SetRaycastTarget(true);  // taps on the window stay on it
    engine::Text* title =
        Label(window->transform(), "Title", {0, 270}, {520, 60}, 34, pal.text, "Upgrade gifts to...");
    title->SetEnableWordWrapping(false);
    auto* chooser = window->gameObject()->AddComponent<ElementUpgradeTypeItems>();

    // Scrolling is off in both directions because the rows fit: three of 118 plus two gaps of 24
    // make 402 of the 420 available. A fourth row would not fit without enabling the vertical
    // scroll.
    engine::RectTransform* viewport = Rect(window->transform(), "LevelUpTypeScroll", {560, 420}, {0, 20});
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(false);
    engine::RectTransform* rows = Rect(viewport, "Content", {560, 420});
    auto* stack = rows->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    stack->SetSpacing(24);
    stack->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // With size control and expansion off, the rows keep their 440 by 118 and the stack is centred
    // as a block.
    stack->SetChildControlWidth(false);
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandWidth(false);
    stack->SetChildForceExpandHeight(false);
    scroll->SetContent(rows);
    scroll->SetViewport(viewport);
    for (int i = 0; i < 3; ++i) {
        engine::Button* rowButton = Button(rows, "UpgradeType" + std::to_string(i), "UI/Card", "", {440, 118},
                                           {0, 0}, Color::clear());
        engine::Text* text =
            Label(rowButton->transform(), "Text", {0, 0}, {410, 100}, 24, pal.text, "", false);
        text->SetEnableWordWrapping(true);
        auto* row = rowButton->gameObject()->AddComponent<ElementsUpgradeTypeItem>();
        // The index tells the chooser which kind of upgrade the row stands for, in the order given
        // above: 0 recommended level, 1 highest-paying level, 2 one level each. Reordering the
        // rows changes what they do.
        row->typeIndex = i;
        row->typeText = text;
        row->typeBtn = rowButton;
    }
    chooser->levelUpTypeScrollRect = scroll;
    chooser->levelUpSomeGiftsBtnConfirm = Button(window->transform(), "Confirm", "UI/ButtonGreen", "Upgrade",
                                                 {230, 88}, {-125, -265}, Color::FromBytes(0x1D, 0x6E, 0x55));
    chooser->levelUpAllGiftsBtnCancel = Button(window->transform(), "Cancel", "UI/ButtonSecondary", "Cancel",
                                               {230, 88}, {125, -265}, Color::FromBytes(0x1B, 0x5F, 0xA8));
    // The component was added and wired while the window was active; the window is closed only at
    // the end and returned so that the panel can open it.
    window->gameObject()->SetActive(false);
    return window->gameObject();
}

// Builds the panel that shows a role's gifts before a game: the role and its hint, two target
// badges, the row of gifts, the upgrade buttons, links to other screens, and the start button. The
// panel is laid out with fixed offsets from the card's centre, so changing one block's height
// means moving its neighbours by hand.
void BuildGameElementOptionsView(engine::Transform* screen, bool withGiveUp) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->GetComponent<GameElementOptionsView>();
    // As in the upgrade view, a component already on the screen is kept and only its fields are
    // filled.
    if (!view) view = screen->gameObject()->AddComponent<GameElementOptionsView>();
    DimBackground(screen, 0.72f);
    engine::Transform* content = Content(screen);

    engine::Image* card = Picture(content, "Card", "UI/Panel", {680, 1060}, {0, 0});
    engine::Image* header = Picture(card->transform(), "Header", "UI/PanelHeader", {520, 84}, {0, 530});
    engine::Text* title = Label(header->transform(), "Title", {0, 2}, {500, 70}, 34, pal.textOnDark);
    Outline(title);
    view->titleText = title;

    engine::RectTransform* roleRect = Rect(card->transform(), "RoleCard", {120, 120}, {-260, 420});
    auto* role = roleRect->gameObject()->AddComponent<RoleView>();
    role->imageFrameAvatar = BuildAvatarFrame(roleRect, "Avatar", {104, 104});
    view->roleView = role;
    engine::Text* fav = Label(card->transform(), "FavGiftTip", {60, 420}, {480, 90}, 24, pal.text, "", false);
    fav->SetEnableWordWrapping(true);
    view->favGiftTipText = fav;

    // Filled in by the two TargetBadge calls below; they have no label to point to before that.
    engine::Text* recommendText = nullptr;
    engine::Text* capText = nullptr;
    engine::Image* recommend = TargetBadge(card->transform(), "RecommendLevel", "Image/Element/UpgradeArrow",
                                           {-160, 320}, &recommendText);
    engine::Image* cap = TargetBadge(card->transform(), "MaxReward", "UI/Star", {160, 320}, &capText);
    view->recommendLevelDialog = recommend->gameObject();
    view->recommendLevelDialogImage = recommend;
    view->recommendLevelHintText = recommendText;
    view->maxRewardDialog = cap->gameObject();
    view->maxRewardDialogImage = cap;
    view->expThresholdHintText = capText;

    // The row: eight ready-made cards on a horizontal scroll, laid out by the panel itself.
    engine::RectTransform* viewport = Rect(card->transform(), "Row", {640, 360}, {0, 80});
    // The image is fully clear, so it does not change the look of the row; it gives the viewport a
    // graphic of its own, also where no card lies.
    viewport->gameObject()->AddComponent<engine::Image>()->SetColor(Color::clear());
    // Cuts the cards off at the viewport's edge. Eight cards of 230 need far more than its 640, so
    // most of the row lies outside at any moment.
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    engine::RectTransform* row =
        UIFactory::CreateRect("Content", viewport, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {640, 0});
    scroll->SetContent(row);
    scroll->SetViewport(viewport);
    // A fixed pool: the cards are made once and start hidden, and the panel activates those it
    // needs. More than eight gifts would need a larger pool.
    for (int i = 0; i < 8; ++i) {
        ElementView3* gift = BuildGiftCard(row, {230, 304});
        auto* rect = static_cast<engine::RectTransform*>(gift->transform());
        // Anchored to the middle of the content's left edge, so x counts from the left and stays
        // right when the content's width changes. Card 0 sits at InitStartX and card 3 at
        // InitStartX plus three spacings. No layout group is involved, so these positions hold
        // until code moves a card.
        rect->SetAnchors({0, 0.5f}, {0, 0.5f});
        rect->SetAnchoredPosition(
            {GameElementOptionsView::InitStartX + GameElementOptionsView::LayoutItemSpacing * i, 0});
        gift->gameObject()->SetActive(false);
    }
    view->roleElementViewContainer = row;
    view->roleElementViewScrollRect = scroll;

    engine::Text* quick =
        Label(card->transform(), "QuickUpgradeHint", {0, -135}, {600, 60}, 26, pal.text, "", false);
    quick->SetEnableWordWrapping(true);
    view->QuickUpgradeHintText = quick;
    view->levelUpAllGiftsBtn = Button(card->transform(), "LevelUpAllGifts", "UI/ButtonGreen", "Upgrade All",
                                      {330, 100}, {0, -220}, Color::FromBytes(0x1D, 0x6E, 0x55));

    // The bulk button buys one level per lagging gift; the small button beside it opens the chooser,
    // which raises the chapter's gifts to a level of the player's choice.
    view->upgradeTypeBtn = Button(card->transform(), "ChooseUpgradeType", "UI/ButtonSecondary", "Choose",
                                  {130, 84}, {250, -220}, Color::FromBytes(0x1B, 0x5F, 0xA8));
    // Built here because the next statement needs its cancel button. It is moved to the end of the
    // card's children further down, since the buttons and the tip bubble created after this point
    // would otherwise cover it.
    view->levelUpAllGiftsWindow = BuildUpgradeTypeChooser(card->transform());
    // The panel and the chooser hold the same cancel button, so listeners from both end up on one
    // object.
    view->levelUpAllGiftsBtnCancel =
        view->levelUpAllGiftsWindow->GetComponent<ElementUpgradeTypeItems>()->levelUpAllGiftsBtnCancel;

    // The click handlers below capture this reference and not the raw pointer. Each asks for the
    // panel at the moment of the click and does nothing if it is gone.
    engine::Ref<GameElementOptionsView> self = view;
    engine::Button* collection = Button(card->transform(), "ToCollection", "UI/ButtonSecondary", "My Gifts",
                                        {250, 84}, {-150, -325}, Color::FromBytes(0x1B, 0x5F, 0xA8));
    collection->onClick().AddListener([self] {
        if (GameElementOptionsView* panel = self.get()) panel->OnClickToElementStoreBtnClick();
    });
    engine::Button* boxes = Button(card->transform(), "ToBoxStore", "UI/ButtonSecondary", "Gift Boxes",
                                   {250, 84}, {150, -325}, Color::FromBytes(0x1B, 0x5F, 0xA8));
    boxes->onClick().AddListener([self] {
        if (GameElementOptionsView* panel = self.get()) panel->OnClickToOpenBoxPanelBtnClick();
    });

    // The embedded start control, bound by the panel with the difficulty warning skipped.
    view->StartGameBtn = BuildStartControl(card->transform(), {0, -445});
    // Adds one button and shifts nothing else, so the layout is the same with and without it.
    if (withGiveUp) {
        engine::Button* giveUp = Button(card->transform(), "GiveUp", "UI/ButtonSecondary", "Give Up",
                                        {200, 70}, {220, -520}, Color::FromBytes(0x1B, 0x5F, 0xA8));
        giveUp->onClick().AddListener([self] {
            if (GameElementOptionsView* panel = self.get()) panel->OnClickToFailPanel();
        });
    }

    engine::Button* tipButton =
        Button(card->transform(), "TipButton", "UI/Badge", "?", {56, 56}, {290, -135}, pal.outline);
    tipButton->onClick().AddListener([self] {
        if (GameElementOptionsView* panel = self.get()) panel->OnClickTipBtn();
    });
    // The bubble starts hidden and is handed to the view as tipObj. Its text is fixed here, unlike
    // the hints above, which the view fills.
    engine::Image* tip = Picture(card->transform(), "TipBubble", "UI/Card", {460, 150}, {60, -30});
    engine::Text* tipText = Label(tip->transform(), "Text", {0, 0}, {430, 130}, 22, pal.text, "", false);
    tipText->SetEnableWordWrapping(true);
    tipText->SetText(
        "Gifts below the recommended level earn less Heat. Each date also caps the Heat one gift can earn.");
    tip->gameObject()->SetActive(false);
    view->tipObj = tip->gameObject();
    // The chooser opens over everything else on the card.
    view->levelUpAllGiftsWindow->transform()->SetAsLastSibling();

    // A child of the content and not of the card, created after it, so it stays above the card and
    // everything on it, the open chooser included.
    engine::Button* close =
        UIFactory::CreateButton("CloseButton", content, "UI/Close", "", {72, 72}, {312, 530});
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
}

}  // namespace game
