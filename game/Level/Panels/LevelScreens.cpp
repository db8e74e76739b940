/*
 * Builds the contents of the level's screens and the HUD's controls in code: builders create
 * windows, texts, pictures and buttons, add the panel components to the screen's object and store
 * the created parts in their fields. RegisterLevelScreenTemplates has to run before
 * BuildLevelScreens, because the revive panel instantiates strip cards from their template while
 * it is being built. BuildLevelScreens finds screens by name under the Pages root and passes them
 * to their builders; BuildLevelHudPanels works apart from it, on the HUD's function panel. No
 * builder checks for earlier work, so a second call on the same objects would add a second set of
 * parts.
 */
#include "game/Level/Panels/LevelScreens.h"
#include "game/ChapterPackages/MediaFrameBuilder.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Gifts/UserLevelUpUnlockContentView.h"
#include "game/Gifts/UserLevelUpView.h"
#include "game/Gifts/UserLevelView.h"
#include "game/ImagePacks/ImagePackRoleInfoView.h"
#include "game/ImagePacks/ImagePackRoleView.h"
#include "game/Level/Panels/AdsInGame.h"
#include "game/Level/Panels/CompletePanel.h"
#include "game/Level/Panels/CompletePanelEffect.h"
#include "game/Level/Panels/FinallyGameoverPanel.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Panels/GameoverPanel.h"
#include "game/Level/Panels/MoveArrowUnlockImage.h"
#include "game/Level/Panels/PausePanel.h"
#include "game/Level/Score/ProcessBarManager.h"
#include "game/Level/Dock/Props.h"
#include "game/Level/Panels/PurchasePanel.h"
#include "game/Level/Panels/SPGameoverPanel.h"
#include "game/Level/Panels/SettlementScreen.h"
#include "game/Level/Panels/SureQuitPanelPanel.h"
#include "game/Level/Panels/Win.h"
#include "game/Roles/PhotoStoreScreens.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Effects/LightBg.h"
#include "game/Level/Panels/GamePackOpenShop.h"
#include "game/ChapterPackages/OutImage.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Widgets/RawImageReveal.h"
#include "game/Level/Panels/PreivewPanel.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace game {

