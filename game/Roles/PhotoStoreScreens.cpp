/*
 * Builds the object trees of the photo store, of a group's full list and of the preview pager in
 * code, and hands the parts to the view components through their public fields. Each screen
 * builder finds or adds its view, dims the background, then builds its content from the shared
 * helpers above it. Cells and pages are made once, wired and switched off, to serve as templates
 * for the views. Creation order matters, because later siblings lie over earlier ones.
 */
#include "game/Roles/PhotoStoreScreens.h"
#include "game/ChapterPackages/MediaFrameBuilder.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterPhotoStoreView.h"
#include "game/ChapterPackages/ResDownLoad.h"
#include "game/Roles/RoleResCellView.h"
#include "game/Roles/RoleResPreviewView.h"
#include "game/Roles/RoleRessTabView.h"
#include "game/Roles/RoleResStoreGroupMoreView.h"
#include "game/Roles/RoleResStoreGroupView.h"
#include "game/Roles/RoleResStoreRoleInfo.h"
#include "game/Roles/RoleResStoreView.h"
#include "game/Roles/RoleSmallWrapView.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/RoleViewSimple.h"
#include "game/Roles/RolesSmallView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <string>

namespace game {

namespace {

using namespace screen_layout;
using engine::Color;
using engine::UIFactory;

// One size for the store's rows and the full list's grid; the row width, the group height and the
// number of columns are all matched to it.
constexpr glm::vec2 kCell{150, 214};
// Fits a title line above a row of cells. Measured from the card's centre the card reaches ±146,
// the 44-high title at 118 covers 96 to 140, and the 214-high row at -22 covers -129 to 85.
constexpr float kGroupHeight = 292;

// The store screens' own smaller close button (72 × 72, named "CloseBtn").
engine::Button* StoreCloseButton(engine::Transform* parent, glm::vec2 at) {
    engine::Button* close = Button(parent, "CloseBtn", "UI/Close", "", {72, 72}, at, Color::clear());
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
    return close;
}

// A row of cells laid out left to right.
engine::RectTransform* CellRow(engine::Transform* parent, const std::string& name, glm::vec2 size,
                               glm::vec2 at) {
    engine::RectTransform* row = Rect(parent, name, size, at);
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(10);
    layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    // With expansion and size control off, the cells keep their own size and a short row stays
    // packed to the left instead of spreading out.
    layout->SetChildForceExpandWidth(false);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    return row;
}

// The role pop-over below the role panel: a backdrop that closes it, the list of reduced role cards.
RolesSmallView* BuildRolesPopOver(engine::Transform* window, RoleResStoreGroupMoreView* groupView) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* overlayImage = UIFactory::CreateImage("RolesOverlay", window, "UI/White");
    auto* overlayRect = static_cast<engine::RectTransform*>(overlayImage->transform());
    // Far larger than the 700 × 1060 window, so the backdrop also covers the area around it.
    overlayRect->SetSizeDelta({2000, 3000});
    overlayImage->SetColor(Color{0, 0, 0, 0.35f});
    auto* overlay = overlayImage->gameObject()->AddComponent<engine::Button>();
    engine::Image* pop = Picture(window, "RolesPopOver", "UI/Panel", {620, 560}, {0, 120});
    pop->SetRaycastTarget(true);
    // With the pivot on the top edge the panel hangs down from its position, so BuildRoleInfo can
    // place it under the pill by its top alone.
    static_cast<engine::RectTransform*>(pop->transform())->SetPivot({0.5f, 1.0f});
    auto* view = pop->gameObject()->AddComponent<RolesSmallView>();
    view->popOverObj = pop->gameObject();
    view->bgOverlay = overlay;
    view->groupView = groupView;
    engine::ScrollRect* list =
        UIFactory::CreateScrollList("Roles", pop->transform(), {580, 430}, true, 8, {0, -250});
    view->scrollRect2 = list;
    // The single role card that serves as the template. The wrap component holds the highlight and
    // refers to the card component beside it, which holds the avatar and the name.
    engine::Image* cellBack = Picture(pop->transform(), "RoleCell", "UI/Card", {560, 84});
    cellBack->SetRaycastTarget(true);
    // Gives the list's layout a fixed row height to work with, equal to the picture's own 84.
    cellBack->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(84);
    cellBack->gameObject()->AddComponent<engine::Button>()->SetTransition(
        engine::Selectable::Transition::Scale);
    auto* wrap = cellBack->gameObject()->AddComponent<RoleSmallWrapView>();
    // At 570 × 94 around a 560 × 84 card, the ring stands out by 5 units on every side. It starts
    // hidden.
    engine::Image* frame = Picture(cellBack->transform(), "Highlight", "UI/Ring", {570, 94});
    frame->gameObject()->SetActive(false);
    wrap->bgFrame = frame->gameObject();
    auto* card = cellBack->gameObject()->AddComponent<RoleViewSimple>();
    engine::RectTransform* avatar = Rect(cellBack->transform(), "Avatar", {66, 66}, {-230, 0});
    Picture(avatar, "Back", "UI/Circle", {66, 66});
    card->imageFrameAvatar = BuildMediaFrame(avatar, "Frame", {60, 60});
    card->NameLangKey = Label(cellBack->transform(), "Name", {40, 0}, {420, 50}, 28, pal.text);
    wrap->roleInfoView = card;
    // Switched off only after its parts are wired, so copies of it start inactive and have to be
    // activated by whoever makes them.
    cellBack->gameObject()->SetActive(false);
    view->roleViewSimpleTemplate = cellBack->gameObject();
    // Only the hide button is made here; the matching show button sits outside the panel and is
    // added by BuildRoleInfo.
    engine::Button* hide = Button(pop->transform(), "HideMoreBtn", "UI/ButtonSecondary", "", {200, 56},
                                  {0, -30}, Color::FromBytes(0x22, 0x4F, 0x9E));
    view->hideMoreButton = hide;
    view->hideMoreText = Label(hide->transform(), "Text", {0, 2}, {190, 48}, 24, pal.textOnDark);
    overlayImage->transform()->SetSiblingIndex(pop->transform()->GetSiblingIndex());
    return view;
}

// Builds the pill with the current role, the button beside it and the pop-over they lead to.
// groupView is passed on to the pop-over and is null for the store's main screen, which has no
// such view.
RoleResStoreRoleInfo* BuildRoleInfo(engine::Transform* window, glm::vec2 at,
                                    RoleResStoreGroupMoreView* groupView) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* pill = Picture(window, "RoleInfo", "UI/Pill", {300, 64}, at);
    pill->SetRaycastTarget(true);
    auto* info = pill->gameObject()->AddComponent<RoleResStoreRoleInfo>();
    info->selectRoleBtn = pill->gameObject()->AddComponent<engine::Button>();
    // The pill has two alternative contents, a role with icon and name or the text for no role,
    // each under its own object so that they can be switched separately.
    engine::RectTransform* shown = Rect(pill->transform(), "Role", {300, 64});
    info->currentRoleImg = Picture(shown, "Icon", "UI/Circle", {54, 54}, {-115, 0});
    info->currentRoleNameText = Label(shown, "Name", {30, 0}, {220, 50}, 26, pal.textOnDark);
    info->roleContainer = shown->gameObject();
    engine::Text* none =
        Label(pill->transform(), "NoRole", {0, 0}, {280, 50}, 26, pal.textOnDark, "All characters");
    info->noneRoleContainer = none->gameObject();
    // Placed relative to the pill: with the pill at x = -80 it covers -230 to 70, and the 150-wide
    // button at 160 covers 85 to 235, leaving a gap of 15.
    engine::Button* show = Button(window, "ShowMoreBtn", "UI/ButtonSecondary", "", {150, 56},
                                  {at.x + 240, at.y}, Color::FromBytes(0x22, 0x4F, 0x9E));
    RolesSmallView* roles = BuildRolesPopOver(window, groupView);
    // Replaces the position given at creation. With the pill at y = 440 the panel's top edge comes
    // to 400, 8 units below the pill's lower edge at 408.
    static_cast<engine::RectTransform*>(roles->popOverObj->transform())->SetAnchoredPosition({0, at.y - 40});
    roles->showMoreButton = show;
    roles->showMoreText = Label(show->transform(), "Text", {0, 2}, {140, 48}, 24, pal.textOnDark);
    // The callback is stored in the pill's component and could outlive the pop-over, so it holds a
    // Ref and does nothing once the view is gone.
    engine::Ref<RolesSmallView> ref(roles);
    info->onSelectRole = [ref] {
        if (RolesSmallView* view = ref.get()) view->OnShowMoreButtonClick();
    };
    return info;
}

