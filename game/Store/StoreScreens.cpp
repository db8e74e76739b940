/*
 * Builds the widget trees of the store's screens in code and hands the widgets to the components
 * that run them. BuildStoreScreen picks a builder by screen name; each of those draws the shared
 * titled card and lays its content out at fixed offsets from the card's centre. The tabs, the VIP
 * card and the gem packs have builders of their own because more than one screen uses them.
 * Purchases do not run here: pack rows carry a StorePackCard, and taps on the VIP tiers are
 * forwarded to the VIP layer. Nothing is kept between calls except the registered template.
 */
#include "game/Store/StoreScreens.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/VPlayer.h"
#include "game/Core/Cache.h"
#include "game/Economy/RewardScreens.h"
#include "game/Economy/RewardUnit.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/BuyPropWindowPanel.h"
#include "game/Store/GameProductsPanel.h"
#include "game/Store/HeartStoreLayer.h"
#include "game/Store/PanelSlotManager.h"
#include "game/Store/ProductConfiguration.h"
#include "game/Store/QueensPlayer.h"
#include "game/Store/StorePackCard.h"
#include "game/Store/StoreSevenDayChallengeEntrance.h"
#include "game/Store/StoreSupplyStation.h"
#include "game/Store/StoreTabBtn.h"
#include "game/Store/StoreTabPanel.h"
#include "game/Store/StoreTabViewGroup.h"
#include "game/Store/VipStoreLayer.h"
#include "game/UI/Layers/BaseLayer.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Widgets/RawImageFitter.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIFactory.h"
#include "engine/video/VideoPlayer.h"

#include <array>