namespace {

using namespace screen_layout;
using engine::Color;
using engine::UIFactory;

// RegisterLevelScreenTemplates registers the strip and fan cards under the first two keys. The
// strip key is instantiated in this code, while the fan and star door keys are handed as names to
// the components that take them, so a changed key must stay the same at both ends.
constexpr const char* kStripCard = "Level/UnlockCard";
constexpr const char* kFanCard = "Level/OutImageCard";
constexpr const char* kStarDoor = "Level/StarDoor";
// Tied to the layout of the strip: 8 cards, 64 wide and 64 apart, take 512 of the 520 wide holder,
// so a ninth would stick out of it.
constexpr int kStripCards = 8;

const Color kDim{0.06f, 0.02f, 0.14f, 0.66f};
// The outline colours go with the button sprites: green with UI/ButtonGreen, orange with
// UI/ButtonPrimary and blue with UI/ButtonSecondary. A button that changes its sprite should
// change its outline too.
const Color kGreenOutline = Color::FromBytes(0x1D, 0x6E, 0x55);
const Color kOrangeOutline = Color::FromBytes(0xA8, 0x40, 0x0E);
const Color kBlueOutline = Color::FromBytes(0x1B, 0x5F, 0xA8);

// Gives null both without a Pages root and when it has no child of that name, so a caller has to
// test the result before it builds anything.
engine::Transform* Screen(Pages* pages, const char* name) {
    return pages ? pages->transform()->Find(name) : nullptr;
}

// Takes the rect from the component's game object, which lets it serve images and buttons alike.
// Callers use the result without a test, so pass only components of UI objects that have a
// RectTransform.
engine::RectTransform* RectOf(engine::Component* c) {
    return c->gameObject()->GetComponent<engine::RectTransform>();
}

// A dim background behind a screen that taps do not go through; `closes`: a tap on it closes the screen.
void Dim(engine::Transform* parent, bool closes = false) {
    engine::Image* mask = UIFactory::CreateImage("Mask", parent, "UI/White");
    // Anchors on opposite corners and a zero size delta stretch the mask over the whole parent,
    // whatever the proportions of the screen.
    RectOf(mask)->SetAnchors({0, 0}, {1, 1});
    RectOf(mask)->SetSizeDelta({0, 0});
    mask->SetColor(kDim);
    auto* button = mask->gameObject()->AddComponent<engine::Button>();
    // The button exists to take taps, not to look like a button: a press tint on a mask this large
    // would flash across the whole screen.
    button->SetTransition(engine::Selectable::Transition::None);
    // CloseBtn sits on the mask's own object and gets the mask's button. Without `closes` the
    // button is still there but nothing is attached to it here, so a tap on the background ends
    // without an effect.
    if (closes) button->gameObject()->AddComponent<CloseBtn>()->closeBtn = button;
    // The first sibling is drawn first, so the mask lies behind the screen's other children even
    // when some were created before this call.
    mask->transform()->SetSiblingIndex(0);
}

// A button with an icon at its left and a caption beside it.
engine::Button* IconButton(engine::Transform* parent, const std::string& name, const std::string& sprite,
                           const std::string& icon, const std::string& caption, glm::vec2 size, glm::vec2 at,
                           const Color& outline, engine::Text** captionOut = nullptr) {
    // Button gets an empty caption because the text is a label of its own beside the icon. The
    // places follow from the size: at 460 by 104 the icon is 64.48 wide with its centre at -230 +
    // 52 = -178, and the caption is 460 - 114.4 = 345.6 wide with its centre at 31.2. A narrow
    // button therefore leaves little room for text: 160 by 64 leaves 89.6.
    engine::Button* button = Button(parent, name, sprite, "", size, at, outline);
    Picture(button->transform(), "Icon", icon, {size.y * 0.62f, size.y * 0.62f},
            {-size.x * 0.5f + size.y * 0.5f, 4});
    engine::Text* text = Label(button->transform(), "Caption", {size.y * 0.3f, 4},
                               {size.x - size.y * 1.1f, size.y * 0.6f}, 34, Color::white(), caption);
    Outline(text, outline, 0.3f);
    // Asked for by callers that need the label later, to move it or to store it as a price; the
    // others leave the pointer null.
    if (captionOut) *captionOut = text;
    return button;
}

// A star bar at rest, as the level-end panels show it.
ProcessBarManager* StarBar(engine::Transform* parent, glm::vec2 at, float width) {
    engine::RectTransform* holder = Rect(parent, "StarBar", {width, 30}, at);
    // The track is 12 wider than the fill, which leaves a rim of 6 at each end: a bar of 460 has a
    // track of 472.
    Picture(holder, "Track", "UI/Track", {width + 12, 40});
    engine::Image* fill = Picture(holder, "Fill", "UI/TrackFill", {width, 26});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    // The bar starts empty. The fill image goes to ProcessBarManager below, so a width set here is
    // the full length and the fill amount is the share of it that shows.
    fill->SetFillAmount(0);
    // A holder of zero size pinned to the middle of the bar's left edge: a child placed at x = 0
    // stands at the start of the bar and one at x = `width` at its end, with no half-width to
    // subtract.
    engine::RectTransform* doors =
        UIFactory::CreateRect("Doors", holder, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* bar = holder->gameObject()->AddComponent<ProcessBarManager>();
    bar->door = kStarDoor;
    bar->fill = fill;
    bar->doorParent = doors;
    return bar;
}

// Shared by the failed panel and the win panel. The ring is 112 wide and created before the 100
// wide avatar, so it lies behind it and shows as a rim of 6. Both stand at x = -150, which leaves
// the right side of the 420 wide card to the name and the info line.
RoleView* RoleCard(engine::Transform* parent, glm::vec2 at) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* rect = Rect(parent, "RoleView", {420, 120}, at);
    auto* role = rect->gameObject()->AddComponent<RoleView>();
    Picture(rect, "AvatarRing", "UI/Circle", {112, 112}, {-150, 0})->SetColor(pal.outline);
    role->imageFrameAvatar = BuildAvatarFrame(rect, "Avatar", {100, 100}, {-150, 0});
    role->NameLangKey = Label(rect, "Name", {50, 22}, {300, 48}, 34, pal.text);
    role->RoleInfoComboLangKey = Label(rect, "Info", {50, -26}, {300, 40}, 26, pal.textMuted, "", false);
    return role;
}

// ---- card templates ----------------------------------------------------------------------------------

engine::GameObject* BuildFrame(engine::Transform* parent, glm::vec2 size) {
    // The object is returned rather than a component so that callers can add to it. They take the
    // ImageFrame off it and use it without a test, so AddMediaFrame must leave one on the object.
    engine::RectTransform* rect = Rect(parent, "Image Frame", size);
    // A still card: no video, and without an aspect fitter the card keeps its size.
    AddMediaFrame(rect->gameObject(), {.video = false});
    return rect->gameObject();
}

// The layers are nested by size: a back of 64 by 86 and a picture of 56 by 78 inside ShowCard, so
// 4 of the back shows on every side. The root's width is also the step between the cards in
// BuildGameoverPanel; change the two together.
engine::GameObject* BuildStripCard() {
    engine::GameObject* root = engine::GameObject::Create("UnlockCard");
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({64, 86});
    Picture(root->transform(), "Back", "UI/CardBack", {64, 86});
    engine::RectTransform* show = Rect(root->transform(), "ShowCard", {58, 80});
    BuildFrame(show, {56, 78});
    return root;
}

// The order of creation is the order of drawing: frame, back, picture. The frame is 118 by 158 on
// a root of 110 by 150, so it reaches 4 past the root on every side and neighbouring cards need
// room for that.
engine::GameObject* BuildFanCard() {
    engine::GameObject* root = engine::GameObject::Create("OutImageCard");
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({110, 150});
    Picture(root->transform(), "Frame", "UI/Card", {118, 158});
    Picture(root->transform(), "Back", "UI/CardBack", {104, 142});
    BuildFrame(root->transform(), {100, 138});
    return root;
}

// ---- the revive panel ----------------------------------------------------------------------------------

void BuildGameoverPanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    // The component is added before its parts exist and the fields are filled in one by one below.
    // Anything that runs during AddComponent therefore finds them still unset; the same holds for
    // the other builders.
    auto* panel = screen->gameObject()->AddComponent<GameoverPanel>();
    Dim(screen);
    engine::RectTransform* window = Window(Content(screen), "Out of space!", {620, 900}, {0, 40});
    panel->losewindow = window;

    engine::RectTransform* roleRect = Rect(window, "RoleInfo", {520, 90}, {0, 330});
    auto* role = roleRect->gameObject()->AddComponent<ImagePackRoleInfoView>();
    // The role's avatar in its skinned mask and border (this scene has no character page to open).
    engine::Image* mask = Picture(roleRect, "AvatarMask", "Image/ImagePackSkin/Role", {84, 84}, {-214, 0});
    // The mask clips its children, so the avatar has to be its child. The border is a sibling made
    // afterwards: at 92 against the mask's 84 it reaches 4 past it on every side, and as a child
    // it would be cut off there.
    mask->gameObject()->AddComponent<engine::Mask>();
    engine::GameObject* avatar = BuildFrame(mask->transform(), {84, 84});
    avatar->AddComponent<RawImageReveal>();
    auto* avatarFrame = avatar->GetComponent<ImageFrame>();
    avatarFrame->MaskImage = mask;
    avatarFrame->BorderImage =
        Picture(roleRect, "AvatarBorder", "Image/ImagePackSkin/Roleborder3", {92, 92}, {-214, 0});
    role->imageFrame = avatarFrame;
    role->titleText = Label(roleRect, "Title", {50, 18}, {420, 44}, 32, pal.text);
    role->themeText = Label(roleRect, "Theme", {50, -22}, {420, 34}, 24, pal.textMuted, "", false);
    panel->imagePackRoleInfoView = role;