// The cell template is shared between groups: each group only refers to it, so a change made to
// the template itself would show in all of them.
RoleResStoreGroupView* BuildGroup(engine::Transform* parent, const std::string& name,
                                  RoleResStoreGroupType type, engine::GameObject* cellTemplate) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* card = Picture(parent, name, "UI/Card", {660, kGroupHeight});
    // The card stands in a scroll list, whose layout reads this height.
    card->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(kGroupHeight);
    auto* group = card->gameObject()->AddComponent<RoleResStoreGroupView>();
    group->groupType = type;
    group->groupNameText = Label(card->transform(), "Title", {-150, 118}, {330, 44}, 28, pal.text);
    engine::Button* more = Button(card->transform(), "MoreBtn", "UI/ButtonSecondary", "More", {120, 50},
                                  {250, 118}, Color::FromBytes(0x22, 0x4F, 0x9E));
    group->moreButton = more;
    // Four cells fill the row exactly: 4 × 150 + 3 × 10 = 630.
    group->itemContainer = CellRow(card->transform(), "Cells", {630, kCell.y}, {0, -22});
    group->itemView = cellTemplate;
    // Centred on the same spot as the cells, since it stands in for them when the group has
    // nothing to sell. It starts hidden.
    engine::Text* soldOut =
        Label(card->transform(), "SoldOut", {0, -22}, {600, 60}, 30, pal.textMuted, "Sold out");
    soldOut->gameObject()->SetActive(false);
    group->soldOut = soldOut->gameObject();
    // For the other types discountIcon stays unset and discountImages empty.
    if (type == RoleResStoreGroupType::Discount) {
        engine::Image* badge =
            Picture(card->transform(), "DiscountIcon", "Image/CharMainRes/Discount1", {56, 56}, {-300, 118});
        group->discountIcon = badge;
        // Images the library lacks are skipped, so the list may hold none, one or two, and a
        // position in it does not tell which image it is: without the first, the second moves to
        // index 0.
        for (const char* key : {"Image/CharMainRes/Discount1", "Image/CharMainRes/Discount2"})
            if (engine::SpriteLibrary::Has(key))
                group->discountImages.push_back(engine::SpriteLibrary::GetShared(key));
    }
    return group;
}

}  // namespace