namespace game {

namespace {

namespace sl = screen_layout;
using engine::Color;
using engine::UIFactory;

Color Ink() {
    return Color::FromBytes(0x3A, 0x22, 0x5C);
}
Color Green() {
    return Color::FromBytes(0x1D, 0x6E, 0x55);
}

// The titled card of a store screen with its close button at "[PageObject]/CloseButton".
engine::Transform* Card(engine::Transform* screen, const std::string& title, glm::vec2 size) {
    sl::DimBackground(screen, 0.62f, true);
    engine::Transform* content = sl::Content(screen);
    engine::Image* card = UIFactory::CreateImage("Card", content, "UI/Panel", size);
    // As a raycast target the card catches taps that fall between its widgets, so they do not
    // reach the dimmed background behind it.
    card->SetRaycastTarget(true);
    // The header is centred on the card's top edge, so 44 of its 88 units reach down into the
    // card. Content near the top has to stay below size.y / 2 - 44, which is y = 476 on the
    // store's 1040-high card.
    engine::Image* header =
        sl::Picture(card->transform(), "Header", "UI/PanelHeader", {size.x * 0.78f, 88}, {0, size.y * 0.5f});
    engine::Text* caption = sl::Label(header->transform(), "Title", {0, 2}, {size.x * 0.72f, 72}, 38,
                                      engine::Theme::palette().textOnDark, title);
    sl::Outline(caption, engine::Theme::palette().outline, 0.3f);
    // A child of the content object, not of the card, which keeps the path named above. Made after
    // the card, it is drawn over the card's corner: on a 640 x 800 card it sits at (296, 420), 24
    // in from the right edge and 20 above the top.
    sl::CloseButton(content, {size.x * 0.5f - 24, size.y * 0.5f + 20}, true);
    return card->transform();
}

// A green button with an optional currency icon and its own price label.
std::pair<engine::Button*, engine::Text*> PriceButton(engine::Transform* parent, const std::string& name,
                                                      glm::vec2 size, glm::vec2 at, const char* icon,
                                                      engine::Image** iconOut = nullptr) {
    engine::Button* button = sl::Button(parent, name, "UI/ButtonGreen", "", size, at, Green());
    // With an icon the label moves right by the shift and loses twice the shift in width, so it
    // starts one unit past the icon at any button width. At 150 wide the icon spans -61 to -21 and
    // the label -20 to 60; without an icon the label is centred and 120 wide.
    const float shift = icon ? 20.0f : 0.0f;
    if (icon) {
        engine::Image* image =
            sl::Picture(button->transform(), "CurrencyImage", icon, {40, 40}, {-size.x * 0.5f + 34, 2});
        // Written only when an icon is made, so a caller that passes a pointer has to start it at
        // null.
        if (iconOut) *iconOut = image;
    }
    engine::Text* label = sl::Label(button->transform(), "Price", {shift, 2},
                                    {size.x - 30 - shift * 2, size.y - 20}, 28, Color::white());
    sl::Outline(label, Green(), 0.3f);
    return {button, label};
}

// One pack sold through the payment service: icon, name, contents line and the price button.
void PackRow(engine::Transform* parent, ProductPackageIdEnum id, const std::string& icon, glm::vec2 at,
             float width = 580) {
    // The enumerator's name is the catalogue key, the row's object name and the end of the
    // "Store.Pack." text key. Renaming an enumerator therefore means changing the catalogue and
    // the locale texts with it.
    const DigitalProduct* product = ProductConfiguration::FindGoodById(std::string(engine::EnumName(id)));
    // A pack missing from the catalogue gets no row. Positions come from the caller, so the rows
    // below do not move up and its place stays empty.
    if (!product) return;
    engine::Image* row =
        UIFactory::CreateImage(std::string(engine::EnumName(id)), parent, "UI/Panel", {width, 104}, at);
    sl::Picture(row->transform(), "Icon", icon, {80, 80}, {-width * 0.5f + 56, 0});
    // The texts keep fixed offsets while the button follows the right edge. The name ends at x =
    // 110 and the button starts at width / 2 - 165, which is 125 at a width of 580 and 115 at 560;
    // below 550 the two would overlap.
    sl::Label(row->transform(), "Name", {-40, 16}, {300, 44}, 28, Ink(),
              LocaleManager::Text("Store.Pack." + std::string(engine::EnumName(id))));
    std::string detail;
    if (!product->Packages->empty()) detail = ProductConfiguration::DescribeContents(*product->Packages);
    sl::Label(row->transform(), "Detail", {-40, -22}, {300, 34}, 20, Color::FromBytes(0x8A, 0x76, 0xA6),
              detail, false);
    auto [buy, price] =
        PriceButton(row->transform(), "BuyButton", {150, 76}, {width * 0.5f - 90, 0}, nullptr);
    auto* card = row->gameObject()->AddComponent<StorePackCard>();
    // This is the product's own ProductId, the one StorePackCard uses for the price and the
    // purchase, not the enumerator name used for the lookup above. The price label is left without
    // text here because the card's Refresh writes it.
    card->productId = product->ProductId;
    card->buyButton = buy;
    card->priceText = price;
}

StoreTabPanel* Panel(engine::Transform* group, StoreTabName name) {
    engine::RectTransform* rect =
        UIFactory::CreateStretched(std::string(engine::EnumName(name)) + "Panel", group);
    auto* panel = rect->gameObject()->AddComponent<StoreTabPanel>();
    panel->Name = name;
    // Switched off before the caller fills it, so the five panels, which share the same area, do
    // not show on top of each other. A panel's content appears once the panel is activated.
    rect->gameObject()->SetActive(false);
    return panel;
}

void BuildTabButton(engine::Transform* bar, StoreTabName name, const char* icon, const char* caption,
                    float x) {
    engine::RectTransform* cell = sl::Rect(bar, std::string(caption) + "Tab", {112, 96}, {x, 0});
    engine::Image* unselected = UIFactory::CreateImage("BGUnselected", cell, "UI/Pill", {108, 90});
    unselected->SetColor(Color::white().WithAlpha(0.55f));
    engine::Image* selected = sl::Picture(cell, "BGSelected", "UI/TabSelected", {112, 96});
    selected->gameObject()->SetActive(false);
    sl::Picture(cell, "Icon", icon, {48, 48}, {0, 14});
    engine::Image* iconSelected = sl::Picture(cell, "IconSelected", "UI/Glow", {70, 70}, {0, 14});
    // The glow is created after the icon and would cover it. The children so far are the two
    // backgrounds (0 and 1), the icon (2) and the glow (3); moving the glow to 2 pushes the icon
    // to 3, so the icon is drawn on top. Another child added before this line would change the
    // index needed.
    iconSelected->transform()->SetSiblingIndex(2);
    engine::Text* label = sl::Label(cell, "Label", {0, -28}, {108, 30}, 20, Color::white(), caption);
    sl::Outline(label, engine::Theme::palette().outline, 0.3f);
    engine::Image* dot = sl::Picture(cell, "RedDot", "UI/Badge", {26, 26}, {44, 38});
    dot->gameObject()->SetActive(false);
    auto* button = cell->gameObject()->AddComponent<engine::Button>();
    // The cell itself is a bare rectangle with no graphic, so the button borrows the unselected
    // background as its target.
    button->SetTargetGraphic(unselected);
    button->SetTransition(engine::Selectable::Transition::Scale);
    auto* tab = cell->gameObject()->AddComponent<StoreTabBtn>();
    tab->Name = name;
    tab->redDotPoint = dot->gameObject();
    tab->Label = label;
    tab->BGSelected = selected;
    tab->BGUnselected = unselected;
    tab->IconSelected = iconSelected;
}

GameProductUnit* ProductUnit(engine::Transform* container) {
    // The size has to match the cell size of the grid in BuildPropsPanel, since the offsets below
    // are chosen for it: the 120-unit reward spans y = -24 to 96 and the button -107 to -37,
    // inside the cell's -115 to 115.
    engine::Image* cell = UIFactory::CreateImage("GameProductUnit", container, "UI/Panel", {170, 230});
    auto* unit = cell->gameObject()->AddComponent<GameProductUnit>();
    RewardUnit* reward = BuildRewardUnit(cell->transform(), 120);
    reward->transform()->SetLocalPosition({0, 36, 0});
    engine::Image* coin = nullptr;
    // The coin is only the icon the unit starts with. Its image is handed to the unit along with
    // the price label, so the unit can set the currency and the price for its product.
    auto [buy, price] = PriceButton(cell->transform(), "BuyButton", {150, 70}, {0, -72}, "UI/Coin", &coin);
    unit->rewardUnit = reward;
    unit->buyButton = buy;
    unit->priceText = price;
    unit->currencyImage = coin;
    return unit;
}

void BuildHomePanel(engine::Transform* panel) {
    // The free-coin station and the business event's entrance sit above the packs.
    engine::Image* station =
        UIFactory::CreateImage("StoreSupplyStation", panel, "UI/Panel", {580, 96}, {0, 330});
    station->SetColor(Color::FromBytes(0xFF, 0xF0, 0xC8));
    // The glow is made before the coin at the same spot, so it lies behind it.
    engine::Image* light = sl::Picture(station->transform(), "Light", "UI/Glow", {90, 90}, {-230, 0});
    sl::Picture(station->transform(), "Coin", "UI/Coin", {60, 60}, {-230, 0});
    engine::Text* amount = sl::Label(station->transform(), "Amount", {-150, 0}, {110, 50}, 30, Ink());
    sl::Label(station->transform(), "Caption", {10, 0}, {220, 50}, 24, Ink(),
              LocaleManager::Text("Store.SupplyStation"));
    // The business event's entrance beside the station.
    engine::Button* challenge =
        sl::Button(station->transform(), "StoreSevenDayChallengeEntrance", "UI/ButtonGreen",
                   LocaleManager::Text("Store.Challenge"), {150, 72}, {200, 0}, Green());
    challenge->gameObject()->AddComponent<StoreSevenDayChallengeEntrance>()->button = challenge;
    auto* supply = station->gameObject()->AddComponent<StoreSupplyStation>();
    supply->lightImg = light;
    supply->coinNumText = amount;
    using P = ProductPackageIdEnum;
    // Rows are 104 high and 112 apart, which leaves 8 units between them. The first row's top edge
    // is at 272, 10 below the station's bottom edge at 282; another row in this list means
    // shifting all those under it.
    PackRow(panel, P::StarterPack, "Icon/Gift", {0, 220});
    PackRow(panel, P::MiniPack, "Icon/Gift", {0, 108});
    PackRow(panel, P::AdsBundlePack, "Icon/NoAds", {0, -4});
    PackRow(panel, P::Vip7Days, "Icon/VIP", {0, -116});
    PackRow(panel, P::Vip30Days, "Icon/VIP", {0, -228});
    PackRow(panel, P::VipPermanent, "Icon/VIP", {0, -340});
}

void BuildCurrencyPanel(engine::Transform* panel, bool coins) {
    using P = ProductPackageIdEnum;
    // Both branches must list the same number of packs: the conditional needs one array type, and
    // the declared size is 6. To add a pack to one currency, add one to the other or split the
    // arrays.
    const std::array<P, 6> packs =
        coins ? std::array{P::Coins300, P::Coins800, P::Coins1600, P::Coins3400, P::Coins5000, P::Coins8400}
              : std::array{P::Gems200, P::Gems550, P::Gems1200, P::Gems2600, P::Gems4000, P::Gems7000};
    // The index sets the place, so the array order is the order on screen: the first row is at y =
    // 290 and the sixth at 290 - 5 * 112 = -270.
    for (std::size_t i = 0; i < packs.size(); ++i)
        PackRow(panel, packs[i], coins ? "UI/Coin" : "UI/Gem", {0, 290 - 112.0f * static_cast<float>(i)});
}

void BuildPropsPanel(engine::Transform* panel) {
    engine::RectTransform* container = sl::Rect(panel, "Container", {580, 760}, {0, -20});
    auto* grid = container->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // Three columns take 3 * 170 + 2 * 20 = 550 of the container's 580 units, and three rows take
    // 3 * 230 + 2 * 20 = 730 of its 760. Nine units fit; a tenth would start a row below the
    // container.
    grid->SetCellSize({170, 230});
    grid->SetSpacing({20, 20});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    auto* products = panel->gameObject()->AddComponent<GameProductsPanel>();
    products->container = container;
    // The panel receives a function, not a finished cell: each call builds one new unit inside the
    // container it is given.
    products->itemTemplate = [](engine::Transform* box) { return ProductUnit(box); };
}

void BuildGiftBoxPanel(engine::Transform* panel) {
    engine::Image* card = UIFactory::CreateImage("SlotBox", panel, "UI/Panel", {580, 560}, {0, 100});
    sl::Picture(card->transform(), "Box", "Image/Box/BOXLEVEL_1", {130, 130}, {0, 190});
    sl::Label(card->transform(), "Caption", {0, 100}, {520, 50}, 24, Ink(),
              LocaleManager::Text("Store.GiftBox"));
    auto* model = card->gameObject()->AddComponent<PanelSlotModel>();
    auto* view = card->gameObject()->AddComponent<PanelSlotView>();
    engine::RectTransform* window = sl::Rect(card->transform(), "Reel", {540, 110}, {0, 10});
    engine::RectTransform* container = sl::Rect(window, "Rewards", {540, 100});
    auto* row = container->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(10);
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // The layout group leaves the cells' sizes alone, so a cell keeps the 90 units it was built
    // with. The reel's spacing depends on this.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    view->rewardsContainer = container;
    // These two numbers repeat the layout for the view: 90 is the size given to BuildRewardUnit
    // below and 10 is the row's spacing, so neighbouring cells are 100 apart. Change a value in
    // both places, or the view's figures no longer match where the cells stand.
    view->templateWidth = 90;
    view->spacing = 10;
    view->rewardTemplate = [](engine::Transform* box) {
        RewardUnit* unit = BuildRewardUnit(box, 90);
        // A reel cell shows only its amount ("x50"): it reads at the size of a number, outlined.
        if (engine::Text* desc = unit->numberDesc.get()) {
            desc->SetFontSize(22);
            desc->SetFontSizeMax(22);
            desc->SetFontSizeMin(14);
            desc->rectTransform()->SetSizeDelta({100, 28});
            sl::Outline(desc, Color::white(), 0.25f);
        }
        return unit;
    };
    engine::RectTransform* track = sl::Rect(card->transform(), "Scrollbar", {540, 30}, {0, -62});
    sl::Picture(track, "Track", "UI/Track", {540, 16});
    auto* reel = track->gameObject()->AddComponent<engine::Slider>();
    // The slider serves as a display: the player cannot drag it, while the view holds a reference
    // and can set it from code. Its handle is the arrow, so a change of value moves the arrow
    // along the track.
    reel->SetInteractable(false);
    engine::RectTransform* handleArea = UIFactory::CreateStretched("HandleArea", track);
    engine::Image* arrow = sl::Picture(handleArea, "Arrow", "UI/ArrowDown", {44, 44}, {0, 30});
    reel->SetHandleRect(arrow->rectTransform());
    view->scrollbar = reel;
    view->scrollbarObject = reel->gameObject();
    engine::Image* current =
        sl::Picture(card->transform(), "CurrentReward", "UI/Coin", {70, 70}, {-60, -140});
    view->currentRewardImage = current;
    view->currentRewardText = sl::Label(card->transform(), "CurrentValue", {30, -140}, {120, 50}, 32, Ink());
    // Borrowed for its icon and label layout: the label carries the spin caption and not a price,
    // so it is set once here and not handed to the view.
    auto [spin, caption] = PriceButton(card->transform(), "SlotButton", {260, 86}, {0, -225}, "Icon/Ticket");
    caption->SetText(LocaleManager::Text("Store.Spin"));
    view->slotButton = spin;
    // Added last, when the view already has its widgets, to join the view and the model on the
    // same card.
    auto* manager = card->gameObject()->AddComponent<PanelSlotManager>();
    manager->view = view;
    manager->model = model;
}

}  // namespace

void BuildStoreTabs(engine::Transform* parent) {
    engine::RectTransform* root = UIFactory::CreateStretched("StoreTabs", parent);
    auto* group = root->gameObject()->AddComponent<StoreTabViewGroup>();
    (void)group;
    // The 110 units kept free here are for the tab bar. The bar hangs from the top edge with its
    // pivot at the top and an offset of -4, so its 100 units end 104 below the edge.
    engine::RectTransform* panels = UIFactory::CreateStretched("Panels", root, {0, 0, 0, 110});
    // Each panel is created under its StoreTabName and then filled by its own builder. The bar
    // below uses the same five names, and a tab and its panel are matched by that name, so a new
    // tab needs an entry in both lists.
    BuildHomePanel(Panel(panels, StoreTabName::HOME)->transform());
    BuildCurrencyPanel(Panel(panels, StoreTabName::GOLD)->transform(), true);
    BuildPropsPanel(Panel(panels, StoreTabName::PROPS)->transform());
    BuildCurrencyPanel(Panel(panels, StoreTabName::GEMS)->transform(), false);
    BuildGiftBoxPanel(Panel(panels, StoreTabName::GIFTBOX)->transform());
    engine::RectTransform* bar =
        UIFactory::CreateRect("TabButtons", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -4}, {600, 100});
    // Tabs stand 118 apart and are 112 wide, leaving gaps of 6. The outer edges are at -292 and
    // 292, inside the 600-unit bar, so a sixth tab would need narrower cells. The caption also
    // names the tab's object.
    BuildTabButton(bar, StoreTabName::HOME, "Icon/Home", "Home", -236);
    BuildTabButton(bar, StoreTabName::GOLD, "UI/Coin", "Coins", -118);
    BuildTabButton(bar, StoreTabName::PROPS, "Icon/Ticket", "Props", 0);
    BuildTabButton(bar, StoreTabName::GEMS, "UI/Gem", "Gems", 118);
    BuildTabButton(bar, StoreTabName::GIFTBOX, "Icon/Gift", "Box", 236);
}

