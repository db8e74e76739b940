/*
 * Builds the role list and the character page in code, as object trees whose parts are wired into
 * the components that drive them. Small builders make the shared pieces: unlock widgets, scroll
 * lists, rarity groups and entry templates. The two public screens assemble these and hand the
 * results to RolesView, CharMainPage and CharacterPanel. Templates are left inactive and are kept
 * outside the scroll content. Most positions are offsets from the parent's centre, so the sizes
 * and offsets in one block depend on each other.
 */
#include "game/Roles/CharacterScreens.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ResDownLoad.h"
#include "game/ImagePacks/CharMainPage.h"
#include "game/ImagePacks/CharResMainTabView.h"
#include "game/ImagePacks/CharacterPageScreens.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Roles/RoleShardPanel.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterIllustrationView.h"
#include "game/Roles/CharacterIllustrationsView.h"
#include "game/Roles/CharacterMainPageItemView.h"
#include "game/Roles/CharacterMainPageItemsView.h"
#include "game/Roles/CharacterPanel.h"
#include "game/Roles/CharacterPhotoView.h"
#include "game/Roles/CharacterPhotosView.h"
#include "game/Roles/PhotoStoreScreens.h"
#include "game/Roles/RarityGroupView.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/RolesView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Scroll/GridHeightAuto.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <array>
#include <string>

