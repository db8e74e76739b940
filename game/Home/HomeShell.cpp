#include "game/Home/HomeShell.h"

#include "game/Audio/Audio.h"
#include "game/Boot/BootScenes.h"
#include "game/Economy/BoxScreens.h"
#include "game/Economy/HeartPanel.h"
#include "game/Economy/RewardScreens.h"
#include "game/Gifts/ElementLevelPages.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconView.h"
#include "game/Gifts/FunctionIcons.h"
#include "game/Gifts/FunctionIconsView.h"
#include "game/Level/BlackHole/ChallengeScreens.h"
#include "game/Level/Director/GameScene.h"
#include "game/Gifts/UserLevelView.h"
#include "game/Gifts/GiftScreens.h"
#include "game/ImagePacks/GalleryTabView.h"
#include "game/ChapterPackages/ImgPackageData.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/ImagePacks/CharacterPageScreens.h"
#include "game/ImagePacks/ImagePackScreens.h"
#include "game/ImagePacks/PreviewImageLayer.h"
#include "game/LiveFeatures/LiveFeatureScreens.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/StepGuidePlacement.h"
#include "game/LiveFeatures/BizEventEnterView.h"
#include "game/Roles/RoleDialogueView.h"
#include "game/Roles/CharacterScreens.h"
#include "game/Roles/PhotoStoreScreens.h"
#include "game/Roles/RoleTab.h"
#include "game/Roles/UnlockView.h"
#include "game/Store/LoadingView.h"
#include "game/Store/StoreScreens.h"
#include "game/UI/Effects/HomeDecorations.h"
#include "game/Home/SettingsScreens.h"
#include "game/Store/QvbPageEventData.h"
#include "game/Store/QvbPublisher.h"
#include "game/UI/Layers/BaseLayer.h"
#include "game/UI/Buttons/ButtonClickCd.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/Home/CoinPanel.h"
#include "game/Home/DiamondPanel.h"
#include "game/Home/Heart.h"
#include "game/Home/Home.h"
#include "game/Home/HomeTabBtn.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/MainPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Flights/RewardFlightsSetup.h"
#include "game/UI/Layers/TabView.h"
#include "game/UI/Layers/TabViewGroup.h"
#include "game/UI/Layers/ScreenCard.h"
#include "game/UI/Layers/ScreenLayout.h"
#include "game/UI/Toasts/ToastsManager.h"
#include "game/UI/Layers/TopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/core/Time.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UIFactory.h"

#include <array>
#include <string>
#include <utility>