    // The chapter strip: the cards of the chapter and the arrow above them.
    engine::RectTransform* strip = Rect(window, "MoveArrowUnlockImage", {540, 150}, {0, 190});
    Picture(strip, "Shelf", "UI/Card", {560, 150});
    engine::RectTransform* cards = Rect(strip, "ImagePackChapter", {520, 90}, {0, -14});
    // The cards are centred around the holder's middle: the offset is (i - 3.5) * 64, so card 0
    // stands at -224 and card 7 at 224. They are instantiated by key, so the template must already
    // be registered at this point.
    for (int i = 0; i < kStripCards; ++i) {
        engine::GameObject* card = engine::Templates::Instantiate(kStripCard, cards);
        if (auto* rect = card->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({(static_cast<float>(i) - (kStripCards - 1) * 0.5f) * 64, 0});
    }
    engine::RectTransform* track = Rect(strip, "Scrollbar", {500, 30}, {0, 50});
    auto* bar = track->gameObject()->AddComponent<engine::Slider>();
    // The slider serves as a pointer above the cards, not as an input: its value places the arrow,
    // and the player cannot drag it.
    bar->SetInteractable(false);
    // The handle area covers the whole 500 wide track, so the arrow's travel is the length of the
    // track. The track is a little shorter than the row of cards, which is 512.
    engine::RectTransform* handleArea = UIFactory::CreateStretched("HandleArea", track);
    engine::Image* arrow = Picture(handleArea, "Arrow", "UI/ArrowDown", {40, 40});
    bar->SetHandleRect(RectOf(arrow));
    auto* strip_ = strip->gameObject()->AddComponent<MoveArrowUnlockImage>();
    strip_->scrollbar = bar;
    strip_->ImagePackChapter = cards;
    panel->moveArrowUnlockImage = strip_;

    engine::Text* percent = Label(window, "Percent", {0, 70}, {540, 60}, 32, pal.text, "");
    panel->Percent = percent;

    engine::Text* coinCaption = nullptr;
    engine::Button* coin = IconButton(window, "reviveCoinButtonAddBlock", "UI/ButtonPrimary", "UI/Coin",
                                      "Revive", {460, 104}, {0, -60}, kOrangeOutline, &coinCaption);
    engine::Text* price = Label(coin->transform(), "Price", {150, 4}, {120, 56}, 32, Color::white(), "×0");
    Outline(price, kOrangeOutline, 0.3f);
    // IconButton centres the caption at 31.2 on a button of this size, where it would run into the
    // price at the right; moving it to -10 makes room. This has to come after IconButton, which
    // sets the first position.
    coinCaption->rectTransform()->SetAnchoredPosition({-10, 4});
    panel->reviveCoinButtonAddBlock = coin;
    panel->tmpCoin = price;
    // The three ways to revive stand at -60, -180 and -300. With a step of 120 and a height of 104
    // there is a gap of 16 between them.
    panel->reviveADButtonAddBlock =
        IconButton(window, "reviveADButtonAddBlock", "UI/ButtonGreen", "Icon/Ticket", "Watch an ad",
                   {460, 104}, {0, -180}, kGreenOutline);
    panel->reviveJINPIAOButtonAddBlock =
        IconButton(window, "reviveJINPIAOButtonAddBlock", "UI/ButtonSecondary", "Icon/VIP", "VIP revive",
                   {460, 104}, {0, -300}, kBlueOutline);
    // The gem revive has no action: kept for the panel, not shown.
    engine::Button* gem = Button(window, "reviveDiamondButtonAddBlock", "UI/ButtonSecondary", "", {200, 90},
                                 {0, -300}, kBlueOutline);
    panel->tmpGem = Label(gem->transform(), "Price", {20, 0}, {120, 50}, 30, Color::white(), "×0");
    // It has the same place as the VIP button, so the two would overlap if it were active.
    // Inactive, it still gives the panel's gem fields real objects to point to.
    gem->gameObject()->SetActive(false);
    panel->reviveDiamondButtonAddBlock = gem;
    // Belongs to the screen's content, not to the window, so it does not follow when `losewindow`
    // is moved or scaled. The window's lower edge is at 40 - 450 = -410 and the button's top at
    // -435, which puts it just below the window.
    engine::Button* giveUp =
        Button(Content(screen), "Returnbtn", "", "Give up", {300, 70}, {0, -470}, Color::clear());
    if (auto* caption = giveUp->GetComponentInChildren<engine::Text>()) {
        caption->SetColor(pal.textOnDark);
        Outline(caption, pal.outline, 0.3f);
    }
    // A fully transparent image leaves the caption alone on view, so the button reads as plain
    // text on the dim background.
    if (auto* image = giveUp->gameObject()->GetComponent<engine::Image>()) image->SetColor(Color(1, 1, 1, 0));
    panel->Returnbtn = giveUp;
}

// ---- the final panels ------------------------------------------------------------------------------------

FinallyGameoverPanel* BuildFinallyGameoverPanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* panel = screen->gameObject()->AddComponent<FinallyGameoverPanel>();
    Dim(screen);
    engine::RectTransform* window = Window(Content(screen), "Level failed", {600, 700});
    // The window is stored here for this panel, and BuildSPGameoverPanel later reads it back from
    // this field, so it must be set before that builder runs.
    panel->losewindow = window;
    Picture(window, "BrokenHeart", "UI/Heart", {150, 150}, {0, 190})->SetColor(Color(0.75f, 0.7f, 0.8f, 1));
    panel->roleView = RoleCard(window, {0, 50});
    Label(window, "Stars", {0, -40}, {500, 40}, 28, pal.textMuted, "Stars reached", false);
    panel->ProgressBar = StarBar(window, {0, -90}, 440);
    panel->Restartbtn =
        Button(window, "Restartbtn", "UI/ButtonGreen", "Retry", {400, 104}, {0, -200}, kGreenOutline);
    panel->Returnbtn =
        Button(window, "Returnbtn", "UI/ButtonSecondary", "Home", {400, 90}, {0, -310}, kBlueOutline);
    // Returned because BuildSPGameoverPanel borrows the window and both buttons from this panel
    // instead of making its own.
    return panel;
}