namespace game {

namespace {

using namespace screen_layout;
using engine::Color;
using engine::UIFactory;

// The grid cells, the entry backdrops and the store button share the entry sizes below, so
// changing one of those moves all of them.
constexpr glm::vec2 kCardSize{640, 210};
constexpr glm::vec2 kIllustrationCell{150, 200};
constexpr glm::vec2 kPhotoCell{150, 200};

// The unlock widget of a card or an entry: lock icon, rule text, a veil over what it locks.
game::UnlockView* BuildUnlock(engine::Transform* parent, glm::vec2 size, glm::vec2 at, float fontSize,
                              engine::GameObject* veil) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* rect = Rect(parent, "UnlockView", size, at);
    auto* unlock = rect->gameObject()->AddComponent<game::UnlockView>();
    unlock->unlockSpriteId = 3;
    unlock->showInfo = ShowUnlockInfo::All;
    // The icon is a square as high as the widget, flush with its left edge, and the text takes the
    // rest. At 300 by 40 the icon is centred at -130 and ends at -110; the text is 260 wide,
    // centred at 20, and runs from -110 to 150.
    unlock->unlockImage = Picture(rect, "Icon", "", {size.y, size.y}, {-size.x / 2 + size.y / 2, 0});
    unlock->unlockSimpleText =
        Label(rect, "Text", {size.y / 2, 0}, {size.x - size.y, size.y}, fontSize, pal.text, "", false);
    // The widget gets a cover only if the caller has one.
    if (veil) unlock->coverMask = veil;
    return unlock;
}

// A vertical scroll list whose children keep their own sizes (the lists size their groups).
engine::ScrollRect* GroupList(engine::Transform* parent, const std::string& name, glm::vec2 size,
                              glm::vec2 at) {
    engine::ScrollRect* scroll = UIFactory::CreateScrollList(name, parent, size, true, 10, at);
    if (auto* layout = scroll->content()->gameObject()->GetComponent<engine::VerticalLayoutGroup>()) {
        // With height control on, the layout would override the heights that the groups take from
        // their grids.
        layout->SetChildControlHeight(false);
        layout->SetChildControlWidth(false);
        layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    }
    return scroll;
}

// A rarity group: a titled block whose grid receives the entries.
RarityGroupView* BuildRarityGroup(engine::Transform* list, const std::string& name, Rarity rarity,
                                  const std::string& title, glm::vec2 cell, float width) {
    const engine::Palette& pal = engine::Theme::palette();
    // For a cell 200 high the block is 300: the grid starts 56 below the top and ends at 256,
    // which leaves 44 beneath the first row.
    engine::RectTransform* block = Rect(list, name, {width, cell.y + 100});
    auto* group = block->gameObject()->AddComponent<RarityGroupView>();
    group->rarity = rarity;
    Label(block, "Title", {-width / 2 + 80, 0}, {150, 40}, 28, pal.textOnDark, title);
    if (auto* t = block->Find("Title")) {
        auto* r = static_cast<engine::RectTransform*>(t);
        // The title is created around the centre and then tied to the top edge, so it stays above
        // the grid when the block changes height.
        r->SetAnchors({0.5f, 1}, {0.5f, 1});
        r->SetAnchoredPosition({-width / 2 + 80, -24});
        Outline(t->gameObject()->GetComponent<engine::Text>(), pal.outline, 0.3f);
    }
    engine::RectTransform* grid = UIFactory::CreateRect("Content", block, {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                                        {0, -56}, {width - 20, cell.y});
    auto* layout = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // At a width of 660 the grid has 640 to fill: four cells of 150 with three gaps of 12 take
    // 636, and a fifth would not fit.
    layout->SetCellSize(cell);
    layout->SetSpacing({12, 12});
    grid->gameObject()->AddComponent<GridHeightAuto>();
    group->content = grid;
    // Groups start hidden, so a rarity without entries shows no empty title; the list has to turn
    // on the ones it fills.
    block->gameObject()->SetActive(false);
    return group;
}

// Makes the cell that the illustration list uses as its template. The children are created from
// back to front: inner backdrop, picture, border, marks, veil and price strip. Moving a step
// changes what covers what.
engine::GameObject* BuildIllustrationEntry(engine::Transform* parent) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* back =
        UIFactory::CreateImage("IllustrationEntry", parent, "Image/CharMainRes/lihui/R1", kIllustrationCell);
    auto* entry = back->gameObject()->AddComponent<CharacterIllustrationView>();
    entry->BGImage = back;
    entry->btnIllustration = back->gameObject()->AddComponent<engine::Button>();
    // Taking 16 off both sides gives 134 by 184, a rim of 8 all round; the picture after it is
    // inset by 12 and so stays inside this backdrop.
    entry->BGImage1 =
        Picture(back->transform(), "BG1", "Image/CharMainRes/lihui/R2", kIllustrationCell - 16.0f);
    engine::Image* icon = Picture(back->transform(), "Icon", "", kIllustrationCell - glm::vec2(24, 24));
    icon->SetPreserveAspect(true);
    entry->illustrationImage = icon;
    entry->BorderImage =
        Picture(back->transform(), "Border", "Image/CharMainRes/lihui/R3", kIllustrationCell);
    // Centred at (55, 80) with a size of 44, the check mark reaches 2 past the cell's top right
    // corner. It starts hidden, as do the promotion mark and the veil.
    engine::Image* selected = Picture(back->transform(), "Selected", "UI/Check", {44, 44},
                                      {kIllustrationCell.x / 2 - 20, kIllustrationCell.y / 2 - 20});
    selected->gameObject()->SetActive(false);
    entry->SelectedImage = selected;
    engine::Image* promotion = Picture(back->transform(), "Promotion", "Image/Role/Hot", {56, 28},
                                       {-kIllustrationCell.x / 2 + 30, kIllustrationCell.y / 2 - 16});
    promotion->gameObject()->SetActive(false);
    entry->promotionImage = promotion;
    engine::Image* veil = Picture(back->transform(), "LockVeil", "UI/White", kIllustrationCell - 12.0f);
    veil->SetColor(Color{0.1f, 0.05f, 0.2f, 0.35f});
    veil->gameObject()->SetActive(false);
    // The strip is 134 wide and runs from 54 to 94 below the centre, so it stays 6 above the
    // cell's lower edge. The veil is created before it, which keeps the price readable on a locked
    // entry.
    engine::Image* strip = Picture(back->transform(), "PriceStrip", "UI/Pill", {kIllustrationCell.x - 16, 40},
                                   {0, -kIllustrationCell.y / 2 + 26});
    game::UnlockView* unlock =
        BuildUnlock(strip->transform(), {kIllustrationCell.x - 24, 34}, {0, 0}, 20, veil->gameObject());
    unlock->unlockSimpleText->SetColor(pal.textOnDark);
    // The strip is a button of its own, apart from the one on the whole entry, and needs to be a
    // raycast target to receive taps.
    unlock->unlockInfoButton = strip->gameObject()->AddComponent<engine::Button>();
    strip->SetRaycastTarget(true);
    entry->unlockDetail = unlock;
    back->gameObject()->SetActive(false);
    return back->gameObject();
}

// Makes the owned photo cell. No unlock widget is built, since this list holds owned sets only,
// and CharacterPhotoView copes with its absence.
engine::GameObject* BuildPhotoEntry(engine::Transform* parent) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* back =
        UIFactory::CreateImage("PhotoEntry", parent, "Image/CharMainRes/xiezhen/R", kPhotoCell);
    auto* cell = back->gameObject()->AddComponent<CharacterPhotoView>();
    cell->photoBgImage = back;
    cell->photoBtn = back->gameObject()->AddComponent<engine::Button>();
    engine::Image* photo = Picture(back->transform(), "Photo", "", kPhotoCell - glm::vec2(20, 20));
    photo->SetPreserveAspect(true);
    cell->photoImage = photo;
    // The count badge and the rarity text are both centred at a height of 76 and are 32 high, so
    // they line up across the top of the cell.
    engine::Image* count = Picture(back->transform(), "Gallery", "Image/CharMainRes/xiezhen/GalleryR",
                                   {54, 32}, {kPhotoCell.x / 2 - 34, kPhotoCell.y / 2 - 24});
    cell->countBgImage = count;
    cell->photoCountText = Label(count->transform(), "Count", {0, 0}, {50, 30}, 20, pal.textOnDark);
    cell->photoRarityText = Label(back->transform(), "Rarity",
                                  {-kPhotoCell.x / 2 + 30, kPhotoCell.y / 2 - 24}, {60, 32}, 24, pal.accent);
    Outline(cell->photoRarityText.get(), pal.outline, 0.3f);
    back->gameObject()->SetActive(false);
    return back->gameObject();
}