namespace game {

namespace {

using engine::UIFactory;

constexpr float kTabBarHeight = 150.0f;
constexpr float kTopBarHeight = 110.0f;
// The carousel starts under the level bar.
constexpr float kCarouselTopInset = 92.0f;

engine::RectTransform* RectOf(engine::Component* c) {
    return c->gameObject()->GetComponent<engine::RectTransform>();
}

engine::Text* Label(engine::Transform* parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                    const std::string& text, float fontSize, const engine::Color& color, bool bold = false,
                    engine::TextAlignment alignment = engine::TextAlignment::Center) {
    engine::RectTransform* box =
        UIFactory::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    engine::Text* label = UIFactory::CreateLabel(box, text, fontSize, color, alignment);
    label->SetRichText(true);
    label->SetBold(bold);
    return label;
}

void Outline(engine::Text* text, float width = 0.3f) {
    text->SetOutlineWidth(width);
    text->SetOutlineColor(engine::Theme::palette().outline);
}

engine::Image* Picture(engine::Transform* parent, const std::string& name, const std::string& sprite,
                       glm::vec2 size, glm::vec2 position = {0, 0}) {
    engine::Image* image = UIFactory::CreateImage(name, parent, sprite, size, position);
    image->SetRaycastTarget(false);
    return image;
}

// A round-cornered button of an icon with a caption under it, opening a screen.
engine::Button* SideButton(engine::Transform* parent, const std::string& name, const std::string& icon,
                           const std::string& caption, glm::vec2 position, LAYERS opens) {
    engine::Button* button = UIFactory::CreateButton(name, parent, "UI/SideButton", "", {112, 112}, position);
    Picture(button->transform(), "Icon", icon, {76, 76}, {0, 6});
    engine::Text* text = Label(button->transform(), "Caption", {0, -70}, {150, 34}, caption,
                               engine::Theme::type().caption, engine::Theme::palette().textOnDark, true);
    Outline(text);
    button->onClick().AddListener([opens] {
        if (Pages* pages = Pages::Instance()) pages->Open(opens);
    });
    return button;
}

// A side column of the home: its icons stacked from the top, one every kHomeColumnPitch (an icon is 112
// high with its caption under it).
constexpr float kHomeColumnPitch = 150.0f;
constexpr int kHomeColumnSlots = 6;

engine::RectTransform* HomeColumn(engine::Transform* tab, const std::string& name, float side) {
    const float height = kHomeColumnPitch * kHomeColumnSlots;
    // The first icon's centre sits 400 above the middle of the tab, beside the level bar.
    engine::RectTransform* column = UIFactory::CreateRect(name, tab, {side, 0.5f}, {side, 0.5f}, {side, 0.5f},
                                                          {0, 456.0f - height / 2}, {150, height});
    auto* stack = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    stack->SetChildAlignment(engine::TextAnchor::UpperCenter);
    stack->SetSpacing(kHomeColumnPitch - 112.0f);
    stack->SetChildControlWidth(false);
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandWidth(false);
    stack->SetChildForceExpandHeight(false);
    return column;
}

// The two pack offers sharing one slot: the mini pack, which leads to the shop's packs, and the
// advert-free pack.
void BuildPackIcons(engine::Transform* column) {
    engine::RectTransform* slot = screen_layout::Rect(column, "PackIcons", {112, 112});
    FunctionIconView* mini = BuildFunctionIcon(
        slot, "MiniPack", FunctionIconSprite(FunctionEnum::MiniPackIcon), {0, 0}, FunctionEnum::MiniPackIcon);
    FunctionIconView* adFree = BuildFunctionIcon(slot, "AdFree", FunctionIconSprite(FunctionEnum::AdFreeIcon),
                                                 {0, 0}, FunctionEnum::AdFreeIcon);
    // The feature only tells the tutorial of the tap; the icon itself opens the shop, where the pack is.
    mini->button->onClick().AddListener([] {
        const auto entry = FunctionController::GetFunctionByEnum(FunctionEnum::MiniPackIcon);
        if (!entry || entry->ComingSoon) return;
        if (OnboardingController::Enabled() && !OnboardingController::CanUse(entry)) return;
        if (TabViewGroup* tabs = TabViewGroup::Instance()) tabs->ShowTab(HomeTabName::ShopPanel, true);
    });
    auto* pair = slot->gameObject()->AddComponent<FunctionIconsView>();
    pair->functionIconMiniPack = mini;
    pair->functionIconAdFree = adFree;
}

// One counter of the top bar: a dark pill with the currency icon over its left end, the number, and
// (for coins and gems) a "+" at its right end. Each counter's footprint runs from 109 left of its centre
// (the icon) to 93 right (the "+"); the bar places them 10 apart across its 720 units.
constexpr float kPillWidth = 160.0f;
constexpr float kCounterIconX = -74.0f;
constexpr float kPlusX = 70.0f;
constexpr float kCoinCounterX = -234.0f;
constexpr float kEnergyCounterX = -22.0f;
constexpr float kGemCounterX = 178.0f;
constexpr float kSettingsX = 314.0f;

struct Counter {
    engine::RectTransform* pill = nullptr;
    engine::RectTransform* icon = nullptr;
    engine::Text* number = nullptr;
};

Counter MakeCounter(engine::Transform* bar, const std::string& name, const std::string& icon, float x) {
    Counter c;
    engine::Image* pill = Picture(bar, name, "UI/CounterPill", {kPillWidth, 60}, {x, 0});
    c.pill = RectOf(pill);
    engine::Image* iconImage = Picture(pill->transform(), "Icon", icon, {70, 70}, {kCounterIconX, 2});
    c.icon = RectOf(iconImage);
    c.number = Label(pill->transform(), "Number", {-8, 0}, {92, 54}, "0", engine::Theme::type().heading,
                     engine::Theme::palette().textOnDark, true);
    Outline(c.number, 0.25f);
    return c;
}

engine::Button* PlusButton(engine::Transform* pill) {
    engine::Button* plus = UIFactory::CreateButton("Plus", pill, "UI/Plus", "", {46, 46}, {kPlusX, 0});
    return plus;
}

TopPanel* BuildTopBar(engine::Transform* parent, HomeShellParts& parts) {
    // Anchored to the top edge by its bottom: shown at y -200 it hangs below the top, hidden at 200 it
    // sits above the screen.
    engine::RectTransform* bar = UIFactory::CreateRect("TopPanel", parent, {0, 1}, {1, 1}, {0.5f, 0},
                                                       {0, TopPanel::kShownY}, {0, kTopBarHeight});
    Counter coins = MakeCounter(bar, "CoinPanel", "UI/Coin", kCoinCounterX);
    Counter energy = MakeCounter(bar, "HeartPanel", "UI/Energy", kEnergyCounterX);
    Counter gems = MakeCounter(bar, "DiamondPanel", "UI/Gem", kGemCounterX);

    auto* coinPanel = coins.pill->gameObject()->AddComponent<CoinPanel>();
    coinPanel->label = coins.number;
    coinPanel->btnCoin = PlusButton(coins.pill);
    auto* gemPanel = gems.pill->gameObject()->AddComponent<DiamondPanel>();
    gemPanel->label = gems.number;
    gemPanel->btnDiamond = PlusButton(gems.pill);
    auto* heart = energy.number->gameObject()->AddComponent<Heart>();
    auto* heartPanel = energy.pill->gameObject()->AddComponent<HeartPanel>();
    heartPanel->btnHeart = PlusButton(energy.pill);
    heartPanel->txtHeart = energy.number;

    auto* top = bar->gameObject()->AddComponent<TopPanel>();
    top->coinPanel = coinPanel;
    top->diamondPanel = gemPanel;
    top->heartPanel = heart;
    engine::Button* settings =
        UIFactory::CreateButton("Settings", bar, "Icon/Settings", "", {64, 64}, {kSettingsX, 0});
    engine::Ref<TopPanel> owner = top;
    settings->onClick().AddListener([owner] {
        if (TopPanel* live = owner.get()) live->OnClickSettings();
    });

    parts.coins = coinPanel;
    parts.gems = gemPanel;
    parts.energy = heart;
    parts.heartPanel = heartPanel;
    parts.coinIcon = coins.icon;
    parts.gemIcon = gems.icon;
    parts.energyIcon = energy.icon;
    return top;
}

// A carousel page's start button: the difficulty skin with "Date" and its hint, the difficulty word and
// three stars above it, and the lock badge over it; the gift entry sits beside it.
ImagePackGameStartGameBtnView* BuildStartButton(engine::Transform* tab) {
    const engine::Palette& pal = engine::Theme::palette();
    const engine::TypeScale& type = engine::Theme::type();
    engine::Button* play = UIFactory::CreateButton("PlayButton", tab, "Image/ImagePackSkin/StartBtn0", "",
                                                   {300, 128}, {-50, -318}, pal.primaryDark);
    play->SetTransition(engine::Selectable::Transition::Scale);
    engine::Text* playLabel = Label(play->transform(), "Label", {0, 8}, {280, 70}, "Date", type.title,
                                    engine::Color::white(), true);
    playLabel->SetOutlineWidth(0.35f);
    playLabel->SetOutlineColor(pal.primaryDark);
    engine::Text* hint =
        Label(play->transform(), "Hint", {0, -38}, {280, 30}, "", type.caption, engine::Color::white(), true);
    Outline(hint, 0.25f);
    engine::Image* chip = Picture(tab, "Difficulty", "UI/CounterPill", {170, 44}, {-50, -232});
    engine::Text* difficulty =
        Label(chip->transform(), "Text", {0, 0}, {160, 40}, "", type.caption, engine::Color::white(), true);
    Outline(difficulty, 0.25f);
    engine::RectTransform* stars = UIFactory::CreateRect("Stars", play->transform(), {0.5f, 1}, {0.5f, 1},
                                                         {0.5f, 0.5f}, {0, 0}, {200, 40});
    for (int i = 0; i < 3; ++i)
        Picture(stars, "Star" + std::to_string(i), "UI/Star", {34, 34},
                {(static_cast<float>(i) - 1) * 40, 4});

    // The lock badge: the lock and the rule's texts over the button, hidden while the pack is playable.
    engine::RectTransform* badge = UIFactory::CreateRect("UnlockView", tab, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                         {0.5f, 0.5f}, {-50, -318}, {300, 128});
    auto* lock = badge->gameObject()->AddComponent<UnlockView>();
    lock->unlockSpriteId = 1;
    lock->unlockImage = Picture(badge, "LockIcon", "Image/lockIcon/small", {64, 64}, {-104, 0});
    lock->unlockText =
        Label(badge, "Desc", {34, 14}, {210, 40}, "", type.caption, engine::Color::white(), true);
    lock->unlockSimpleText = Label(badge, "Short", {34, -22}, {210, 32}, "", type.small,
                                   engine::Color::white().WithAlpha(0.85f), true);
    Outline(lock->unlockText.get(), 0.25f);
    Outline(lock->unlockSimpleText.get(), 0.25f);
    badge->gameObject()->SetActive(false);

    auto* start = play->gameObject()->AddComponent<ImagePackGameStartGameBtnView>();
    // A double tap starts one level, not two.
    play->gameObject()->AddComponent<ButtonClickCd>();
    start->startGameBtn = play;
    start->btnLabel = playLabel;
    start->btnHintLabel = hint;
    start->difficultyText = difficulty;
    start->stars = stars->gameObject();
    start->unlockView = lock;
    engine::Button* gifts =
        UIFactory::CreateButton("GiftOptions", tab, "UI/SideButton", "", {104, 104}, {162, -318});
    gifts->SetTransition(engine::Selectable::Transition::Scale);
    Picture(gifts->transform(), "Icon", "Icon/Gift", {74, 74}, {0, 4});
    start->viewGiftBtn = gifts;
    return start;
}

// The main tab: the pack carousel with the role pop-over, the level bar, and the two side columns.
engine::GameObject* BuildMainTab(engine::Transform* views, HomeShellParts& parts) {
    const engine::Palette& pal = engine::Theme::palette();
    const engine::TypeScale& type = engine::Theme::type();
    engine::RectTransform* tab = UIFactory::CreateStretched("HomeTabView", views);
    tab->gameObject()->AddComponent<HomeTabView>();

    engine::Image* glow = Picture(tab, "Glow", "UI/Glow", {620, 620}, {0, 120});
    glow->SetColor(pal.accent.WithAlpha(0.35f));
    // The carousel of every role's main pack under the level bar, each page with its own start button.
    BuildHomeCarousel(tab, kCarouselTopInset, [](engine::Transform* page) { return BuildStartButton(page); });

    // The player-level bar above the carousel; a tap opens the profile.
    engine::Button* levelBar =
        UIFactory::CreateButton("UserLevelView", tab, "UI/CounterPill", "", {400, 64}, {0, 415});
    levelBar->SetTransition(engine::Selectable::Transition::Scale);
    auto* levelView = levelBar->gameObject()->AddComponent<UserLevelView>();
    levelView->upgradeBtn = levelBar;
    engine::Image* badgeCircle = Picture(levelBar->transform(), "LevelBadge", "UI/Star", {84, 84}, {-186, 2});
    engine::Text* levelNumber =
        Label(badgeCircle->transform(), "Level", {0, -2}, {60, 40}, "1", type.heading, pal.textOnDark, true);
    Outline(levelNumber, 0.3f);
    levelView->currentLevel21Text = levelNumber;
    engine::Image* levelTrack = Picture(levelBar->transform(), "Track", "UI/Track", {250, 30}, {10, 0});
    engine::Image* ahead = Picture(levelTrack->transform(), "FillAhead", "UI/TrackFill", {250, 30});
    ahead->SetColor(engine::Color{1, 1, 1, 0.45f});
    engine::Image* fillBar = Picture(levelTrack->transform(), "Fill", "UI/TrackFill", {250, 30});
    for (engine::Image* f : {ahead, fillBar}) {
        f->SetType(engine::Image::Type::Filled);
        f->SetFillMethod(engine::Image::FillMethod::Horizontal);
        f->SetFillAmount(0);
    }
    levelView->fillImage2 = fillBar;
    levelView->fillImage2BG = ahead;
    engine::Text* levelFill =
        Label(levelTrack->transform(), "FillText", {0, 0}, {240, 28}, "", type.caption, pal.textOnDark, true);
    Outline(levelFill, 0.25f);
    levelView->fillText = levelFill;
    levelView->nextLevelText =
        Label(levelBar->transform(), "Next", {164, 0}, {70, 40}, "", type.caption, pal.textOnDark, true);
    engine::Ref<UserLevelView> levelRef = levelView;
    levelBar->onClick().AddListener([levelRef] {
        if (UserLevelView* live = levelRef.get()) live->UpgradeBtnClick();
    });

    // The columns hang from the screen's sides; in place they sit at x 0. Each stacks its shown icons
    // from the top, so an icon still held back by its entry or the tutorial leaves no gap.
    engine::RectTransform* left = HomeColumn(tab, "LeftColumn", 0.0f);
    engine::RectTransform* right = HomeColumn(tab, "RightColumn", 1.0f);
    // The feature icons follow the feature catalogue (shown, locked, captioned, badged); news, the
    // puzzle and the profile are no features and stay plain buttons.
    BuildFunctionIcon(left, "Challenge", "Icon/Challenge", {0, 0}, FunctionEnum::ChallengeIcon);
    BuildFunctionIcon(left, "SignIn", "Icon/Calendar", {0, 0}, FunctionEnum::SignInIcon);
    BuildFunctionIcon(left, "Tasks", "Icon/Tasks", {0, 0}, FunctionEnum::TaskIcon);
    engine::Button* news =
        SideButton(left, "News", "Icon/Mail", "News", {0, 0}, LAYERS::ANNouncementPopupPanel);
    SideButton(left, "Puzzle", "Icon/Puzzle", LocaleManager::Text("Home_Puzzle"), {0, 0},
               LAYERS::PuzzlePanel);
    SideButton(left, "Profile", "Icon/Roles", "Profile", {0, 0}, LAYERS::UserProfilePanel);
    BuildPackIcons(right);
    BuildBoxBlindEntrance(right, 0, 0);
    BuildFunctionIcon(right, "FreeChest", "Image/Box/close", {0, 0}, FunctionEnum::DailyBoxIcon);
    BuildFunctionIcon(right, "Trophies", "Icon/Trophy", {0, 0}, FunctionEnum::AchievementIcon);
    BuildFunctionIcon(right, "Event", "Icon/MysteryGift", {0, 0}, FunctionEnum::BizEventIcon);

    // The role pop-over over the carousel's top-left corner.
    BuildRolePopover(tab, -118, 322);

    // The panel's own notice badge.
    engine::Image* badge = Picture(news->transform(), "RedDot", "UI/Badge", {34, 34}, {46, 46});
    badge->gameObject()->SetActive(false);

    auto* panel = tab->gameObject()->AddComponent<MainPanel>();
    panel->MLeftRec = left;
    panel->MRightRec = right;
    panel->redPoint = badge->gameObject();
    parts.mainPanel = panel;
    DecorateMainTab(tab);
    return tab->gameObject();
}

// A tab whose screens come with later features: a card naming the tab and what it will hold.
template <class View>
void BuildSimpleTab(engine::Transform* views, const std::string& name, const std::string& icon,
                    const std::string& title, const std::string& text) {
    const engine::Palette& pal = engine::Theme::palette();
    const engine::TypeScale& type = engine::Theme::type();
    engine::RectTransform* tab = UIFactory::CreateStretched(name, views);
    tab->gameObject()->AddComponent<View>();
    engine::Image* card = Picture(tab, "Card", "UI/Panel", {560, 520}, {0, 40});
    engine::Image* header = Picture(card->transform(), "Header", "UI/PanelHeader", {460, 84}, {0, 260});
    engine::Text* heading =
        Label(header->transform(), "Title", {0, 2}, {440, 70}, title, type.heading, pal.textOnDark, true);
    Outline(heading);
    Picture(card->transform(), "Icon", icon, {190, 190}, {0, 70});
    engine::Text* body = Label(card->transform(), "Text", {0, -120}, {480, 150}, text, type.body, pal.text);
    body->SetEnableWordWrapping(true);
    tab->gameObject()->SetActive(false);
}

void BuildTabBar(engine::Transform* parent) {
    engine::RectTransform* bar =
        UIFactory::CreateRect("TabBar", parent, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kTabBarHeight});
    engine::Image* bg = UIFactory::CreateImage("Background", bar, "UI/TabBar");
    RectOf(bg)->SetAnchors({0, 0}, {1, 1});
    RectOf(bg)->SetSizeDelta({16, 0});
    bg->SetRaycastTarget(true);  // taps on the bar's gaps do not reach the views below