// Can be left without a choice in two ways, by a tap on the background and by the cross; both work
// through a CloseBtn. Retry and Home are stored in the panel's fields, and no action is attached
// to them here.
void BuildSureQuitPanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* panel = screen->gameObject()->AddComponent<SureQuitPanelPanel>();
    Dim(screen, true);
    engine::RectTransform* window = Window(Content(screen), "Quit level?", {580, 520});
    panel->losewindow = window;
    engine::Text* text = Label(window, "Text", {0, 90}, {480, 120}, 30, pal.text,
                               "The gifts of this level will be lost. Try again, or go home?", false);
    text->SetEnableWordWrapping(true);
    panel->Restartbtn =
        Button(window, "Restartbtn", "UI/ButtonGreen", "Retry", {380, 100}, {0, -50}, kGreenOutline);
    panel->Returnbtn =
        Button(window, "Returnbtn", "UI/ButtonSecondary", "Home", {380, 90}, {0, -160}, kBlueOutline);
    engine::Button* close =
        Button(Content(screen), "CloseButton", "UI/Close", "", {76, 76}, {262, 250}, Color::clear());
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
}

// The final game over of a dead end shows the final panel's screen: its retry and home are the
// final panel's; the coin retry, the advert retry and their price text have no behaviour and stay hidden.
void BuildSPGameoverPanel(engine::Transform* screen, FinallyGameoverPanel* final) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* panel = screen->gameObject()->AddComponent<SPGameoverPanel>();
    // `final` must be a finished panel and not null: its window and buttons are read at once. Both
    // components then sit on the same screen object and point to the same window, so a change to
    // the window or its buttons shows up in both.
    engine::RectTransform* window = final->losewindow.get();
    panel->losewindow = window;
    panel->Retrybtn = final->Restartbtn;
    panel->Returnbtn = final->Returnbtn;
    panel->CoinRetrybtn =
        Button(window, "CoinRetrybtn", "UI/ButtonPrimary", "", {200, 80}, {0, -240}, kOrangeOutline);
    panel->CoinADbtn = Button(window, "CoinADbtn", "UI/ButtonGreen", "", {200, 80}, {0, -240}, kGreenOutline);
    panel->currencytext = Label(window, "currencytext", {0, -240}, {200, 40}, 26, pal.text);
}

// ---- the win ---------------------------------------------------------------------------------------------

// A burst of coloured flakes that flutter down.
// The complete panel's gold-and-pink bursts.
engine::UIParticle* Confetti(engine::Transform* parent, const std::string& name, glm::vec2 at) {
    // The namespace is spelled out because this function has the same name as the one it calls;
    // without it the lookup would find this one first. The wrapper adds nothing but the colours
    // and figures that the three bursts share.
    return screen_layout::Confetti(
        parent, name, at, {Color::FromBytes(0xFF, 0xD2, 0x3F), Color::FromBytes(0xFF, 0x6C, 0x9C), 60, 40});
}

// Two components share the screen. CompletePanel gets what the player reads and presses: the role
// card, the star bar, the reward line and the Next button. CompletePanelEffect gets the show
// around it: rays, photo fan, ribbons, streamers and confetti. A new part has to be stored in the
// one that is to drive it.
void BuildCompletePanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    Dim(screen);
    engine::Transform* root = Content(screen);
    auto* panel = screen->gameObject()->AddComponent<CompletePanel>();
    auto* effect = screen->gameObject()->AddComponent<CompletePanelEffect>();

    // The panel scales the holder in; the rays inside it turn and pulse on their own.
    engine::RectTransform* light = Rect(root, "LightBg", {760, 760}, {0, 230});
    Picture(light, "Rays", "UI/LightRays", {760, 760})->gameObject()->AddComponent<LightBg>();
    effect->lightBgObj = light->gameObject();
    engine::RectTransform* fan = Rect(root, "OutImage", {600, 260}, {0, 230});
    auto* outImage = fan->gameObject()->AddComponent<OutImage>();
    // No card is made here. OutImage gets the template's key and the holder for the cards, so the
    // fan is empty after building and the key must be registered before the first card is spawned.
    outImage->spawnTemplate = kFanCard;
    outImage->imagesObj = fan;
    effect->outImage = outImage;

    // The title is a child of the ribbon and moves, scales and hides with it, yet the effect holds
    // both objects and can treat the title on its own as well.
    engine::Image* upper = Picture(root, "UpperRibbion", "UI/Ribbon", {600, 130}, {0, 470});
    engine::Text* title =
        Label(upper->transform(), "Title", {0, 6}, {520, 90}, 56, Color::white(), "Well done!");
    Outline(title, Color::FromBytes(0x8A, 0x1A, 0x36), 0.3f);
    effect->UpperRibbion = upper->gameObject();
    effect->titleObj = title->gameObject();
    effect->leftDai = Picture(root, "leftDai", "UI/Streamer", {70, 240}, {-300, 360})->gameObject();
    effect->rightDai = Picture(root, "rightDai", "UI/Streamer", {70, 240}, {300, 360})->gameObject();

    engine::RectTransform* card = Rect(root, "Card", {600, 470}, {0, -180});
    UIFactory::CreateImage("Panel", card, "UI/Panel", {600, 470});
    panel->roleView = RoleCard(card, {0, 150});
    Label(card, "Stars", {0, 70}, {500, 40}, 28, pal.textMuted, "Chapter stars", false);
    panel->processBarManager = StarBar(card, {0, 20}, 460);
    // Glow and text share one holder, so the panel can show or hide the whole reward line through
    // a single object.
    engine::RectTransform* reward = Rect(card, "WinRewardPanel", {500, 90}, {0, -70});
    Picture(reward, "Glow", "UI/Glow", {420, 120})->SetColor(Color(1, 0.85f, 0.4f, 0.5f));
    Label(reward, "Text", {0, 0}, {500, 60}, 34, pal.primaryDark, "New photos unlocked!");
    panel->winRewardPanel = reward->gameObject();
    panel->NextPanelbtn =
        Button(card, "NextPanelbtn", "UI/ButtonGreen", "Next", {380, 104}, {0, -170}, kGreenOutline);
    // The card is 470 high, so its top edge is at 235; at 240 the ribbon lies across that edge.
    effect->Ribbion = Picture(card, "Ribbion", "UI/Ribbon", {300, 64}, {0, 240})->gameObject();

    // Created last under the content, so the bursts are drawn in front of the card and the
    // ribbons. Two start at the sides, 300 from the middle, and the third above the upper ribbon,
    // at 560 against its 470.
    effect->leftCaiDaiParticle = Confetti(root, "LeftConfetti", {-300, 260});
    effect->rightCaiDaiParticle = Confetti(root, "RightConfetti", {300, 260});
    effect->topCaiDaiParticle = Confetti(root, "TopConfetti", {0, 560});
}