// Takes no position: the frame is centred in its parent, and a caller who wants it elsewhere moves
// it afterwards.
ImageFrame* BuildMediaFrame(engine::Transform* parent, const std::string& name, glm::vec2 size) {
    engine::RectTransform* rect = Rect(parent, name, size);
    // Every picture it is given shows at full colour and every reset hides it again.
    return AddMediaFrame(rect->gameObject(), {.empty = MediaFrameParts::Empty::ClearTexture});
}

// The mask cuts the square frame to a circle. The border is made beside the mask, not inside it,
// because it is 8% larger and would be cut off: for a 40-unit avatar it measures 43.2.
ImageFrame* BuildAvatarFrame(engine::Transform* parent, const std::string& name, glm::vec2 size, glm::vec2 at) {
    engine::Image* mask = Picture(parent, name, "UI/Circle", size, at);
    mask->gameObject()->AddComponent<engine::Mask>();
    ImageFrame* frame = BuildMediaFrame(mask->transform(), "Frame", size);
    engine::Image* border = Picture(parent, name + "Border", "", size * 1.08f, at);
    // The border lies over the avatar, so it must not catch taps meant for what is beneath it.
    border->SetRaycastTarget(false);
    frame->MaskImage = mask;
    frame->BorderImage = border;
    return frame;
}