namespace {
// Declared early because BuildVipPanel, which is outside the unnamed namespace, calls it before
// its definition. Unnamed namespaces in one source file are the same namespace, so this names the
// function defined further down.
void BuildVipCard(VipStoreLayer* layer, engine::Transform* card);
}  // namespace

void BuildVipPanel(engine::Transform* parent) {
    auto* layer = parent->gameObject()->AddComponent<VipStoreLayer>();
    // The card is put together by hand because Card() would add a dimmed background and a close
    // button, which a tab of the home has no use for. The size matches the one BuildVip passes to
    // Card(), since BuildVipCard places everything by fixed offsets.
    engine::Image* card = UIFactory::CreateImage("Card", parent, "UI/Panel", {640, 1000}, {0, -20});
    // Scaling shrinks the card and its children together, so 640 x 1000 takes up 576 x 900 in the
    // tab while the offsets inside stay the same as on the full screen.
    card->transform()->SetLocalScale(glm::vec3(0.9f));
    engine::Image* header = sl::Picture(card->transform(), "Header", "UI/PanelHeader", {500, 88}, {0, 500});
    sl::Outline(sl::Label(header->transform(), "Title", {0, 2}, {460, 72}, 38,
                          engine::Theme::palette().textOnDark, "VIP"),
                engine::Theme::palette().outline, 0.3f);
    BuildVipCard(layer, card->transform());
}