// One pack card of the level-up block: the chapter's picture, the role's avatar and name, the lock.
engine::GameObject* BuildPackCard(engine::Transform* parent) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* root = Rect(parent, "ImagePackRoleView", {172, 236});
    root->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* view = root->gameObject()->AddComponent<ImagePackRoleView>();
    Picture(root, "Frame", "UI/Card", {172, 236});
    Picture(root, "Back", "UI/CardBack", {152, 150}, {0, 30});
    view->imageFrame = BuildFrame(root, {148, 146})->GetComponent<ImageFrame>();
    // BuildFrame takes no position and leaves the picture in the middle of the card. It is moved
    // up by 30 here to match the back and the lock cover, which have the same offset; move all
    // three together.
    view->imageFrame->transform()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 30});
    engine::RectTransform* roleRect = Rect(root, "RoleView", {160, 64}, {0, -82});
    auto* role = roleRect->gameObject()->AddComponent<RoleView>();
    Picture(roleRect, "AvatarRing", "UI/Circle", {58, 58}, {-48, 0})->SetColor(pal.outline);
    role->imageFrameAvatar = BuildAvatarFrame(roleRect, "Avatar", {52, 52}, {-48, 0});
    // This small role view has an avatar and a name but no info line, so RoleInfoComboLangKey
    // stays unset, unlike in RoleCard.
    role->NameLangKey = Label(roleRect, "Name", {26, 0}, {96, 40}, 26, pal.text);
    view->roleView = role;
    // Created after the picture so that it covers it: the shade has the picture's 148 by 146 and
    // the same centre. Lock icon and text are children of this rect and go away with it when the
    // cover is hidden.
    engine::RectTransform* lockRect = Rect(root, "UnlockView", {152, 150}, {0, 30});
    auto* lock = lockRect->gameObject()->AddComponent<UnlockView>();
    lock->unlockSpriteId = 1;
    Picture(lockRect, "Shade", "UI/White", {148, 146})->SetColor(Color(0.1f, 0.04f, 0.2f, 0.55f));
    lock->unlockImage = Picture(lockRect, "LockIcon", "Image/lockIcon/small", {60, 60}, {0, 16});
    engine::Text* lockText = Label(lockRect, "Desc", {0, -40}, {144, 36}, 24, Color::white());
    Outline(lockText, pal.outline, 0.25f);
    lock->unlockSimpleText = lockText;
    view->unlockView = lock;
    return root->gameObject();
}

// Slanted light and dark bands that wrap both ways: the level bar's fills multiply it in.
std::shared_ptr<engine::Texture2D> LevelBarDetailTexture() {
    constexpr int kSize = 64;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Seamless because one step of 64 in x or y adds exactly 1 to the phase, a full turn
            // of the cosine, so the right edge meets the left and the top meets the bottom.
            // Another factor on x or y must be a whole number to keep this.
            const float phase = static_cast<float>(x + y) / kSize;  // one band per wrap, slanted 45 degrees
            const float wave = 0.5f + 0.5f * std::cos(phase * 2 * 3.14159265f);
            // The grey runs from 0.62 to 1 of full brightness: where x + y = 0 the wave is 1 and
            // the value 255, and where x + y = 32 the wave is 0 and the value 158. The two shares
            // must not add up to more than 1, or the value would no longer fit the byte.
            const auto v = static_cast<uint8_t>(255 * (0.62f + 0.38f * wave));
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::FromPixels(kSize, kSize, pixels.data());
    // Needed because LevelBar scales the texture by 5 along the bar, so the coordinates run past
    // 1; repeating turns that into five bands in a row.
    texture->SetWrapMode(engine::WrapMode::Repeat);
    return texture;
}

// The player-level bar of the block: the level badge, the fill with its count and the next level.
UserLevelView* LevelBar(engine::Transform* parent, glm::vec2 at) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* rect = Rect(parent, "UserLevelView", {480, 70}, at);
    auto* bar = rect->gameObject()->AddComponent<UserLevelView>();
    Picture(rect, "Pill", "UI/CounterPill", {440, 62}, {20, 0});
    engine::Image* badge = Picture(rect, "LevelBadge", "UI/Star", {92, 92}, {-200, 2});
    engine::Text* level = Label(badge->transform(), "Level", {0, -3}, {60, 40}, 32, Color::white());
    Outline(level, pal.outline, 0.3f);
    bar->currentLevel21Text = level;
    engine::Image* track = Picture(rect, "Track", "UI/Track", {280, 30}, {10, 0});
    // Same place and size as the main fill but created first and half transparent. Where both are
    // filled the main fill covers it, so what remains on view is the stretch by which this one is
    // ahead.
    engine::Image* ahead = Picture(track->transform(), "FillAhead", "UI/TrackFill", {280, 30});
    ahead->SetColor(Color(1, 1, 1, 0.45f));
    engine::Image* fill = Picture(track->transform(), "Fill", "UI/TrackFill", {280, 30});
    for (engine::Image* f : {ahead, fill}) {
        f->SetType(engine::Image::Type::Filled);
        f->SetFillMethod(engine::Image::FillMethod::Horizontal);
        f->SetFillAmount(0);
    }
    // The fills' liquid look: soft slanted bands of a detail texture, moved with the share reached.
    // Made with the bar (the scene's objects go with the scene; a texture kept across scenes would not).
    std::shared_ptr<engine::Texture2D> detail = LevelBarDetailTexture();
    // Both fills share one texture object but have an effect each. The effects are fully set up
    // and then switched off, so the bands stay out of sight until an effect is enabled.
    for (engine::Image* f : {ahead, fill}) {
        auto* effect = f->gameObject()->AddComponent<engine::UIEffect>();
        effect->SetDetailTexture(detail);
        effect->SetDetailTextureScale({5, 1});
        effect->SetDetailFactor(0.6f);
        effect->SetEnabled(false);
    }
    bar->fillImage2 = fill;
    bar->fillImage2BG = ahead;
    engine::Text* count = Label(track->transform(), "FillText", {0, 0}, {270, 28}, 22, Color::white());
    Outline(count, pal.outline, 0.25f);
    bar->fillText = count;
    bar->nextLevelText = Label(rect, "Next", {194, 0}, {80, 40}, 26, pal.textOnDark);
    Outline(bar->nextLevelText.get(), pal.outline, 0.25f);
    // Hangs on `parent`, not on the bar's own rect, so hiding or moving the bar does not carry it
    // along. Its place is worked out from the bar's: with the bar at y = 290 it stands at 236.
    bar->needExpText = Label(parent, "NeedExp", {at.x, at.y - 54}, {440, 34}, 24, pal.textMuted, "", false);
    return bar;
}