    struct Entry {
        HomeTabName name;
        const char* icon;
        const char* caption;
    };
    const std::array<Entry, 6> entries{{{HomeTabName::MainPanel, "Icon/Home", "Home"},
                                        {HomeTabName::GiftPanel, "Icon/Gift", "Gifts"},
                                        {HomeTabName::ShopPanel, "Icon/Shop", "Shop"},
                                        {HomeTabName::Gallery, "Icon/Gallery", "Gallery"},
                                        {HomeTabName::VIPPanel, "Icon/VIP", "VIP"},
                                        {HomeTabName::Roles, "Icon/Roles", "Roles"}}};
    const float slot = 118.0f;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const float x = (static_cast<float>(i) - 2.5f) * slot;
        engine::RectTransform* cell = UIFactory::CreateRect(std::string(e.caption) + "Tab", bar, {0.5f, 0.5f},
                                                            {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 4}, {112, 132});
        engine::Image* normal = UIFactory::CreateImage("BGNormal", cell, "UI/Pill", {104, 118});
        normal->SetColor(engine::Color::white().WithAlpha(0.35f));
        engine::Image* selected = Picture(cell, "BGSelected", "UI/TabSelected", {108, 124});
        selected->gameObject()->SetActive(false);
        engine::Image* icon = Picture(cell, "Icon", e.icon, {74, 74}, {0, 14});
        auto* effect = icon->gameObject()->AddComponent<engine::UIEffect>();
        effect->SetShadowEnabled(true);
        effect->SetShadowDistance({0, -3});
        effect->SetShadowFade(0);
        engine::Text* caption = Label(cell, "Label", {0, -42}, {112, 32}, e.caption,
                                      engine::Theme::type().caption, engine::Color::white(), true);
        Outline(caption, 0.25f);
        engine::Image* badge = Picture(cell, "RedDot", "UI/Badge", {30, 30}, {40, 50});
        badge->gameObject()->SetActive(false);

