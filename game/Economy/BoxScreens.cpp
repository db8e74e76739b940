/*
 * Builds the widget trees of the box-opening screen, the box list, the box details, the "not
 * enough" alert and the home entrance. The opening, details and alert builders find or add a view
 * component on the screen object, lay out the content, and store in the view the widgets it works
 * with later. The list has no such view: each card carries its own data component with its box and
 * widgets. The opening screen and the details share one draw row, built from a table of measures.
 * Prize cells for rows are prepared as inactive templates beside the containers, and prices and
 * counts are left to the components.
 */
#include "game/Economy/BoxScreens.h"

#include "game/Economy/BoxAnimationManager.h"
#include "game/Economy/BoxBlindData.h"
#include "game/Economy/BoxBlindEntrance.h"
#include "game/Economy/BoxBlindShowView.h"
#include "game/Economy/LotteryType.h"
#include "game/Economy/OpenBoxView.h"
#include "game/Economy/RewardScreens.h"
#include "game/Economy/RewardUnit.h"
#include "game/Gifts/FunctionIconView.h"
#include "game/Gifts/FunctionIcons.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Buttons/CloseBtn.h"

#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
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

// A draw button: a price with its currency icon, and a caption above it.
struct PriceButton {
    engine::Button* button = nullptr;
    engine::Text* price = nullptr;
    engine::Image* icon = nullptr;
};

// Vertical places and the caption's height follow the button's height, so one function serves both
// draw rows. The icon, the price box and the font sizes are fixed, so a much smaller button would
// need new numbers here. The price gets no text from this function; the caller passes the label on
// to its view.
PriceButton MakePriceButton(engine::Transform* parent, const std::string& name, const std::string& sprite,
                            const std::string& caption, glm::vec2 size, glm::vec2 at, const Color& outline) {
    const engine::Palette& pal = engine::Theme::palette();
    PriceButton b;
    b.button = UIFactory::CreateButton(name, parent, sprite, "", size, at, outline);
    b.button->SetTransition(engine::Selectable::Transition::Scale);
    // At a size of 260 x 130 the caption is 240 wide and 52 tall, 23.4 above the middle, and the
    // icon and price sit 26 below it.
    engine::Text* title = Label(b.button->transform(), "Caption", {0, size.y * 0.18f},
                                {size.x - 20, size.y * 0.4f}, 30, pal.textOnDark, caption);
    Outline(title, outline, 0.3f);
    b.icon = Picture(b.button->transform(), "Icon", "", {46, 46}, {-36, -size.y * 0.2f});
    // Currency pictures of other proportions are fitted inside the 46 x 46 square instead of being
    // stretched to it.
    b.icon->SetPreserveAspect(true);
    b.price = Label(b.button->transform(), "Price", {22, -size.y * 0.2f}, {90, 44}, 32, pal.textOnDark);
    Outline(b.price, outline, 0.3f);
    return b;
}

// The look of a box screen's draw row: one draw at the left, ten at the right, the advert's draw in
// the middle (a box offers either the priced pair or the advert), all as tall as the priced buttons.
struct DrawRowLook {
    // The height also sets the advert button's height, so changing it resizes all three buttons.
    glm::vec2 priceSize;
    // Distance of each priced button from the middle: one draw goes to -priceX, ten to +priceX.
    // With 150 and a width of 260 the gap between them is 2 * 150 - 260 = 40.
    float priceX = 0;
    float y = 0;
    float adsWidth = 0;
    // The icon and caption places are relative to the advert button, not to the row.
    glm::vec2 adsIconSize;
    glm::vec2 adsIconAt;
    // The times left stand under the caption, as wide.
    glm::vec2 adsCaptionAt;
    glm::vec2 adsCaptionSize;
    float adsCaptionFont = 0;
};

// The box-opening screen's row is a little larger than the box details'.
// priceSize, priceX, y, adsWidth, adsIconSize, adsIconAt, adsCaptionAt, adsCaptionSize, adsCaptionFont
const DrawRowLook kOpeningDrawRow{{260, 130}, 150, -420, 320, {60, 60}, {-100, 10}, {30, 18}, {200, 50}, 32};
// Values are matched to the fields by position, so a field added to or moved in DrawRowLook has to
// be added or moved in both tables. Here the gap between the priced buttons is 2 * 140 - 250 = 30.
const DrawRowLook kDetailsDrawRow{{250, 124}, 140, -380, 300, {56, 56}, {-95, 8}, {30, 16}, {190, 48}, 30};