engine::Button* StoreButton(engine::Transform* parent, const std::string& name) {
    // As large as a photo cell, because it sits in the photo grid and takes one slot there.
    engine::Button* store = Button(parent, name, "UI/ButtonPrimary", LocaleManager::Text("PhotoStore"),
                                   kPhotoCell, {0, 0}, Color::FromBytes(0xA8, 0x40, 0x0E));
    return store;
}

}  // namespace

engine::GameObject* BuildRoleCardTemplate(engine::Transform* parent) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* back = UIFactory::CreateImage("RoleCard", parent, "UI/Card", kCardSize);
    // RolesView's layout still controls heights, so the card has to state its own; without this
    // its 210 would not be kept.
    back->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(kCardSize.y);
    auto* card = back->gameObject()->AddComponent<RoleView>();
    auto* button = back->gameObject()->AddComponent<engine::Button>();
    button->SetTransition(engine::Selectable::Transition::Scale);
    card->RoleInfoButton = button;
    // The cover block on the left, over its rarity backdrop.
    engine::Image* bg = Picture(back->transform(), "RoleBg", "Image/Role/CFL1", {170, 190}, {-225, 0});
    card->RoleBg = bg;
    // The mask is 156 by 176 inside a backdrop of 170 by 190, which leaves a rim of 7 on each
    // side. The cover goes under the mask and is clipped by it; the decoration is a child of the
    // backdrop and may reach over the rim.
    engine::Image* mask = Picture(bg->transform(), "RoleBgMask", "Image/Role/CFI1", {156, 176});
    mask->gameObject()->AddComponent<engine::Mask>();
    card->RoleBgMask = mask;
    card->imageFrameCover = BuildMediaFrame(mask->transform(), "Cover", {156, 176});
    card->RoleBgDecoration = Picture(bg->transform(), "RoleBgDecoration", "Image/Role/CFD1", {170, 190});
    // Handed to the unlock widget further down as its cover, so it dims the cover block and not
    // the texts beside it.
    engine::Image* veil = Picture(bg->transform(), "LockVeil", "UI/White", {156, 176});
    veil->SetColor(Color{0.1f, 0.05f, 0.2f, 0.45f});
    veil->gameObject()->SetActive(false);
    card->imageFrameAvatar = BuildAvatarFrame(back->transform(), "Avatar", {78, 78}, {-60, 50});
    engine::Image* plate = Picture(back->transform(), "NameBg", "UI/Pill", {250, 54}, {110, 60});
    card->NameBg = plate;
    card->NameLangKey = Label(plate->transform(), "Name", {0, 2}, {230, 46}, 28, pal.textOnDark);
    Outline(card->NameLangKey.get(), pal.outline, 0.3f);
    card->RarityLangKey = Label(back->transform(), "Rarity", {270, 60}, {80, 40}, 30, pal.accent);
    Outline(card->RarityLangKey.get(), pal.outline, 0.3f);
    card->RoleInfoComboLangKey =
        Label(back->transform(), "Info", {100, 6}, {420, 34}, 22, pal.textMuted, "", false);
    card->DetailDescLangKey =
        Label(back->transform(), "Detail", {100, -32}, {420, 34}, 20, pal.text, "", false);
    card->UnlockView = BuildUnlock(back->transform(), {300, 40}, {40, -76}, 22, veil->gameObject());
    // Just a picture with a caption: it has no button of its own, and the card's button is the one
    // wired as RoleInfoButton.
    engine::Image* view = Picture(back->transform(), "ViewBtn", "UI/ButtonSecondary", {120, 48}, {240, -70});
    Label(view->transform(), "Text", {0, 2}, {110, 40}, 22, pal.textOnDark, "View");
    // Named apart from the "new" marker names, so that a new unlock lights its marker, not the dot.
    engine::Image* dot = Picture(back->transform(), "BadgeDot", "UI/Badge", {30, 30}, {300, 90});
    dot->gameObject()->SetActive(false);
    card->redDotPoint = dot->gameObject();
    // No field of the card refers to this marker, so code that lights it has to find it by its
    // name.
    engine::Image* marker = Picture(back->transform(), "New", "Image/Role/New", {80, 36}, {-270, 86});
    marker->gameObject()->SetActive(false);
    back->gameObject()->SetActive(false);
    return back->gameObject();
}