namespace {

void BuildStorePanel(engine::Transform* screen) {
    engine::Transform* card = Card(screen, LocaleManager::Text("Store.Title"), {660, 1040});
    // The body spans y = 450 to -510 on a card that reaches from 520 to -520, so the tab bar at
    // its top stays clear of the header, whose lower edge is at 476.
    engine::RectTransform* body = sl::Rect(card, "Body", {640, 960}, {0, -30});
    BuildStoreTabs(body);
}

void BuildHeart(engine::Transform* screen) {
    // The layer is added first but gets its widgets at the end of the function, once the offers
    // exist; until then its fields are not filled.
    auto* layer = screen->gameObject()->AddComponent<HeartStoreLayer>();
    engine::Transform* card = Card(screen, LocaleManager::Text("Energy"), {600, 640});
    engine::Text* hint = sl::Label(card, "Hint", {0, 215}, {520, 60}, 26, Ink());
    hint->SetEnableWordWrapping(true);
    engine::Transform* heartRoot =
        sl::Picture(card, "HeartRoot", "Image/RewardType/ENERGY/0", {120, 120}, {0, 120})->transform();
    auto offer = [&](const char* name, const char* icon, const std::string& title, const std::string& price,
                     const char* priceIcon, float y) {
        engine::Image* row = UIFactory::CreateImage(name, card, "UI/Panel", {520, 104}, {0, y});
        row->SetColor(Color::FromBytes(0xF3, 0xE3, 0xFF));
        sl::Picture(row->transform(), "Icon", icon, {70, 70}, {-210, 0});
        sl::Label(row->transform(), "Title", {-60, 0}, {220, 50}, 28, Ink(), title);
        engine::Button* buy =
            sl::Button(row->transform(), "Button", "UI/ButtonGreen", "", {180, 80}, {150, 0}, Green());
        // The currency icon and the price share a root of their own inside the button, so both can
        // be hidden with one call while the button stays. The coin offer relies on this for its
        // free label.
        engine::RectTransform* priceRoot = sl::Rect(buy->transform(), "PriceRoot", {170, 70});
        if (priceIcon) sl::Picture(priceRoot, "Currency", priceIcon, {40, 40}, {-46, 2});
        sl::Outline(sl::Label(priceRoot, "Price", {priceIcon ? 18.0f : 0.0f, 0}, {110, 50}, 28,
                              Color::white(), price),
                    Green());
        return std::pair{buy, priceRoot};
    };
    // The amounts and prices are display text only: the layer is given the buttons and not these
    // numbers. A change here has to go together with the values applied when the button is
    // pressed.
    auto [coin, coinPrice] = offer("CoinOffer", "Image/RewardType/ENERGY/0", "+5", "100", "UI/Coin", -10);
    auto [gem, gemPrice] = offer("GemOffer", "Image/RewardType/ENERGY/0", "+100", "100", "UI/Gem", -122);
    auto [ad, adPrice] = offer("AdOffer", "Image/RewardType/ENERGY/0", "+5",
                               LocaleManager::Text("Store.Free"), "Icon/Ticket", -234);
    (void)gemPrice;
    (void)adPrice;
    // Lies in the coin button beside the price root, over the same area, and starts hidden. The
    // layer receives both objects, and showing the label means hiding the price root, or the texts
    // overlap.
    engine::Text* free = sl::Label(coin->transform(), "FreeLabel", {0, 0}, {170, 70}, 22, Color::white());
    free->gameObject()->SetActive(false);
    layer->btnCoin = coin;
    layer->btnBuy1000 = gem;
    layer->btnAd = ad;
    layer->Hint = hint;
    layer->onboardingFreeLabel = free;
    layer->onboardingHeartRoot = heartRoot->gameObject();
    layer->onboardingPriceRoot = coinPrice->gameObject();
}

VipTierButton* TierCard(engine::Transform* parent, VipStoreLayer* layer, int level,
                        const std::string& caption, float x) {
    engine::Image* bg =
        UIFactory::CreateImage("Tier" + std::to_string(level), parent, "UI/Panel", {170, 90}, {x, 0});
    bg->SetColor(Color::FromBytes(0xFF, 0xF0, 0xC8));
    // Three units larger than the card on each side, so it shows as a rim around it, and hidden
    // until the tier is selected. The caption is made after it and therefore stays readable on
    // top.
    engine::Image* mark = sl::Picture(bg->transform(), "Selected", "UI/TabSelected", {176, 96});
    mark->gameObject()->SetActive(false);
    sl::Label(bg->transform(), "Caption", {0, 0}, {160, 60}, 24, Ink(), caption);
    auto* button = bg->gameObject()->AddComponent<engine::Button>();
    button->SetTransition(engine::Selectable::Transition::Scale);
    auto* tier = bg->gameObject()->AddComponent<VipTierButton>();
    tier->level = level;
    tier->selectedMark = mark;
    // The listener holds a Ref and not the raw pointer, so a tap after the layer is gone does
    // nothing.
    engine::Ref<VipStoreLayer> ref(layer);
    button->onClick().AddListener([ref, level] {
        if (VipStoreLayer* l = ref.get()) l->OnClickVipButton(level);
    });
    return tier;
}

void BuildVipCard(VipStoreLayer* layer, engine::Transform* card) {
    // The showcase: three frames, the middle one larger and in colour.
    engine::RectTransform* show = sl::Rect(card, "QueensPlayer", {600, 260}, {0, 330});
    auto* queens = show->gameObject()->AddComponent<QueensPlayer>();
    std::array<engine::Ref<ImageFrame>, 3> frames;
    const std::array<const char*, 3> pictures{"Icon/VIP", "Icon/Roles", "Icon/Gift"};
    for (int i = 0; i < 3; ++i) {
        // Frames stand 190 apart at -190, 0 and 190, the same x positions as the tier cards below,
        // so each frame is above the card of its own tier.
        engine::RectTransform* f =
            sl::Rect(show, "Frame" + std::to_string(i + 1), {160, 220}, {-190.0f + 190.0f * i, 0});
        // Drawing order follows creation order: the yellow border first, then the picture set in
        // by 10 units so that the border shows around it, then the mark on top.
        engine::Image* border = UIFactory::CreateImage("Border", f, "UI/Panel", {160, 220});
        border->SetColor(Color::FromBytes(0xFF, 0xD2, 0x3F));
        auto* raw = engine::UIFactory::CreateStretched("Picture", f, {10, 10, 10, 10})
                        ->gameObject()
                        ->AddComponent<engine::RawImage>();
        raw->SetColor(Color::FromBytes(0xC9, 0xA2, 0xFF));
        raw->gameObject()->AddComponent<engine::UIEffect>();
        sl::Picture(f, "Mark", pictures[i], {96, 96});
        // A media frame whole (player and fitter beside it): a tier's showcase may be a video.
        f->gameObject()->AddComponent<engine::VideoPlayer>();
        f->gameObject()->AddComponent<VPlayer>();
        f->gameObject()->AddComponent<RawImageFitter>();
        auto* frame = f->gameObject()->AddComponent<ImageFrame>();
        frame->SetRawImage(raw);
        frames[i] = frame;
        // A frame previews its tier, as its card does; the preview turns the showcase.
        auto* button = f->gameObject()->AddComponent<engine::Button>();
        button->SetTransition(engine::Selectable::Transition::None);
        engine::Ref<VipStoreLayer> lref(layer);
        // A copy made for each pass, captured by value, so the first frame reports 1 and the last
        // 3. These are the levels given to TierCard below; frame and card have to agree for a tap
        // on either to preview the same tier.
        const int level = i + 1;
        button->onClick().AddListener([lref, level] {
            if (VipStoreLayer* l = lref.get()) l->OnClickVipButton(level);
        });
    }
    queens->if01 = frames[0];
    queens->if02 = frames[1];
    queens->if03 = frames[2];
    layer->queensPlayer = queens;
    engine::RectTransform* tiers = sl::Rect(card, "Tiers", {600, 100}, {0, 150});
    layer->sevenDaysVipButton = TierCard(tiers, layer, 1, LocaleManager::Text("Store.Pack.Vip7Days"), -190);
    layer->thirtyDaysVipButton = TierCard(tiers, layer, 2, LocaleManager::Text("Store.Pack.Vip30Days"), 0);
    layer->permanentVipButton =
        TierCard(tiers, layer, 3, LocaleManager::Text("Store.Pack.VipPermanent"), 190);
    engine::RectTransform* list = sl::Rect(card, "Privileges", {560, 330}, {0, -60});
    // Seven lines are made and start hidden, so unused ones leave no trace. They stand 46 apart,
    // from y = 140 down to -136, and fill the 330-unit list; the layer is given the list and not
    // the single items.
    for (int i = 0; i < 7; ++i) {
        engine::RectTransform* line =
            sl::Rect(list, "Privilege" + std::to_string(i), {560, 44}, {0, 140.0f - 46.0f * i});
        auto* item = line->gameObject()->AddComponent<PrivilegesItem>();
        // The tick and the empty mark share one position, so only one of them should be visible at
        // a time. The item gets both in order to switch between them.
        item->imgIconCheck = sl::Picture(line, "Check", "UI/Check", {34, 34}, {-255, 0});
        item->imgIconCheck->SetColor(Green());  // the white tick reads on the card's cream only in colour
        item->imgIconUncheck = sl::Picture(line, "Uncheck", "UI/Pill", {30, 30}, {-255, 0});
        engine::Text* text = sl::Label(line, "Desc", {20, 0}, {500, 40}, 22, Ink(), "", false);
        // The text starts at x = -230, just past the tick's right edge at -238. Aligned left,
        // lines of different length begin in one column.
        text->SetAlignment(engine::TextAlignment::Left);
        item->txtDesc = text;
        line->gameObject()->SetActive(false);
    }
    layer->privilegesContainer = list;
    // From left to right the row holds coin, amount, remaining time and claim button, and ends at
    // x = 275 of 280. It is almost full, so widening one part means narrowing another.
    engine::RectTransform* claim = sl::Rect(card, "DailyCoins", {560, 100}, {0, -290});
    sl::Picture(claim, "Coin", "UI/Coin", {56, 56}, {-250, 0});
    layer->dailyCoinsNumber = sl::Label(claim, "Number", {-170, 0}, {110, 50}, 28, Ink());
    layer->remaining = sl::Label(claim, "Remaining", {-10, 0}, {220, 50}, 22, Ink(), "", false);
    layer->chaimTransform = claim;
    engine::Button* claimButton =
        sl::Button(claim, "ClaimButton", "UI/ButtonGreen", LocaleManager::Text("Store.Claim"), {170, 76},
                   {190, 0}, Green());
    layer->chaimButton = claimButton;
    {
        // The buy button has the same centre as the claim row, so the two must not be visible
        // together. The layer gets the claim row and this card, which is what it needs to show one
        // or the other.
        auto [buy, price] = PriceButton(card, "BuyTier", {260, 86}, {0, -290}, nullptr);
        auto* pack = buy->gameObject()->AddComponent<StorePackCard>();
        // No productId is set here, unlike in PackRow, because the product depends on the chosen
        // tier. Refresh reads the id when it runs, so the price label follows a new id only after
        // another Refresh.
        pack->buyButton = buy;
        pack->priceText = price;
        layer->buyCard = pack;
    }
    layer->privacy = sl::Button(card, "Privacy", "UI/Pill", LocaleManager::Text("Store.Privacy"), {220, 56},
                                {-130, -420}, Color::clear());
    layer->support = sl::Button(card, "Terms", "UI/Pill", LocaleManager::Text("Store.Terms"), {220, 56},
                                {130, -420}, Color::clear());
}

void BuildVip(engine::Transform* screen) {
    auto* layer = screen->gameObject()->AddComponent<VipStoreLayer>();
    BuildVipCard(layer, Card(screen, "VIP", {640, 1000}));
}

void BuildBuyPackage(engine::Transform* screen) {
    engine::Transform* card = Card(screen, LocaleManager::Text("Store.NoAds"), {620, 460});
    sl::Label(card, "Text", {0, 130}, {540, 70}, 24, Ink(), LocaleManager::Text("Store.NoAds.Desc"), false)
        ->SetEnableWordWrapping(true);
    // At 560 the rows leave 30 units free on each side of the 620-wide card. Each row brings its
    // own StorePackCard, so this screen needs no purchase code of its own.
    PackRow(card, ProductPackageIdEnum::AdsBundlePack, "Icon/NoAds", {0, 20}, 560);
    PackRow(card, ProductPackageIdEnum::StarterPack, "Icon/Gift", {0, -100}, 560);
}

void BuildBuyWindow(engine::Transform* screen) {
    auto* window = screen->gameObject()->AddComponent<BuyPropWindowPanel>();
    engine::Transform* card = Card(screen, LocaleManager::Text("Store.Buy"), {580, 640});
    engine::Image* picture = sl::Picture(card, "RewardImage", "Icon/Gift", {140, 140}, {0, 190});
    window->rewardImage = picture;
    window->productNameText = sl::Label(card, "Name", {0, 90}, {500, 50}, 32, Ink());
    engine::Text* desc =
        sl::Label(card, "Desc", {0, 30}, {500, 70}, 22, Color::FromBytes(0x8A, 0x76, 0xA6), "", false);
    desc->SetEnableWordWrapping(true);
    window->productDescText = desc;
    window->rewardOwnedNumText = sl::Label(card, "Owned", {0, -30}, {400, 40}, 22, Ink(), "", false);
    engine::RectTransform* selector = sl::Rect(card, "BuyProductComment", {360, 90}, {0, -105});
    auto* comment = selector->gameObject()->AddComponent<BuyProductComment>();
    comment->reduceBtn = sl::Button(selector, "Reduce", "UI/ButtonGreen", "-", {80, 80}, {-130, 0}, Green());
    comment->addBtn = sl::Button(selector, "Add", "UI/ButtonGreen", "+", {80, 80}, {130, 0}, Green());
    comment->numText = sl::Label(selector, "Num", {0, 0}, {120, 60}, 36, Ink(), "1");
    // Receives the icon made inside PriceButton, so that the window can change the currency shown
    // next to the price.
    engine::Image* coin = nullptr;
    auto [buy, price] = PriceButton(card, "BuyButton", {240, 90}, {0, -220}, "UI/Coin", &coin);
    window->currencyImage = coin;
    window->priceText = price;
    window->buyButton = buy;
}

// The temporary gem store: the gem packs on a card of their own, over the screen that lacked gems.
class TemporaryGemStoreLayer : public engine::ComponentBase<TemporaryGemStoreLayer, BaseLayer> {
  public:
    LAYERS GetLayerType() const override { return LAYERS::TemporaryGemStorePanel; }
};

}  // namespace