// SettlementScreen holds the parts together: the packs button, the level counter and the level-up
// block are stored in its fields. The coin text goes to a separate Win component on the same
// screen object. The block has a rect of its own below the coins and the counter, so it can be
// shown or hidden as one.
void BuildSettlement(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* settlement = screen->gameObject()->AddComponent<SettlementScreen>();
    Dim(screen);
    engine::RectTransform* window = Window(Content(screen), "Chapter complete", {620, 980}, {0, -10});
    Picture(window, "Glow", "UI/Glow", {230, 230}, {0, 392})->SetColor(Color(1, 0.85f, 0.4f, 0.7f));
    Picture(window, "Star", "UI/Star", {116, 116}, {0, 394});
    engine::RectTransform* pill = Rect(window, "Coins", {240, 60}, {0, 304});
    Picture(pill, "Pill", "UI/CounterPill", {240, 64});
    Picture(pill, "Coin", "UI/Coin", {58, 58}, {-84, 0});
    auto* win = screen->gameObject()->AddComponent<Win>();
    win->textCoin = Label(pill, "textCoin", {28, 0}, {160, 52}, 34, Color::white());
    Outline(win->textCoin.get(), pal.outline, 0.3f);

    // The way to the image packs (more chapters to play), beside the coins.
    engine::Button* packs = IconButton(window, "GamePackOpenShop", "UI/ButtonSecondary", "Icon/Gallery",
                                       "Packs", {160, 64}, {218, 304}, kBlueOutline);
    packs->gameObject()->AddComponent<GamePackOpenShop>();
    settlement->packStoreButton = packs;

    // The level the level began with, turning into the level reached.
    engine::RectTransform* counterRect = Rect(window, "UserLevelUpView", {460, 50}, {0, 240});
    auto* counter = counterRect->gameObject()->AddComponent<UserLevelUpView>();
    counter->LevelLangKey =
        Label(counterRect, "LevelLangKey", {-40, 0}, {340, 46}, 30, pal.primaryDark, "Player level");
    counter->LevelText = Label(counterRect, "LevelText", {170, 0}, {90, 50}, 40, pal.text);
    settlement->levelCounter = counter;

    // The level-up block: the bar, what the level brings, the pack cards and the two buttons.
    engine::RectTransform* blockRect = Rect(window, "UserLevelUpUnlockContentView", {600, 700}, {0, -120});
    auto* block = blockRect->gameObject()->AddComponent<UserLevelUpUnlockContentView>();
    block->UserLevelUpView = LevelBar(blockRect, {0, 290});
    engine::Text* desc = Label(blockRect, "DescLangKey", {0, 180}, {540, 76}, 30, pal.text,
                               "Keep playing to unlock more dates.");
    desc->SetEnableWordWrapping(true);
    block->DescLangKey = desc;
    // A soft backdrop of hearts where the cards stand; with no pack to show it fills the gap alone.
    engine::RectTransform* backdrop = Rect(blockRect, "CardsBackdrop", {580, 250}, {0, 20});
    Picture(backdrop, "Glow", "UI/Glow", {520, 260})->SetColor(Color(1, 0.62f, 0.78f, 0.45f));
    Picture(backdrop, "Heart", "UI/Heart", {150, 136}, {0, 6})->SetColor(Color(1, 1, 1, 0.55f));
    Picture(backdrop, "HeartLeft", "UI/Heart", {70, 64}, {-150, -40})->SetColor(Color(1, 1, 1, 0.4f));
    Picture(backdrop, "HeartRight", "UI/Heart", {84, 76}, {160, 50})->SetColor(Color(1, 1, 1, 0.4f));
    engine::ScrollRect* row =
        UIFactory::CreateScrollList("ImagePackGameScrollRect", blockRect, {580, 250}, false, 14, {0, 20});
    // Fewer cards than fill the row sit in its middle.
    row->content()->SetAnchors({0.5f, 0}, {0.5f, 1});
    // Anchored to the middle and with its pivot there, the content grows evenly to both sides as
    // cards are added. Three cards of 172 take 516 of the 580 wide row before any gaps and fit;
    // four take 688 and have to scroll.
    row->content()->SetPivot({0.5f, 0.5f});
    if (auto* layout = row->content()->gameObject()->GetComponent<engine::HorizontalLayoutGroup>())
        layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    block->ImagePackGameScrollRect = row;
    // The pattern for the pack cards, not a card to be seen. It is a child of the block rather
    // than of the row's content, so the row does not lay it out among the real cards, and it is
    // inactive so that it does not show over the backdrop.
    engine::GameObject* card = BuildPackCard(blockRect);
    card->SetName("ImagePackGameViewPrefab");
    card->SetActive(false);
    block->ImagePackGameViewPrefab = card;
    block->NextLevelButton = Button(blockRect, "NextLevelButton", "UI/ButtonGreen", "Next level", {400, 104},
                                    {0, -190}, kGreenOutline);
    block->HomeButton =
        Button(blockRect, "HomeButton", "UI/ButtonSecondary", "Home", {400, 90}, {0, -300}, kBlueOutline);
    settlement->levelUpBlock = block;
}