        auto* button = cell->gameObject()->AddComponent<engine::Button>();
        button->SetTargetGraphic(normal);
        button->SetTransition(engine::Selectable::Transition::Scale);
        auto* tab = cell->gameObject()->AddComponent<HomeTabBtn>();
        tab->Name = e.name;
        tab->redDotPoint = badge->gameObject();
        tab->Label = caption;
        tab->BGSelected = selected;
        tab->BGNormal = normal;
        tab->iconSelectedUIEffect = effect;
    }
}

// The home's store (the shop tab's view), which the layer manager's way to the store looks at.
engine::Ref<engine::GameObject> g_storeTab;

// The home has no store screen of its own: opening it shows the shop tab instead.
class StorePanelToShopTab : public engine::ComponentBase<StorePanelToShopTab, BaseLayer> {
  public:
    LAYERS GetLayerType() const override { return LAYERS::StorePanel; }

  protected:
    void Awake() override { builtAt_ = engine::Time::frameCount(); }
    void OnEnable() override {
        // Enabled while the scene is built: nothing was asked for.
        if (engine::Time::frameCount() <= builtAt_ + 1) return;
        gameObject()->SetActive(false);
        if (PagesServices::ShowShopTab) PagesServices::ShowShopTab();
    }

  private:
    std::int64_t builtAt_ = 0;
};