// Builds the draw row into the view of the box-opening screen or of the box details: both name the
// buttons and texts alike.
template <class View>
void BuildDrawRow(engine::Transform* parent, const DrawRowLook& look, View* view) {
    // The view type must have all eight fields assigned below under these exact names, or the
    // template does not compile. No click listener is added and none of the three buttons is
    // hidden here. The advert button stands across the middle and overlaps both priced ones, so
    // whoever shows the row has to switch off the offer that does not apply.
    const engine::Palette& pal = engine::Theme::palette();
    PriceButton once =
        MakePriceButton(parent, "OneTimeButton", "UI/ButtonSecondary", "Open x1", look.priceSize,
                        {-look.priceX, look.y}, Color::FromBytes(0x1B, 0x5F, 0xA8));
    view->OneTimeButton = once.button;
    view->OneTimePriceText = once.price;
    view->OneTimeIcon = once.icon;
    PriceButton ten = MakePriceButton(parent, "TenTimeButton", "UI/ButtonPrimary", "Open x10", look.priceSize,
                                      {look.priceX, look.y}, Color::FromBytes(0xA8, 0x40, 0x0E));
    view->TenTimeButton = ten.button;
    view->TenTimePriceText = ten.price;
    view->TenTimeIcon = ten.icon;

    const Color adsOutline = Color::FromBytes(0x1D, 0x6E, 0x55);
    // The width is the advert's own, the height that of the priced buttons: 320 x 130 on the
    // opening screen, 300 x 124 in the details.
    engine::Button* ads = UIFactory::CreateButton("AdsButton", parent, "UI/ButtonGreen", "",
                                                  {look.adsWidth, look.priceSize.y}, {0, look.y}, adsOutline);
    ads->SetTransition(engine::Selectable::Transition::Scale);
    Picture(ads->transform(), "Icon", "Icon/Ticket", look.adsIconSize, look.adsIconAt);
    engine::Text* adsCaption = Label(ads->transform(), "Caption", look.adsCaptionAt, look.adsCaptionSize,
                                     look.adsCaptionFont, pal.textOnDark, "Open");
    Outline(adsCaption, adsOutline, 0.3f);
    // Takes its x and width from the caption, but its height above the button's middle is fixed at
    // -26 for both rows. A caption moved further down would run into it.
    engine::Text* adsTimes = Label(ads->transform(), "AdsTimesText", {look.adsCaptionAt.x, -26},
                                   {look.adsCaptionSize.x, 40}, 28, pal.textOnDark);
    Outline(adsTimes, adsOutline, 0.3f);
    view->AdsButton = ads;
    view->AdsTimesText = adsTimes;
}

// A centred row of prize cells that keep their own size.
void PrizeRow(engine::RectTransform* row, float spacing) {
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // With size control and forced expansion both off, the group only places the cells. They keep
    // the size they were built with and stay packed around the centre at the given spacing,
    // instead of being spread over the row.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
}

}  // namespace

// ---- the box-opening screen ------------------------------------------------------------------------