// Builds a complete store cell and leaves it active; both callers switch it off to use it as a
// template. Offsets are counted from the centre, so w / 2 and h / 2 are the edges and the badges
// keep to their corners at other sizes.
CharacterPhotoStoreView* BuildPhotoStoreCell(engine::Transform* parent, glm::vec2 size) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* back = UIFactory::CreateImage("PhotoCell", parent, "Image/CharMainRes/xiezhen/BigR", size);
    auto* cell = back->gameObject()->AddComponent<CharacterPhotoStoreView>();
    cell->photoBgImage = back;
    // The cell grows in when it shows, so its button tints rather than scales.
    cell->photoBtn = back->gameObject()->AddComponent<engine::Button>();
    const float w = size.x;
    const float h = size.y;
    // For a 150 × 214 cell the photo is 130 × 150 and covers -57 to 93 vertically, leaving 14
    // units above it and 50 below for the price.
    cell->photoImage = Picture(back->transform(), "Photo", "UI/Card", {w - 20, h - 64}, {0, 18});
    // Made after the photo and before the badges, so this pale layer washes out the picture but
    // leaves the count, rarity and price readable.
    engine::Image* veil = Picture(back->transform(), "OwnedMask", "", {w, h});
    veil->SetColor(Color{1, 1, 1, 0.35f});
    veil->gameObject()->SetActive(false);
    cell->photoBgImageMask = veil;
    engine::Image* gallery = Picture(back->transform(), "Gallery", "Image/CharMainRes/xiezhen/GalleryR",
                                     {54, 32}, {w / 2 - 34, h / 2 - 24});
    cell->galleryImage = gallery;
    // A child of the gallery badge, so it moves and hides together with it.
    cell->photoCountText = Label(gallery->transform(), "Count", {0, 0}, {50, 30}, 20, pal.textOnDark);
    cell->photoRarityText =
        Label(back->transform(), "Rarity", {-w / 2 + 30, h / 2 - 24}, {60, 32}, 24, pal.accent);
    Outline(cell->photoRarityText.get(), pal.outline, 0.3f);
    // Sits across the photo's lower left corner; in a 214-high cell its centre is at -107 + 58 =
    // -49, just above the photo's lower edge at -57.
    engine::RectTransform* avatarRect =
        Rect(back->transform(), "Avatar", {44, 44}, {-w / 2 + 28, -h / 2 + 58});
    auto* avatar = avatarRect->gameObject()->AddComponent<RoleView>();
    avatar->imageFrameAvatar = BuildAvatarFrame(avatarRect, "Image", {40, 40});
    cell->roleAvatarView = avatar;
    // The strip at the bottom edge: 40 high and centred 22 above the edge, it ends 2 units inside
    // the cell and, at -65, stays below the photo.
    engine::RectTransform* price = Rect(back->transform(), "Price", {w - 10, 40}, {0, -h / 2 + 22});
    auto* unlock = price->gameObject()->AddComponent<UnlockView>();
    unlock->unlockSpriteId = 3;
    unlock->showInfo = ShowUnlockInfo::All;
    unlock->unlockImage = Picture(price, "Icon", "UI/Gem", {30, 30}, {-38, 0});
    unlock->unlockSimpleText = Label(price, "Text", {14, 0}, {90, 34}, 24, pal.text);
    cell->unlockDetail = unlock;
    engine::Image* discount = Picture(back->transform(), "Discount", "Image/CharMainRes/Discount1", {56, 56},
                                      {w / 2 - 24, h / 2 - 70});
    // Hiding the badge hides its text too, as that is its child.
    discount->gameObject()->SetActive(false);
    cell->discountMask = discount->gameObject();
    cell->discountText = Label(discount->transform(), "Text", {0, 0}, {52, 30}, 20, pal.textOnDark);
    Outline(cell->discountText.get(), pal.outline, 0.3f);
    cell->originalPriceText =
        Label(back->transform(), "OriginalPrice", {w / 2 - 36, -h / 2 + 52}, {70, 26}, 18, pal.textMuted);
    // The original price is not part of the badge, so it has to be shown and hidden separately.
    cell->originalPriceText->gameObject()->SetActive(false);
    return cell;
}