// The business event's entry and event pages and the role dialogue over them.
bool BuildEventScreen(engine::Transform* screen, const std::string& name) {
    if (name == "BizEventEnterPanel") {
        BuildBizEventEnterPanel(screen);
    } else if (name == "BizEventPanel") {
        BuildBizEventPanel(screen);
    } else if (name == "DialoguePanel") {
        BuildDialoguePanel(screen);
    } else {
        return false;
    }
    return true;
}

}  // namespace

HomeShellParts BuildHomeShell(engine::Transform* canvasRoot) {
    HomeShellParts parts;
    engine::RectTransform* homeRoot = UIFactory::CreateStretched("Home", canvasRoot);
    parts.home = homeRoot->gameObject()->AddComponent<Home>();

    engine::RectTransform* views =
        UIFactory::CreateStretched("TabViews", homeRoot, {0, kTabBarHeight, 0, kTopBarHeight + 100});
    parts.tabs = views->gameObject()->AddComponent<TabViewGroup>();
    BuildMainTab(views, parts);
    {
        engine::RectTransform* gifts = UIFactory::CreateStretched("GiftTabView", views);
        gifts->gameObject()->AddComponent<GiftTabView>();
        BuildGiftTabContent(gifts);
        // The home's form of the gift page: it runs the gift page's step guide.
        BuildStepGuide(gifts, LAYERS::ElementPanel);
        gifts->gameObject()->SetActive(false);
    }
    {
        // The shop tab holds the store itself: the way to the store shows it on the tab a caller chose.
        engine::RectTransform* shop = UIFactory::CreateStretched("StoreTabView", views);
        shop->gameObject()->AddComponent<StoreTabView>();
        BuildStoreTabs(shop);
        g_storeTab = shop->gameObject();
        shop->gameObject()->SetActive(false);
    }
    BuildGalleryTab(views);
    {
        // The VIP tab is the VIP screen itself.
        engine::RectTransform* vip = UIFactory::CreateStretched("VipTabView", views);
        vip->gameObject()->AddComponent<VipTabView>();
        BuildVipPanel(vip);
        vip->gameObject()->SetActive(false);
    }
    RoleTab::Build(views);

    // The day's sign-in opens from the home's popup queue (Home adds it), not from a QiandaoBtn of its
    // own: two openers would race the queue's order.
    parts.topPanel = BuildTopBar(homeRoot, parts);
    BuildTabBar(homeRoot);
    return parts;
}