bool BuildStoreScreen(engine::Transform* screen, const std::string& name) {
    if (name == "StorePanel") {
        BuildStorePanel(screen);
    } else if (name == "HEART") {
        BuildHeart(screen);
    } else if (name == "VIP") {
        BuildVip(screen);
    } else if (name == "BUY_PACKAGE") {
        BuildBuyPackage(screen);
    } else if (name == "BuyPropWindowPanel") {
        BuildBuyWindow(screen);
    } else {
        // An unknown name leaves the screen untouched, so the caller can go on to another builder.
        // Names are compared exactly, including case.
        return false;
    }
    return true;
}

engine::GameObject* BuildTemporaryGemStore(engine::Transform* parent) {
    engine::RectTransform* screen = UIFactory::CreateStretched("TemporaryGemStorePanel", parent);
    // This screen starts from nothing, so its page object is made here, before Card, which puts
    // the close button under that name.
    UIFactory::CreateStretched("[PageObject]", screen);
    screen->gameObject()->AddComponent<TemporaryGemStoreLayer>();
    engine::Transform* card = Card(screen, LocaleManager::Text("Store.Gems"), {640, 800});
    // The same gem rows as on the store's gem tab. They span y = 342 to -322, which fits the
    // 700-unit area made for them.
    BuildCurrencyPanel(sl::Rect(card, "Packs", {600, 700}, {0, -20}), false);
    return screen->gameObject();
}

void RegisterTemporaryGemStoreTemplate() {
    // Makes repeated calls harmless: the first registration stays in place.
    if (engine::Templates::Has("TemporaryGemStorePanel")) return;
    // Only the function is registered here; a screen is built when it is called. It is built
    // without a parent, so whoever uses the template has to place it in a hierarchy.
    engine::Templates::Register("TemporaryGemStorePanel", [] { return BuildTemporaryGemStore(nullptr); });
}

}  // namespace game