void BuildOpenBoxView(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    // A view already on the screen object is reused, so the references below go into that one and
    // no second view is added.
    auto* view = screen->gameObject()->GetComponent<OpenBoxView>();
    if (!view) view = screen->gameObject()->AddComponent<OpenBoxView>();
    view->showTransition = ShowTransition::FadeIn;
    DimBackground(screen, 0.9f, false);
    engine::Transform* content = Content(screen);

    Picture(content, "Glow", "UI/Glow", {900, 900}, {0, 40})->SetColor(Color{0.7f, 0.5f, 1.0f, 0.35f});
    engine::Image* header = Picture(content, "Header", "UI/PanelHeader", {520, 90}, {0, 560});
    engine::Text* title = Label(header->transform(), "Title", {0, 2}, {480, 76}, 40, pal.textOnDark,
                                LocaleManager::Text("MysteryGiftBox"));
    Outline(title, pal.outline, 0.3f);

    // The revealed prizes line up above the box, five to a row.
    engine::RectTransform* row = Rect(content, "RewardUnitContainer", {680, 300}, {0, 330});
    auto* grid = row->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // The cell size matches the 120 given to the template at the end of this function; change both
    // together. Five cells take 5 * 120 + 4 * 14 = 656 of the row's 680, and a sixth would need
    // 790. Two lines take 2 * 120 + 24 = 264 of the 300 in height.
    grid->SetCellSize({120, 120});
    grid->SetSpacing({14, 24});
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    view->RewardUnitContainer = row;

    engine::RectTransform* stage = Rect(content, "BoxStage", {420, 420}, {0, -70});
    // Both boxes stand in the same stage, one over the other, so just one may be active at a time.
    BoxAnimationManager* adBox = BuildRewardBox(stage);
    adBox->gameObject()->SetName("AdBox");
    BoxAnimationManager* gemBox = BuildRewardBox(stage);
    gemBox->gameObject()->SetActive(false);
    view->boxManager1 = adBox;
    view->boxManager2 = gemBox;
    // The current box starts as the active one. Code that switches to the other box has to change
    // this reference and the active states together.
    view->boxManager = adBox;
    // The stage is the parent of both boxes, so hiding it hides whichever one is current.
    view->boxObj = stage->gameObject();

    engine::Image* tip = Picture(content, "SuccessTip", "UI/Pill", {360, 76}, {0, 160});
    tip->SetColor(Color::FromBytes(0xFF, 0xD2, 0x3F));
    engine::Text* tipText =
        Label(tip->transform(), "Text", {0, 0}, {340, 64}, 36, Color::white(), "Success!");
    Outline(tipText, Color::FromBytes(0x8A, 0x5A, 0x00), 0.3f);
    tip->gameObject()->SetActive(false);
    view->SuccessTipObj = tip->gameObject();

    BuildDrawRow(content, kOpeningDrawRow, view);

    // This button is handed to the view, while the list and the details pass true and keep no
    // reference to theirs.
    engine::Button* close = CloseButton(content, {300, 560}, false);
    view->CloseButton = close;

    // The template is a child of the content, not of the reward row, so the grid gives it no place
    // and emptying the row does not remove it.
    RewardUnit* cell = BuildRewardUnit(content, 120);
    cell->gameObject()->SetActive(false);
    view->RewardUnitObj = cell;
}

// ---- the box list ----------------------------------------------------------------------------------