void BuildScreenCards(Pages* pages) {
    if (!pages) return;
    pages->StorePanelObj = g_storeTab.get();
    engine::Transform* root = pages->transform();
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* screen = root->GetChild(i);
        engine::Transform* content = screen->Find("[PageObject]");
        if (!content || content->childCount() > 0) continue;
        const std::string name = screen->gameObject()->name();
        // The sign-in, the tasks and the free chest.
        if (BuildLiveFeatureScreen(screen)) continue;
        // The reward screens have layouts of their own.
        if (name == "ShowRewardsView") {
            BuildShowRewardsView(screen);
            continue;
        }
        if (name == "ShowRewardView") {
            BuildShowRewardView(screen);
            continue;
        }
        if (name == "ElementUpgradePanel") {
            BuildElementsUpgradeView(screen);
            continue;
        }
        if (name == "GameElementOptionsView") {
            BuildGameElementOptionsView(screen, false);
            continue;
        }
        // The gift-level warning before a Hard date.
        if (name == "ElementLevelMaybeLowWarning") {
            BuildElementLevelLowWarning(screen);
            continue;
        }
        if (name == "RolePhotoShowPanel") {
            BuildRolePhotoShowPanel(screen);
            continue;
        }
        // The photo store, its group lists and the resource preview.
        if (name == "RoleResStorePanel") {
            BuildRoleResStorePanel(screen);
            continue;
        }
        if (name == "RoleResStoreGroupMore") {
            BuildRoleResStoreGroupMore(screen);
            continue;
        }
        if (name == "PreviewPanel") {
            BuildRoleResPreviewPanel(screen);
            continue;
        }
        // A pack's chapters with their photos and videos.
        if (name == "IMAGEPACKDETIAL") {
            BuildPackDetailScreen(screen);
            continue;
        }
        // The full-screen preview of a chapter's photo or video.
        if (name == "PREVIEW_IMAGE") {
            PreviewImageLayer::Build(screen);
            continue;
        }
        // The received pictures' card deal and its result grid.
        if (name == "MINILOADING") {
            BuildMiniLoadingScreen(screen);
            continue;
        }
        if (name == "MINIRESULT") {
            BuildMiniResultScreen(screen);
            continue;
        }
        // The character page a role card opens.
        if (name == "RolesMainPagePanel") {
            BuildRolesMainPagePanel(screen);
            continue;
        }
        // The mystery gift box's screens.
        if (name == "OpenBoxView") {
            BuildOpenBoxView(screen);
            continue;
        }
        if (name == "BoxesShowPage") {
            BuildBoxesShowPage(screen);
            continue;
        }
        if (name == "BoxShowPage") {
            BuildBoxShowPage(screen);
            continue;
        }
        if (name == "ToStoreAlertPanel") {
            BuildToStoreAlertPanel(screen);
            continue;
        }
        if (name == "StorePanel") {
            screen->gameObject()->AddComponent<StorePanelToShopTab>();
            continue;
        }
        // The energy store, the VIP screen, the no-ads package and the buy window.
        if (BuildStoreScreen(screen, name)) continue;
        if (name == "UserProfilePanel") {
            AddScreenCard(screen);
            screen_layout::DimBackground(screen, 0.62f);
            BuildProfilePanel(screen);
            continue;
        }
        if (name == "SETTING") {
            AddScreenCard(screen);
            screen_layout::DimBackground(screen, 0.62f);
            BuildSettingsPanel(screen, true);
            continue;
        }
        if (BuildEventScreen(screen, name)) continue;
        // The black-hole challenge's entry and its ticket screen.
        if (name == "CHALLENGESTART") {
            BuildChallengeStartScreen(screen);
            continue;
        }
        if (name == "TICKETGET") {
            BuildChallengeTicketScreen(screen);
            continue;
        }
        if (name == "LoadingView") {
            LoadingView::Install(screen);
            if (engine::Transform* card = content->Find("Card")) BuildLoadLights(card, {0, -50});
            continue;
        }
        BuildScreenCard(screen);
    }
}