void BuildRoleResStorePanel(engine::Transform* screen) {
    // A screen that already carries its view keeps it, along with whatever was set on it; a second
    // component would split the wiring between two.
    auto* view = screen->gameObject()->GetComponent<RoleResStoreView>();
    if (!view) view = screen->gameObject()->AddComponent<RoleResStoreView>();
    DimBackground(screen, 0.7f);
    engine::Transform* content = Content(screen);
    engine::RectTransform* window = Window(content, LocaleManager::Text("PhotoStore"), {700, 1060});
    engine::ScrollRect* scroll =
        UIFactory::CreateScrollList("Groups", window, {680, 860}, true, 12, {0, -70});
    // The one template for all six groups. Its parent is the window, not the scroll content, so
    // the list's layout does not give it a place.
    CharacterPhotoStoreView* cell = BuildPhotoStoreCell(window, kCell);
    cell->gameObject()->SetActive(false);
    // The order here is the order from top to bottom. The three normal groups have the same type
    // and differ only in name and position.
    const std::pair<const char*, RoleResStoreGroupType> groups[] = {
        {"DiscountGroup", RoleResStoreGroupType::Discount}, {"VIPGroup", RoleResStoreGroupType::VIP},
        {"BizEventGroup", RoleResStoreGroupType::BizEvent}, {"NormalGroup1", RoleResStoreGroupType::Normal},
        {"NormalGroup2", RoleResStoreGroupType::Normal},    {"NormalGroup3", RoleResStoreGroupType::Normal}};
    for (const auto& [name, type] : groups)
        view->characterPhotosView.push_back(BuildGroup(scroll->content(), name, type, cell->gameObject()));
    // Over the groups, so that its pop-over covers them.
    view->roleInfo = BuildRoleInfo(window, {-80, 440}, nullptr);
    // Made last, so the window's other parts do not cover it.
    StoreCloseButton(content, {320, 500});
}

void BuildRoleResStoreGroupMore(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->GetComponent<RoleResStoreGroupMoreView>();
    if (!view) view = screen->gameObject()->AddComponent<RoleResStoreGroupMoreView>();
    DimBackground(screen, 0.7f);
    engine::Transform* content = Content(screen);
    engine::RectTransform* window = Window(content, LocaleManager::Text("AllGroup"), {700, 1060});
    // The window's own title doubles as the group's name, so the view can change the heading. If
    // the path is not found, groupNameText stays unset.
    if (engine::Transform* title = window->Find("Header/Title"))
        view->groupNameText = title->gameObject()->GetComponent<engine::Text>();
    engine::ScrollRect* scroll =
        UIFactory::CreateScrollList("Photos", window, {680, 860}, true, 12, {0, -70});
    // Four cells to a row.
    auto* grid = scroll->content()->gameObject()->GetComponent<engine::VerticalLayoutGroup>();
    // The scroll list comes with a vertical layout. It is switched off because two layout groups
    // on one object would both position the same children.
    if (grid) grid->SetEnabled(false);
    auto* layout = scroll->content()->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // Four cells need 4 × 150 + 3 × 12 = 636 of the list's 680 units; a fifth would need 798.
    layout->SetCellSize(kCell);
    layout->SetSpacing({12, 12});
    view->itemContainer = scroll->content();
    // Kept outside the grid's container, where the template would otherwise be one of its
    // children.
    CharacterPhotoStoreView* cell = BuildPhotoStoreCell(window, kCell);
    cell->gameObject()->SetActive(false);
    view->itemView = cell->gameObject();
    engine::Text* tip = Label(window, "TipText", {0, 0}, {600, 60}, 30, pal.textMuted,
                              LocaleManager::Text("PhotoStoreEmpty"));
    tip->gameObject()->SetActive(false);
    view->tipText = tip->gameObject();
    // Built after the list so that the role pop-over lies over the photos. Here the pop-over gets
    // this view.
    view->roleInfo = BuildRoleInfo(window, {-80, 440}, view);
    StoreCloseButton(content, {320, 500});
}