void BuildBoxesShowPage(engine::Transform* screen) {
    // The screen is still inactive when this function returns; showing it is left to the caller's
    // side.
    const engine::Palette& pal = engine::Theme::palette();
    // The cards read the boxes and the day's openings each time they show, not while the scene is built.
    screen->gameObject()->SetActive(false);
    DimBackground(screen, 0.7f, true);
    engine::Transform* content = Content(screen);
    engine::Image* panel = Picture(content, "Panel", "UI/Panel", {660, 1100}, {0, -10});
    engine::Image* header = Picture(panel->transform(), "Header", "UI/PanelHeader", {500, 90}, {0, 550});
    engine::Text* title = Label(header->transform(), "Title", {0, 2}, {460, 76}, 40, pal.textOnDark,
                                LocaleManager::Text("MysteryGiftBox"));
    Outline(title, pal.outline, 0.3f);
    CloseButton(content, {300, 560}, true);

    // These four arrays and kBoxCards are read with the same index, so cards are reordered by
    // changing all five alike. Index 0, for example, joins "GemBoxCard" with lottery type 1 and
    // box 10002.
    const char* names[] = {"GemBoxCard", "CoinBoxCard", "AdBoxCard"};
    const char* captions[] = {"Gems", "Coins", "Daily"};
    const Color outlines[] = {Color::FromBytes(0x1B, 0x5F, 0xA8), Color::FromBytes(0xA8, 0x40, 0x0E),
                              Color::FromBytes(0x1D, 0x6E, 0x55)};
    const char* buttons[] = {"UI/ButtonSecondary", "UI/ButtonPrimary", "UI/ButtonGreen"};
    // The count is written out: a fourth entry in kBoxCards gets no card until this bound and the
    // four arrays grow too.
    for (int i = 0; i < 3; ++i) {
        const BoxCardSpec spec = kBoxCards[i];
        // Gives 330, 0 and -330. With cards 300 tall that leaves 30 between neighbours.
        const float y = 330.0f - 330.0f * i;
        engine::Image* card =
            UIFactory::CreateImage(names[i], panel->transform(), "UI/Card", {600, 300}, {0, y});
        card->SetRaycastTarget(false);
        // The level comes from the card's lottery type, not from the box's BoxLevel in the
        // configuration, so a changed BoxLevel does not alter these pictures or the title.
        const int level = spec.lotteryType == static_cast<int>(LotteryType::GEM) ? 2 : 1;
        Picture(card->transform(), "BoxGlow", "Image/Box/kuang_bg_" + std::to_string(level), {220, 220},
                {-190, 20});
        // The box picture's number is not the level: level 2 uses picture 3, level 1 uses picture
        // 1.
        Picture(card->transform(), "Box", "Image/Box/" + std::to_string(level == 2 ? 3 : 1), {150, 150},
                {-190, 30});
        Picture(card->transform(), "Lid", "Image/Box/close", {130, 130}, {-190, 30});
        Picture(card->transform(), "Level", "Image/Box/BOXLEVEL_" + std::to_string(level), {110, 54},
                {-190, -90});
        // Only the grade goes through LocaleManager; the caption after the dot is appended as it
        // stands.
        engine::Text* name =
            Label(card->transform(), "Title", {90, 110}, {380, 50}, 34, pal.text,
                  LocaleManager::Text(level == 1 ? "Basic" : "Premium") + " · " + captions[i]);
        (void)name;

        engine::RectTransform* rewards = Rect(card->transform(), "Rewards", {380, 90}, {90, 35});
        PrizeRow(rewards, 6);
        // At 80 wide and a spacing of 6, four cells take 338 of the row's 380; five would need
        // 424.
        RewardUnit* cellTemplate = BuildRewardUnit(card->transform(), 80);
        cellTemplate->gameObject()->SetActive(false);

        engine::Button* open = UIFactory::CreateButton("OpenButton", card->transform(), buttons[i], "Open",
                                                       {240, 86}, {90, -80}, outlines[i]);
        open->SetTransition(engine::Selectable::Transition::Scale);
        auto* effect = open->gameObject()->AddComponent<engine::UIEffect>();
        // Each card gets a badge, but only the advert box's data receives a reference to it below.
        // On the other cards it simply stays off.
        engine::Image* badge = Picture(open->transform(), "RedDot", "UI/Badge", {30, 30}, {110, 36});
        badge->gameObject()->SetActive(false);

        // The component sits on the reward row itself. Since the screen is inactive, its fields
        // can be filled here before it is first shown.
        auto* data = rewards->gameObject()->AddComponent<BoxBlindData>();
        data->BoxId = spec.boxId;
        data->LotteryType = static_cast<LotteryType>(spec.lotteryType);
        data->rewardUnitTemplate = cellTemplate;
        data->OpenButton = open;
        data->OpenButtonEffect = effect;
        // IsAdBox takes no argument, so the box id and lottery type are set before it is asked.
        if (data->IsAdBox()) {
            data->AdsTimesText =
                Label(card->transform(), "AdsTimesText", {90, -138}, {240, 34}, 26, pal.text);
            data->AdsTimesText->SetColor(Color::FromBytes(0x5A, 0x2E, 0x86));
            Outline(data->AdsTimesText.get(), Color::FromBytes(0x5A, 0x2E, 0x86), 0.5f);
            data->redDotPoint = badge->gameObject();
        }
    }
}

// ---- the box details -------------------------------------------------------------------------------

void BuildBoxShowPage(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->GetComponent<BoxBlindShowView>();
    if (!view) view = screen->gameObject()->AddComponent<BoxBlindShowView>();
    DimBackground(screen, 0.75f, true);
    engine::Transform* content = Content(screen);
    // The frame, title bar, glow and level icon start with the pictures numbered 1, and the view
    // gets a reference to each so that it can change them for the box on show.
    engine::Image* frame =
        UIFactory::CreateImage("ShowBoxIcon", content, "Image/Box/kuang_1", {640, 1020}, {0, -20});
    frame->SetRaycastTarget(false);
    view->ShowBoxIcon = frame;
    engine::Image* titleBar =
        Picture(content, "ShowBoxTitleIcon", "Image/Box/kuang_title_1", {520, 130}, {0, 480});
    view->ShowBoxTitleIcon = titleBar;
    engine::Text* desc =
        Label(titleBar->transform(), "DescriptionText", {0, 6}, {360, 104}, 36, pal.textOnDark);
    desc->SetEnableWordWrapping(true);
    Outline(desc, pal.outline, 0.3f);
    view->DescriptionText = desc;

    engine::Image* glow = Picture(content, "ShowBoxBgIcon", "Image/Box/kuang_bg_1", {420, 420}, {0, 230});
    view->ShowBoxBgIcon = glow;
    view->bgEffect = glow->gameObject()->AddComponent<engine::UIEffect>();
    // No reference to this picture is kept, so it stays the same whichever box is shown.
    Picture(content, "Box", "Image/Box/close", {240, 240}, {0, 240});
    view->BoxLevelIcon = Picture(content, "BoxLevelIcon", "Image/Box/BOXLEVEL_1", {130, 64}, {0, 100});

    Label(content, "MustGetTitle", {-150, 30}, {240, 40}, 28, pal.text, "Guaranteed");
    // The guaranteed and grand prize cells are real ones, left active in holders of their own
    // size, unlike the inactive template for the row below.
    view->MustgetItem = BuildRewardUnit(Rect(content, "MustGet", {130, 130}, {-150, -60}), 130);
    Label(content, "GrandTitle", {150, 30}, {240, 40}, 28, pal.text, "Grand prize");
    view->GrandItem = BuildRewardUnit(Rect(content, "Grand", {130, 130}, {150, -60}), 130);

    Label(content, "NormalTitle", {0, -150}, {400, 40}, 28, pal.text, "Possible rewards");
    engine::RectTransform* normal = Rect(content, "NormalRewardContainer", {560, 110}, {0, -220});
    PrizeRow(normal, 8);
    view->NormalRewardContainer = normal;
    // Five cells of 100 with a spacing of 8 take 532 of the row's 560; a sixth would need 640.
    RewardUnit* cellTemplate = BuildRewardUnit(content, 100);
    cellTemplate->gameObject()->SetActive(false);
    view->normalRewardTemplate = cellTemplate;

    BuildDrawRow(content, kDetailsDrawRow, view);
    CloseButton(content, {290, 500}, true);
}