void BuildHomeScene(engine::Transform* canvasRoot) {
    HomeShellParts shell = BuildHomeShell(canvasRoot);
    // The screens open and hide through the layer manager above the shell, toasts above the screens.
    BuildScreenCards(BuildPagesRoot(canvasRoot));
    // Reward flights draw over everything, the reward screens included.
    RewardFlightTargets targets;
    targets.coin = shell.coinIcon;
    targets.gem = shell.gemIcon;
    targets.energy = shell.energyIcon;
    BuildRewardFlights(canvasRoot, targets);
}

void InstallHomeScenes() {
    BootScenes::SetMainSceneContent(&BuildHomeScene);
    GameScene::SetSettingsPanelBuilder(
        [](engine::Transform* canvasRoot, GamePanel* hud) { BuildLevelSettingsPanel(canvasRoot, hud); });
}

void InstallHomeServices() {
    PagesServices::IsHomeActive = [] {
        Home* home = Home::Instance();
        return home && home->isActiveAndEnabled();
    };
    PagesServices::ShowShopTab = [] {
        if (Home::Instance()) TabViewGroup::Instance()->ShowTab(HomeTabName::ShopPanel, true);
    };
    PagesServices::MarkSignInClosed = [] { OnboardingController::MarkSignInClosed(); };
    PagesServices::PublishPageEvent = [](std::string_view pageName) {
        QvbPublisher::PublishEvent(QvbPageEventData(std::string(pageName)));
    };
}

}  // namespace game