void BuildRoleResPreviewPanel(engine::Transform* screen) {
    auto* view = screen->gameObject()->GetComponent<RoleResPreviewView>();
    if (!view) view = screen->gameObject()->AddComponent<RoleResPreviewView>();
    DimBackground(screen, 0.9f);
    engine::Transform* content = Content(screen);
    constexpr glm::vec2 kPage{700, 1040};
    // The pager: one full page per resource, snapping, looping when there are two or more.
    engine::RectTransform* strip = UIFactory::CreateRect("Pager", content, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                         {0.5f, 0.5f}, {0, -20}, kPage);
    // Draws nothing, but gives the strip a graphic that pointer input can hit, so that a drag
    // starting between pages is still caught.
    strip->gameObject()->AddComponent<engine::Image>()->SetColor(Color::clear());
    // Cuts off the neighbouring pages, which lie beside the visible one on the track.
    strip->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = strip->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    // Anchored to the strip's left edge over its full height with the pivot on the left, so the
    // track starts with no width and any width it is given extends to the right.
    engine::RectTransform* track = UIFactory::CreateRect("Content", strip, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    scroll->SetContent(track);
    scroll->SetViewport(strip);
    auto* list = strip->gameObject()->AddComponent<engine::RecyclingList>();
    list->direction = engine::RecyclingList::Direction::Horizontal;
    list->loop = true;
    list->snapping = true;
    auto* pager = strip->gameObject()->AddComponent<RoleRessTabView>();
    // The tab view drives the recycling list and, further down, gets one page template for each of
    // the three kinds of resource.
    pager->scroller = list;
    view->RoleRessTabView = pager;
    // 660 × 870 on a 700 × 1040 page. Moved up by 50 it covers -385 to 485, which leaves 35 units
    // above and 135 below for the download control.
    const glm::vec2 picture{kPage.x - 40, kPage.y - 170};
    {
        // The templates are children of the content, not of the track, so the pager's scrolling
        // does not include them.
        engine::Image* page = Picture(content, "RoleResView", "UI/Panel", kPage);
        auto* cell = page->gameObject()->AddComponent<RoleResView>();
        cell->imageFrame = BuildMediaFrame(page->transform(), "Frame", picture);
        // The move up is made here because BuildMediaFrame centres what it builds.
        static_cast<engine::RectTransform*>(cell->imageFrame->transform())->SetAnchoredPosition({0, 50});
        cell->imageFrame->SetAutoPlayVideo(true);
        ResDownLoad* download = ResDownLoad::Build(page->transform());
        cell->resDownLoad = download;
        page->gameObject()->SetActive(false);
        pager->cellTemplate = cell;
    }
    {
        engine::Image* page = Picture(content, "RolePhotoResView", "UI/Panel", kPage);
        auto* cell = page->gameObject()->AddComponent<RolePhotoResView>();
        engine::Image* image = Picture(page->transform(), "Picture", "", picture, {0, 50});
        // Keeps the photo's proportions inside the picture area instead of stretching it to 660 ×
        // 870.
        image->SetPreserveAspect(true);
        // Hidden at first, as there is no photo to show yet. The media frames of the other two
        // kinds need no such step, because a reset already hides their picture.
        image->gameObject()->SetActive(false);
        cell->image = image;
        ResDownLoad* download = ResDownLoad::Build(page->transform());
        cell->resDownLoad = download;
        page->gameObject()->SetActive(false);
        pager->cellTemplatePhoto = cell;
    }
    {
        // This kind has no download control, so its frame stays centred with 85 units free above
        // and below.
        engine::Image* page = Picture(content, "RoleIllustrationResView", "UI/Panel", kPage);
        auto* cell = page->gameObject()->AddComponent<RoleIllustrationResView>();
        cell->imageFrame = BuildMediaFrame(page->transform(), "Frame", picture);
        cell->imageFrame->SetAutoPlayVideo(true);
        page->gameObject()->SetActive(false);
        pager->cellTemplateIllustration = cell;
    }
    // Comes after the pager and the templates, so a page filling the strip does not lie over the
    // button.
    StoreCloseButton(content, {320, 530});
}

}  // namespace game