// ---- tools, purchase, pause, countdown --------------------------------------------------------------------

void BuildPurchasePanel(engine::Transform* screen) {
    // Like the quit question, this panel closes by a tap on the background or by the cross.
    // Picture, description and price are first values; the panel holds all three in its fields, to
    // fill them for the tool on offer.
    const engine::Palette& pal = engine::Theme::palette();
    auto* panel = screen->gameObject()->AddComponent<PurchasePanel>();
    Dim(screen, true);
    engine::RectTransform* window = Window(Content(screen), "Get more", {580, 620});
    panel->buywindow = window;
    Picture(window, "Glow", "UI/Glow", {260, 260}, {0, 140})->SetColor(Color(1, 0.9f, 0.5f, 0.8f));
    engine::Image* prop = Picture(window, "propimage", "Image/RewardType/Item/yichu", {170, 170}, {0, 140});
    // The icon's box is a fixed 170 by 170 square; keeping the aspect stops an icon of another
    // shape from being stretched to fill it.
    prop->SetPreserveAspect(true);
    panel->propimage = prop;
    engine::Text* desc = Label(window, "propDescText", {0, 0}, {480, 100}, 28, pal.text, "", false);
    desc->SetEnableWordWrapping(true);
    panel->propDescText = desc;
    engine::Text* price = nullptr;
    panel->currencybtn = IconButton(window, "currencybtn", "UI/ButtonPrimary", "UI/Coin", "×0", {360, 100},
                                    {0, -110}, kOrangeOutline, &price);
    // On this button the caption itself is the price, so the panel's text field points to
    // IconButton's label. The revive button differs: it has a separate price label beside its
    // caption.
    panel->tmp = price;
    panel->adbtn = IconButton(window, "adbtn", "UI/ButtonGreen", "Icon/Ticket", "Free", {360, 100}, {0, -225},
                              kGreenOutline);
    engine::Button* close =
        Button(Content(screen), "CloseButton", "UI/Close", "", {76, 76}, {262, 300}, Color::clear());
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
}

// Makes one button per entry of the table and joins it to its tool through a Props component,
// which gets the tool's id, the button and the count text.
void BuildToolBar(engine::Transform* functionPanel) {
    const engine::Palette& pal = engine::Theme::palette();
    // Pinned to the middle of the bottom edge with the pivot at its own lower edge, so it stays 24
    // above the bottom of the function panel whatever that panel's height is.
    engine::RectTransform* bar =
        UIFactory::CreateRect("ToolBar", functionPanel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {600, 120});
    struct Tool {
        PROP prop;
        const char* icon;
        const char* caption;
    };
    // The caption is not shown: it goes into the object's name, as in ToolUndo. The loop below has
    // its count of 3 written out, and the places are centred for three, so a new entry needs both
    // changed.
    const Tool tools[] = {{PROP::GO1, "Image/RewardType/Item/yichu", "Undo"},
                          {PROP::GO3, "Image/RewardType/Item/xichu", "Match"},
                          {PROP::SHUFFLE, "Image/RewardType/Item/shuaxin", "Flip"}};
    for (int i = 0; i < 3; ++i) {
        const Tool& t = tools[i];
        // The middle tool stands at 0 and the others 170 to either side. With buttons of 112 the
        // row runs from -226 to 226, well inside the 600 wide bar.
        engine::Button* button = Button(bar, std::string("Tool") + t.caption, "UI/SideButton", "", {112, 112},
                                        {(static_cast<float>(i) - 1) * 170, 0}, Color::clear());
        Picture(button->transform(), "Icon", t.icon, {86, 86}, {0, 4});
        // The centre is at 42 of the button's half-width of 56, so a badge of 46 reaches 65 and
        // hangs 9 over the top right corner. It is made after the icon so that the count stays in
        // front.
        engine::Image* badge = Picture(button->transform(), "CountBadge", "UI/Badge", {46, 46}, {42, 42});
        badge->SetColor(pal.danger);
        engine::Text* count = Label(badge->transform(), "Count", {0, 1}, {40, 36}, 26, Color::white(), "0");
        auto* props = button->gameObject()->AddComponent<Props>();
        props->prop = t.prop;
        props->btn = button;
        props->tmp = count;
    }
}

// Fills the screen named SETTING. The buttons are stored in PausePanel's fields without an action
// attached here, so what they do is up to that component.
void BuildPausePanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    Dim(screen);
    auto* pause = screen->gameObject()->AddComponent<PausePanel>();
    engine::RectTransform* window = Window(Content(screen), "Paused", {560, 520});
    engine::RectTransform* dots = Rect(window, "Dots", {300, 80}, {0, 110});
    engine::Transform* points[3];
    for (int i = 0; i < 3; ++i) {
        engine::Image* dot = Picture(dots, fmt::format("point{}", i + 1), "UI/Circle", {46, 46},
                                     {(static_cast<float>(i) - 1) * 80, 0});
        // The middle dot has the accent colour and the outer two the secondary one. They stand at
        // -80, 0 and 80 and are named point1 to point3, in the order in which they go into the
        // panel's fields.
        dot->SetColor(i == 1 ? pal.accent : pal.secondary);
        points[i] = dot->transform();
    }
    pause->point1 = points[0];
    pause->point2 = points[1];
    pause->point3 = points[2];
    pause->continuebtn =
        Button(window, "continuebtn", "UI/ButtonGreen", "Continue", {380, 100}, {0, -30}, kGreenOutline);
    pause->Exitbtn =
        Button(window, "Exitbtn", "UI/ButtonSecondary", "Quit level", {380, 90}, {0, -150}, kBlueOutline);
}