// ---- the "not enough" alert ------------------------------------------------------------------------

void BuildToStoreAlertPanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->GetComponent<ToStoreAlertPanel>();
    if (!view) view = screen->gameObject()->AddComponent<ToStoreAlertPanel>();
    DimBackground(screen, 0.62f, true);
    engine::Transform* content = Content(screen);
    engine::Image* card = UIFactory::CreateImage("Card", content, "UI/Panel", {580, 420});
    engine::Image* header = Picture(card->transform(), "Header", "UI/PanelHeader", {470, 84}, {0, 210});
    engine::Text* title = Label(header->transform(), "Title", {0, 2}, {440, 70}, 36, pal.textOnDark);
    Outline(title, pal.outline, 0.3f);
    view->titleText = title;
    engine::Text* desc = Label(card->transform(), "Desc", {0, -18}, {460, 100}, 28, pal.text, "", false);
    // Lets a longer message break into lines within the 460 width.
    desc->SetEnableWordWrapping(true);
    view->descText = desc;
    engine::Button* store =
        UIFactory::CreateButton("StoreButton", card->transform(), "UI/ButtonGreen", "Store", {240, 86},
                                {0, -130}, Color::FromBytes(0x1D, 0x6E, 0x55));
    store->SetTransition(engine::Selectable::Transition::Scale);
    view->storeButton = store;
    // The prompt's close button hides it with its animation (ToStoreAlertPanel wires it).
    view->closeButton = CloseButton(content, {262, 230}, false);
    view->bg = card;
    // The coin is the starting picture; the view holds the image and can set another currency's.
    engine::Image* icon = Picture(card->transform(), "CurrencyImage", "Image/RewardType/RewardBig/CoinBig2",
                                  {100, 100}, {0, 102});
    view->currencyImage = icon;
    engine::Image* descBg =
        Picture(card->transform(), "DescBg", "Image/AlertWindowPanel/alert_desc_bg_1", {490, 112}, {0, -18});
    // The background is created after the text, so it is moved to the text's place among the
    // card's children. It goes from index 4 to 1, the text becomes 2, and the message is drawn
    // over its background.
    descBg->transform()->SetSiblingIndex(desc->transform()->GetSiblingIndex());
    view->descBg = descBg;
}

// ---- the entrance ----------------------------------------------------------------------------------

engine::Button* BuildBoxBlindEntrance(engine::Transform* parent, float x, float y) {
    // The entrance is the mystery gift's feature icon: the icon hides a closed entry, locks its button
    // and routes the tap; the entrance keeps the box's badge.
    FunctionIconView* icon =
        BuildFunctionIcon(parent, "MysteryGift", "Icon/MysteryGift", {x, y}, FunctionEnum::MysteryGiftIcon);
    // The badge has to be read before the icon's reference is cleared. Clearing it leaves the
    // entrance as the badge's one holder of the two, so the icon and the entrance do not both
    // switch it on and off.
    engine::GameObject* badge = icon->redDotPoint.get();
    icon->redDotPoint = nullptr;
    auto* entrance = icon->gameObject()->AddComponent<BoxBlindEntrance>();
    entrance->redDotPoint = badge;
    return icon->button.get();
}

}  // namespace game