RolesView* BuildRolesView(engine::Transform* parent, glm::vec2 size, glm::vec2 at) {
    engine::ScrollRect* scroll = UIFactory::CreateScrollList("RolesView", parent, size, true, 14, at);
    auto* view = scroll->gameObject()->AddComponent<RolesView>();
    view->scrollRect = scroll;
    view->roleItemsContainer = scroll->content();
    if (auto* layout = scroll->content()->gameObject()->GetComponent<engine::VerticalLayoutGroup>()) {
        // Cards keep their width of 640 and are centred, instead of being sized by the layout.
        layout->SetChildControlWidth(false);
        layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    }
    // Built next to the scroll list and not in its content, so the template takes up no row among
    // the cards.
    view->roleViewTemplate = BuildRoleCardTemplate(scroll->transform()->parent());
    return view;
}

void BuildRolesMainPagePanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* page = screen->gameObject()->GetComponent<CharMainPage>();
    // A page component already on the screen is reused, so the object does not end up with two.
    if (!page) page = screen->gameObject()->AddComponent<CharMainPage>();
    page->showTransition = ShowTransition::FadeIn;
    engine::Transform* content = Content(screen);
    engine::Image* backdrop = Stretched(content, "Backdrop", pal.background);
    // Stops taps on empty areas from reaching whatever lies behind the page.
    backdrop->SetRaycastTarget(true);
    // Two pictures of the illustration's background that cross-fade; the group drifts with the follow.
    engine::RectTransform* group = Rect(content, "imageBGGroup", {720, 1400});
    // imageBG is created second and so lies over imageBG2. The two names differ at index 7, which
    // holds '2' in the longer one and the terminating zero in the shorter, so the test below stays
    // within both strings.
    for (const char* name : {"imageBG2", "imageBG"}) {
        engine::Image* picture = Picture(group, name, "", {720, 1400});
        // Fully transparent at first, so no blank white rectangle shows before a picture is set.
        picture->SetColor(Color{1, 1, 1, 0});
        picture->SetPreserveAspect(false);
        (name[7] == '2' ? page->imageBG2 : page->imageBG) = picture;
    }
    page->imageBGGroup = group;
    engine::Image* shade = Stretched(content, "Shade", Color{0.08f, 0.04f, 0.16f, 0.3f});
    (void)shade;

    // The carousel: one page per role, snapping, looping.
    engine::RectTransform* strip = UIFactory::CreateRect("Carousel", content, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                         {0.5f, 0.5f}, {0, 60}, {720, 1060});
    // The clear image draws nothing but gives the strip a surface that can catch drags.
    strip->gameObject()->AddComponent<engine::Image>()->SetColor(Color::clear());
    strip->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = strip->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    // The track stretches to the strip's height and starts with no width, growing from its left
    // edge as the list lays out pages.
    engine::RectTransform* track =
        UIFactory::CreateRect("Content", strip, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    scroll->SetContent(track);
    scroll->SetViewport(strip);
    auto* list = strip->gameObject()->AddComponent<engine::RecyclingList>();
    list->direction = engine::RecyclingList::Direction::Horizontal;
    list->loop = true;
    list->snapping = true;
    // Both offsets mean the middle: the page nearest the strip's centre is chosen and its own
    // centre is brought there. As a page is as wide as the strip, 720, exactly one fills the view
    // at rest.
    list->snapWatchOffset = 0.5f;
    list->snapCellCenterOffset = 0.5f;
    auto* items = strip->gameObject()->AddComponent<CharacterMainPageItemsView>();
    // The size has to match the strip's 720 by 1060. The template hangs from the page content and
    // not from the track, so it is not counted as a page.
    engine::GameObject* cell = BuildRoleShowcaseCell(content, {720, 1060});
    items->cellTemplate = cell->GetComponent<CharacterMainPageItemCellView>();
    items->scroller = list;
    page->itemsView = items;
    page->illustrationPanel = strip->gameObject();
    page->roleNameText = Label(content, "RoleName", {0, 600}, {420, 56}, 38, pal.textOnDark);
    Outline(page->roleNameText.get(), pal.outline, 0.3f);

    // The player's level over the page, and the illustration's icon with the shard pool.
    BuildHeartbeatLevelView(content, {-110, 536});
    {
        engine::Image* pill = Picture(content, "RoleShardPanel", "UI/CounterPill", {170, 60}, {236, 536});
        engine::GameObject* root = pill->gameObject();
        // Kept inactive while the component is added and wired, so that its enable step runs with
        // the label and icon already in place.
        root->SetActive(false);
        engine::Image* icon = Picture(pill->transform(), "Icon", "", {62, 62}, {-74, 2});
        icon->SetSprite(LocalResController::GetRewardSprite(PrizeType::ROLESHARDS, "", 0));
        icon->SetPreserveAspect(true);
        engine::Text* number = Label(pill->transform(), "Number", {16, 0}, {110, 50}, 26, pal.textOnDark, "x0");
        Outline(number, pal.outline, 0.25f);
        auto* shards = root->AddComponent<RoleShardPanel>();
        shards->label = number;
        shards->imageIcon = icon;
        root->SetActive(true);
        page->roleShardPanel = shards;
    }

    // The information panel, closed (scale 0) until a section button opens it.
    engine::Image* panelBack =
        Picture(content, "CharacterPanel", "Image/CharMainRes/BACKR", {700, 600}, {0, -236});
    // Keeps taps on the open panel from reaching the carousel behind it.
    panelBack->SetRaycastTarget(true);
    auto* panel = panelBack->gameObject()->AddComponent<CharacterPanel>();
    panel->BigBackgroundImage = panelBack;
    panel->NameText = Label(panelBack->transform(), "Title", {0, 265}, {400, 50}, 32, pal.textOnDark);
    Outline(panel->NameText.get(), pal.outline, 0.3f);
    page->characterPanel = panel;

    // Illustrations: one group per rarity, the rarest first.
    engine::ScrollRect* illList =
        GroupList(panelBack->transform(), "CharacterIllustrationsView", {680, 510}, {0, -30});
    // The three section views share one rectangle and take turns in it. At 510 high and 30 below
    // the centre it tops out at 225, just under the title, whose box starts at 240.
    auto* ills = illList->gameObject()->AddComponent<CharacterIllustrationsView>();
    ills->scrollRect = illList;
    // The order here is the order on screen, as the list stacks its groups in the order they are
    // created.
    for (auto [name, rarity] : std::array<std::pair<const char*, Rarity>, 5>{{{"UR", Rarity::UR},
                                                                              {"SSR", Rarity::SSR},
                                                                              {"SR", Rarity::SR},
                                                                              {"R", Rarity::R},
                                                                              {"N", Rarity::N}}})
        BuildRarityGroup(illList->content(), std::string("Group") + name, rarity, name, kIllustrationCell,
                         660);
    // A child of the panel and not of the list, so clearing or laying out the groups does not
    // touch it.
    ills->illustrationViewTemplate = BuildIllustrationEntry(panelBack->transform());
    panel->characterIllustrationsView = ills;

    // Photos: the whole owned list in one group, the store button after the last entry.
    engine::ScrollRect* photoList =
        GroupList(panelBack->transform(), "CharacterPhotosView", {680, 510}, {0, -30});
    auto* photos = photoList->gameObject()->AddComponent<CharacterPhotosView>();
    photos->scrollRect = photoList;
    // The rarity is only a placeholder: CharacterPhotosView ignores it and gives every group the
    // whole list.
    RarityGroupView* owned = BuildRarityGroup(photoList->content(), "GroupOwned", Rarity::R,
                                              LocaleManager::Text("Photos"), kPhotoCell, 660);
    // Turned on by hand because new groups start hidden and an empty list does not show its group.
    // Otherwise a player without photos would not see the store button.
    owned->gameObject()->SetActive(true);
    // Placed among the cells and known to the view by this field, which is how it survives when
    // the group is cleared.
    photos->toPhotoStoreBtn2 = StoreButton(owned->content.get(), "ToPhotoStoreBtn2");
    photos->photoViewTemplate = BuildPhotoEntry(panelBack->transform());
    panel->characterPhotosView = photos;

    // Chapter resources: a row per chapter of the role's main pack.
    panel->charResMainTabView = BuildCharResSection(panelBack->transform(), {680, 510}, {0, -30});

    // Each string serves twice, as the end of the object's name and as the key of its caption, so
    // renaming one changes both.
    const std::array<std::pair<CharMainBtnType, const char*>, 3> tabs{
        {{CharMainBtnType::Illustrations, "Illustrations"},
         {CharMainBtnType::Photos, "Photos"},
         {CharMainBtnType::Res, "GameMainRes"}}};
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Gives -228, 0 and 228. Tabs 218 wide leave gaps of 10 and span 674 of the page's 720; at
        // a height of -586 their tops lie 15 below the panel's lower edge.
        const float x = -228.0f + 228.0f * static_cast<float>(i);
        engine::Button* tab = Button(content, std::string("MainBtn") + tabs[i].second, "Image/CharMainRes/BTNR",
                                     "", {218, 70}, {x, -586}, Color::clear());
        tab->SetTransition(engine::Selectable::Transition::None);  // the button scales itself
        auto* main = tab->gameObject()->AddComponent<MainBtn>();
        main->btnType = tabs[i].first;
        main->typeBtn = tab;
        main->rarityImage = tab->gameObject()->GetComponent<engine::Image>();
        // The ring is 16 larger than the tab each way, so it shows 8 beyond every edge.
        engine::Image* mark = Picture(tab->transform(), "Selected", "UI/Ring", {234, 86});
        mark->gameObject()->SetActive(false);
        main->selectImage = mark->gameObject();
        engine::Text* caption =
            Label(tab->transform(), "TypeText", {0, 2}, {200, 56}, 28, Color::white(), LocaleManager::Text(tabs[i].second));
        Outline(caption, pal.outline, 0.3f);
        main->typeText = caption;
        page->mainBtnList.push_back(engine::Ref<MainBtn>(main));
    }
    engine::Button* close = Button(content, "CloseBtn", "UI/Close", "", {72, 72}, {310, 600}, Color::clear());
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
    // Called once all three section views are assigned. The tab matches the panel's own initial
    // value.
    panel->SetPanelActive(CharMainBtnType::Res);
    // A zero scale hides the panel without deactivating it, so its components stay enabled while
    // it is closed.
    panelBack->transform()->SetLocalScale(glm::vec3(0));
}

}  // namespace game