// The HUD's pause and settings controls at the top right, clear of the day pill at the left and the
// clock in the middle.
void BuildPauseButton(engine::Transform* functionPanel, GamePanel* hud) {
    // The listeners hold a Ref instead of the bare pointer and ask it at the moment of the tap.
    // When it no longer gives a panel the tap does nothing, so a button may outlast the HUD panel.
    engine::Ref<GamePanel> owner(hud);
    auto corner = [functionPanel](const char* name, const char* icon, float x) {
        engine::Button* button = Button(functionPanel, name, icon, "", {88, 88}, {0, 0}, Color::clear());
        auto* rect = RectOf(button);
        // Button is given a place of {0, 0} just to fill the argument. The real offset comes last,
        // because it is measured from the anchors and pivot set before it: here from the parent's
        // top right corner to the button's.
        rect->SetAnchors({1, 1}, {1, 1});
        rect->SetPivot({1, 1});
        rect->SetAnchoredPosition({x, -20});
        return button;
    };
    // With a width of 88, the pause button covers -112 to -24 from the right edge and the settings
    // button -212 to -124, which leaves a gap of 12. Change either offset with the other in mind.
    corner("PauseButton", "Icon/Pause", -24)->onClick().AddListener([owner] {
        if (GamePanel* h = owner.get()) h->OnClickPause();
    });
    corner("SettingsButton", "Icon/Settings", -124)->onClick().AddListener([owner] {
        if (GamePanel* h = owner.get()) h->OnClickSet();
    });
}

// Needs the Pages root as well as its own screen, because it also puts a component on the
// BUY_PACKAGE screen that points back to this countdown.
void BuildCountdown(engine::Transform* screen, Pages* pages) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* ads = screen->gameObject()->AddComponent<AdsInGame>();
    Dim(screen);
    engine::Transform* content = Content(screen);
    engine::Image* card = UIFactory::CreateImage("Card", content, "UI/Panel", {480, 520});
    ads->countdownText =
        Label(card->transform(), "countdownText", {0, 180}, {420, 60}, 36, pal.text, "Advert in");
    Picture(card->transform(), "Glow", "UI/Glow", {260, 260}, {0, 30})->SetColor(Color(1, 0.85f, 0.4f, 0.6f));
    engine::Image* number = Picture(card->transform(), "numberImg", "CountDown/3", {128, 160}, {0, 30});
    ads->numberImg = number;
    // The same object as `numberImg`, stored a second time as a game object: one field serves to
    // change the digit's picture, the other to show or hide it.
    ads->countdownObj = number->gameObject();
    ads->noADsButton = IconButton(card->transform(), "noADsButton", "UI/ButtonPrimary", "Icon/NoAds",
                                  "No ads", {340, 100}, {0, -180}, kOrangeOutline);
    // Optional: without a BUY_PACKAGE screen the countdown is still complete and just has no
    // resume component tied to it.
    if (engine::Transform* buy = Screen(pages, "BUY_PACKAGE"))
        buy->gameObject()->AddComponent<AdsInGameResume>()->countdown = ads;
}

// The preview of a newly unlocked photo or video plays over the box; the screen adds only its skip button,
// bottom right, clear of the picture.
void BuildPreviewPanel(engine::Transform* screen) {
    auto* panel = screen->gameObject()->AddComponent<PreivewPanel>();
    // Placed on the screen directly, with no window and no dim mask, so that nothing here covers
    // the preview that plays beneath.
    engine::Button* skip =
        Button(screen, "SkipButton", "UI/ButtonSecondary", "Skip", {190, 84}, {230, -540}, kBlueOutline);
    panel->skipClipButton = skip;
    // The listener is bound to the panel on this same screen. It is the one action wired up by a
    // panel builder here; the other panels just get their buttons stored in fields.
    skip->onClick().AddListener(engine::Bind<&PreivewPanel::OnClickSkipClipButton>(panel));
}

}  // namespace

// Call this before BuildLevelScreens, which instantiates strip cards at once. What is registered
// are functions that build a card with its own objects, not a finished card.
void RegisterLevelScreenTemplates() {
    engine::Templates::Register(kStripCard, [] { return BuildStripCard(); });
    engine::Templates::Register(kFanCard, [] { return BuildFanCard(); });
}

// Does nothing without a HUD, but `canvasRoot` is used without a test and must not be null. The
// coin tally is added to the canvas root first, so it is there even when the HUD has no function
// panel and the tools and corner buttons are skipped.
void BuildLevelHudPanels(GamePanel* hud, engine::Transform* canvasRoot) {
    if (!hud) return;
    canvasRoot->gameObject()->AddComponent<LevelCoinsTally>();
    if (engine::GameObject* functions = hud->FunctionPanel.get()) {
        BuildToolBar(functions->transform());
        BuildPauseButton(functions->transform(), hud);
    }
}

// Does nothing unless both the Pages root and the HUD exist. After that the screens are
// independent: one that is not found is skipped and the rest are still built. The screen names do
// not always match the panels: GAMEWIN gets the complete panel, SETTING the pause panel and
// JIESUANER the settlement.
void BuildLevelScreens(Pages* pages, GamePanel* hud) {
    if (!hud || !pages) return;
    if (engine::Transform* s = Screen(pages, "GameoverPanel")) BuildGameoverPanel(s);
    if (engine::Transform* s = Screen(pages, "FinallyGameoverPanel")) {
        // The order matters: the second builder puts its component on the same screen and reads
        // the window and buttons that the first has just stored.
        FinallyGameoverPanel* final = BuildFinallyGameoverPanel(s);
        BuildSPGameoverPanel(s, final);
    }
    if (engine::Transform* s = Screen(pages, "SureQuitPanel")) BuildSureQuitPanel(s);
    if (engine::Transform* s = Screen(pages, "GAMEWIN")) BuildCompletePanel(s);
    if (engine::Transform* s = Screen(pages, "SETTING")) BuildPausePanel(s);
    if (engine::Transform* s = Screen(pages, "JIESUANER")) BuildSettlement(s);
    if (engine::Transform* s = Screen(pages, "PurchasePanel")) BuildPurchasePanel(s);
    // Looks up BUY_PACKAGE itself while building, so that screen must already exist under the
    // Pages root by now to get its resume component.
    if (engine::Transform* s = Screen(pages, "COUNTDOWN")) BuildCountdown(s, pages);
    if (engine::Transform* s = Screen(pages, "PreviewPanel")) BuildPreviewPanel(s);
}

}  // namespace game
