/*
 * Builds the object trees of the home carousel, the role pop-over, the Gallery tab and the pack
 * detail screen in code, and connects their parts to the view components. Each builder creates the
 * containers first, then an inactive template for the repeated item, and hands both to the view
 * that fills the screen with data. Templates stand outside the scrolling content, so a layout does
 * not count them. Positions are offsets from the parent's centre unless anchors say otherwise, and
 * parts added later lie over earlier ones, so the order of creation matters.
 */
#include "game/ImagePacks/ImagePackScreens.h"
#include "game/ChapterPackages/MediaFrameBuilder.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ImagePacks/GalleryTabView.h"
#include "game/ImagePacks/ImagePackChapterInGallaryView.h"
#include "game/ImagePacks/ImagePackChapterResInGallaryView.h"
#include "game/ImagePacks/ImagePackChapterResView.h"
#include "game/ImagePacks/ImagePackChapterView.h"
#include "game/ImagePacks/ImagePackChaptersInGallaryView.h"
#include "game/ImagePacks/ImagePackGameHomeView.h"
#include "game/ImagePacks/ImagePackGameInGallaryView.h"
#include "game/ImagePacks/ImagePackGamesSmallView.h"
#include "game/ImagePacks/ImagePackGamesTabView.h"
#include "game/ImagePacks/ImagePackSmallWrapView.h"
#include "game/Roles/PhotoStoreScreens.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/BaseLayer.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

namespace game {

namespace {

using engine::UIFactory;
using screen_layout::Label;
using screen_layout::Outline;
using screen_layout::Picture;
using screen_layout::Rect;
using screen_layout::ScrollView;

// A media frame: raw image, video player and fitter, clipped by its parent.
ImageFrame* MediaFrame(engine::Transform* parent, const std::string& name, bool fill) {
    // The frame fills its parent and does no clipping itself; each caller puts a RectMask2D on an
    // object above it, without which a picture fitted by aspect could spill over the card.
    engine::RectTransform* rect = UIFactory::CreateStretched(name, parent);
    return AddMediaFrame(rect->gameObject(), {.reveal = true, .aspectFitter = fill});
}

// A card of a role: avatar disc, "@name" and the info line.
RoleView* RoleCard(engine::Transform* parent, glm::vec2 size, glm::vec2 at, float nameSize, float infoSize) {
    // All positions follow from the size, so one builder serves both the home page and the
    // pop-over. For 400 by 96 the disc is 76 wide and centred at -150, and the text starts at -100
    // and is 288 wide, ending 12 short of the right edge.
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* plate = Picture(parent, "RoleView", "UI/Panel", size, at);
    engine::Transform* t = plate->transform();
    auto* role = plate->gameObject()->AddComponent<RoleView>();
    const float disc = size.y - 20;
    const float discX = -size.x * 0.5f + disc * 0.5f + 12;
    // The ring is 8 wider than the avatar, which shows as a rim of 4 all round, and it is created
    // first so that the avatar covers its middle.
    Picture(t, "AvatarRing", "UI/Circle", {disc + 8, disc + 8}, {discX, 0})->SetColor(pal.outline);
    role->imageFrameAvatar = BuildAvatarFrame(t, "Avatar", {disc, disc}, {discX, 0});
    const float textX = discX + disc * 0.5f + 12;
    const float textW = size.x * 0.5f - textX - 12;
    // Labels are placed by their centre, hence the half width added to the left edge: -100 + 144 =
    // 44 for the 400 wide card.
    engine::Text* name =
        Label(t, "Name", {textX + textW * 0.5f, size.y * 0.18f}, {textW, size.y * 0.42f}, nameSize, pal.text);
    name->SetAlignment(engine::TextAlignment::Left);
    role->NameLangKey = name;
    engine::Text* info = Label(t, "Info", {textX + textW * 0.5f, -size.y * 0.2f}, {textW, size.y * 0.36f},
                               infoSize, pal.textMuted, "", false);
    info->SetAlignment(engine::TextAlignment::Left);
    role->RoleInfoComboLangKey = info;
    return role;
}

// The progress strip's cell: a light square whose fill grows in, a lock over a locked one.
engine::GameObject* StripCellTemplate(engine::Transform* parent) {
    engine::Image* cell = UIFactory::CreateImage("StripCell", parent, "Image/Gallery/StripCell", {40, 40});
    // The cell is for display only and lets touches through to whatever lies behind it.
    cell->SetRaycastTarget(false);
    auto* view = cell->gameObject()->AddComponent<ImagePackChapterResView>();
    view->bg = cell;
    engine::Image* fill = Picture(cell->transform(), "Fill", "Image/Gallery/StripFill", {40, 40});
    // The fill type has to be Filled for the amount to have an effect; at 0 the cell starts empty
    // and fills along its height.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Vertical);
    fill->SetFillAmount(0);
    view->fillBg = fill;
    view->lockObj = Picture(cell->transform(), "Lock", "Image/lockIcon/small", {26, 26})->gameObject();
    cell->gameObject()->SetActive(false);
    return cell->gameObject();
}

// At 40 wide and 8 apart, eight cells take 376 of the strip's 400; a ninth would bring them to 424
// and over the ends.
ImagePackChapterView* ProgressStrip(engine::Transform* parent, glm::vec2 at) {
    engine::RectTransform* strip = Rect(parent, "ImagePackChapterView", {400, 44}, at);
    auto* layout = strip->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(8);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // With expansion on, a few cells would be spread over the whole strip instead of standing
    // together in the middle.
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    auto* view = strip->gameObject()->AddComponent<ImagePackChapterView>();
    // The template waits beside the strip, outside its layout.
    view->imagePackChapterResViewTemplate = StripCellTemplate(parent);
    return view;
}

}  // namespace

// ---- home carousel ----------------------------------------------------------------------------------------

ImagePackGamesTabView* BuildHomeCarousel(engine::Transform* tab, float topInset,
                                         const StartButtonBuilder& buildStartButton) {
    const engine::Palette& pal = engine::Theme::palette();
    // The inset keeps the top of the tab free for whatever the caller shows there.
    engine::RectTransform* view =
        UIFactory::CreateStretched("ImagePackGamesTabView", tab, {0, 0, 0, topInset});
    // Invisible, but it gives the gaps between the pictures a surface on which a drag can begin.
    view->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color::clear());
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    // The content starts with no width, pinned to the left edge at full height, so pages extend it
    // to the right.
    scroll->SetContent(UIFactory::CreateRect("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}));
    auto* list = view->gameObject()->AddComponent<engine::RecyclingList>();
    list->direction = engine::RecyclingList::Direction::Horizontal;
    list->snapping = true;
    // The two halves pair the middle of the view with the middle of a page, so a settled page
    // stands centred.
    list->snapWatchOffset = 0.5f;
    list->snapCellCenterOffset = 0.5f;

    // The page template: picture, role card, progress strip and start button; it waits inactive.
    engine::RectTransform* page =
        UIFactory::CreateRect("ImagePackGameHomeView", tab, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {720, 0});
    auto* home = page->gameObject()->AddComponent<ImagePackGameHomeView>();
    // The clip is 20 smaller than the card in both directions, which leaves a border of 10 around
    // the picture.
    engine::Image* card = Picture(page, "PictureCard", "UI/Panel", {412, 468}, {0, 172});
    engine::Image* clip = Picture(card->transform(), "Clip", "Image/Gallery/CoverFrame", {392, 448});
    clip->gameObject()->AddComponent<engine::RectMask2D>();
    home->imageFrame = MediaFrame(clip->transform(), "ImageFrame", true);
    // Centred at -164 and 120 high, the shade ends at -224, exactly the lower edge of the 448 high
    // clip. It is added after the frame so that it darkens the picture and is not hidden by it.
    engine::Image* shade = Picture(clip->transform(), "Shade", "Image/Carousel/Shade", {392, 120}, {0, -164});
    shade->SetColor(engine::Color::white().WithAlpha(0.8f));
    // The card's top edge is at -110 + 48 = -62, where the picture card ends (172 - 234); the
    // strip below starts 2 under the card. Changing one height means moving the parts beneath it.
    home->roleView = RoleCard(page, {400, 96}, {0, -110}, 30, 20);
    home->chapterView = ProgressStrip(page, {0, -182});
    // The caller supplies the button, so this builder need not know how it is made; it becomes
    // part of the page template.
    home->startGameBtnView = buildStartButton(page);
    (void)pal;
    page->gameObject()->SetActive(false);

    // Added last, when the list and the page template it refers to both exist.
    auto* carousel = view->gameObject()->AddComponent<ImagePackGamesTabView>();
    carousel->scroller = list;
    carousel->cellTemplate = page->gameObject();
    return carousel;
}

// ---- role pop-over ----------------------------------------------------------------------------------------

ImagePackGamesSmallView* BuildRolePopover(engine::Transform* tab, float x, float y) {
    const engine::Palette& pal = engine::Theme::palette();
    const engine::TypeScale& type = engine::Theme::type();
    engine::RectTransform* root = UIFactory::CreateStretched("ImagePackGamesSmallView", tab);

    // The dimmed background: a tap folds.
    engine::Image* dim = UIFactory::CreateImage("BGOverlay", root, "", {0, 0});
    // The anchors span the whole root and the extra height of 400 adds 200 above and below, so the
    // dimming reaches beyond the tab itself.
    dim->rectTransform()->SetAnchors({0, 0}, {1, 1});
    dim->rectTransform()->SetSizeDelta({0, 400});
    dim->SetColor(engine::Color(0.05f, 0.02f, 0.12f, 0.55f));
    // The dim image doubles as the touch area of the button, so a tap anywhere outside the
    // pop-over reaches it.
    auto* dimButton = dim->gameObject()->AddComponent<engine::Button>();
    dimButton->SetTargetGraphic(dim);
    dimButton->SetTransition(engine::Selectable::Transition::None);  // the dim keeps its colour

    // The button gets no caption of its own; the label made below is passed to the view, which can
    // then change the text.
    engine::Button* show = screen_layout::Button(root, "ShowMoreButton", "UI/ButtonPrimary", "", {176, 56},
                                                 {x, y}, pal.primaryDark);
    engine::Text* showText =
        Label(show->transform(), "Text", {0, 2}, {160, 46}, type.body, engine::Color::white());
    Outline(showText, pal.primaryDark);

    // The pop-over hangs from under the button; folded it has no height.
    engine::RectTransform* pop = UIFactory::CreateRect("PopOver", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1},
                                                       {x + 60, y - 36}, {320, 560});
    // The pop-over's pivot is on its top edge, so changing its height moves only the lower edge.
    // That top lies 36 under the show button's centre, which leaves a gap of 8 below a button 56
    // high.
    engine::Image* panel = UIFactory::CreateImage("Panel", pop, "Image/Carousel/Popover", {320, 560});
    // The panel must catch touches itself; otherwise a tap between the entries would fall through
    // to the dim and fold the list.
    panel->SetRaycastTarget(true);
    // With its centre at 246 and a height of 52, the button ends 8 below the top of the 560 high
    // panel; the list starts 15 beneath it.
    engine::Button* hide = screen_layout::Button(pop, "HideMoreButton", "UI/ButtonPrimary", "", {176, 52},
                                                 {0, 246}, pal.primaryDark);
    engine::Text* hideText =
        Label(hide->transform(), "Text", {0, 2}, {160, 44}, type.body, engine::Color::white());
    Outline(hideText, pal.primaryDark);
    engine::ScrollRect* list = ScrollView(pop, "ScrollRect2", {296, 470}, {0, -30}, true);
    auto* layout = list->content()->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(10);
    layout->SetPadding({8, 8, 8, 8});
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildForceExpandWidth(false);
    // With control and expansion both off, each entry keeps the 272 by 96 of its template.
    layout->SetChildControlHeight(false);
    layout->SetChildControlWidth(false);
    // The content's height follows its entries, which is what makes the list scroll: three entries
    // need 324 with gaps and padding and fit into 470, five need 536 and do not.
    auto* fitter = list->content()->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);

    // The entry template: role card, lock badge, selection frame; it waits inactive beside the list.
    engine::Image* entry = UIFactory::CreateImage("Entry", pop, "Image/Carousel/Entry", {272, 96});
    auto* wrap = entry->gameObject()->AddComponent<ImagePackSmallWrapView>();
    auto* button = entry->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(entry);
    wrap->button = button;
    RoleView* role = RoleCard(entry->transform(), {264, 88}, {0, 0}, 24, 17);
    // RoleCard brings a panel of its own; it is made transparent here so that the entry's picture
    // shows as the only background.
    if (auto* img = role->gameObject()->GetComponent<engine::Image>()) img->SetColor(engine::Color::clear());
    wrap->imagePackRoleInfoView = role;
    // The lock sits on the avatar; a rule's text, when shown, in the entry's top-right corner.
    engine::RectTransform* badge = Rect(entry->transform(), "UnlockView", {264, 88}, {0, 0});
    auto* lock = badge->gameObject()->AddComponent<UnlockView>();
    lock->unlockSpriteId = 1;
    // The -86 is the avatar's centre as RoleCard computes it for a width of 264 and height of 88
    // (-132 + 34 + 12). If the size of that card changes, this has to follow.
    engine::Image* lockDisc = Picture(badge, "LockDisc", "UI/Circle", {34, 34}, {-86, -24});
    lockDisc->SetColor(engine::Color::white());
    lock->unlockImage = Picture(lockDisc->transform(), "LockIcon", "Image/lockIcon/small", {28, 28});
    lock->unlockText = Label(badge, "Desc", {70, 30}, {110, 24}, type.small, pal.primaryDark);
    // Hidden in the template, so a copy shows no lock until its view turns the badge on.
    badge->gameObject()->SetActive(false);
    wrap->unlockView = lock;
    // The frame is 12 wider and 10 higher than the entry, so it stands out around it by 6 and 5.
    engine::Image* frame = Picture(entry->transform(), "Selected", "Image/Carousel/Selected", {284, 106});
    frame->gameObject()->SetActive(false);
    wrap->bgFrame = frame->gameObject();
    entry->gameObject()->SetActive(false);

    // The view comes last because it takes references to nearly everything built above.
    auto* view = root->gameObject()->AddComponent<ImagePackGamesSmallView>();
    view->entryTemplate = entry->gameObject();
    view->scrollRect2 = list;
    view->popOverObj = pop->gameObject();
    view->showMoreButton = show;
    view->hideMoreButton = hide;
    view->showMoreText = showText;
    view->hideMoreText = hideText;
    view->bgOverlay = dim->gameObject();
    // Only the dim starts hidden. The pop-over is left active at full height, and folding it is up
    // to the view.
    dim->gameObject()->SetActive(false);
    return view;
}

// ---- Gallery tab ------------------------------------------------------------------------------------------

void BuildGalleryTab(engine::Transform* views) {
    const engine::Palette& pal = engine::Theme::palette();
    const engine::TypeScale& type = engine::Theme::type();
    engine::RectTransform* tab = UIFactory::CreateStretched("GalleryTabView", views);
    // The component is added before its parts exist; scrollRect and the card template are assigned
    // further down.
    auto* gallery = tab->gameObject()->AddComponent<GalleryTabView>();
    engine::Image* header = Picture(tab, "Header", "UI/PanelHeader", {460, 84}, {0, 410});
    engine::Text* heading =
        Label(header->transform(), "Title", {0, 2}, {440, 70}, type.heading, pal.textOnDark, "Gallery");
    Outline(heading, pal.outline);

    engine::ScrollRect* scroll = ScrollView(tab, "ScrollRect", {680, 800}, {0, -40}, true);
    auto* grid = scroll->content()->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // The grid forces this size on its children, so it must match the card template; the offsets
    // inside the card are worked out for 156 by 232.
    grid->SetCellSize({156, 232});
    grid->SetSpacing({12, 16});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Four cards with their gaps take 660 of the 680 available, five would take 828, so
    // kCardsPerRow, the cell width and the scroll width have to be changed together.
    grid->SetConstraintCount(GalleryTabView::kCardsPerRow);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    gallery->scrollRect = scroll;

    // The card template: cover, title, chapter line, difficulty, progress and lock.
    engine::Image* card =
        UIFactory::CreateImage("ImagePackGameInGallaryView", tab, "Image/Gallery/Card", {156, 232});
    auto* view = card->gameObject()->AddComponent<ImagePackGameInGallaryView>();
    auto* button = card->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(card);
    button->SetTransition(engine::Selectable::Transition::Scale);
    view->button = button;
    // The cover spans from 104 down to -32, and the title's box begins at -33, so a taller cover
    // would run into the title.
    engine::Image* coverBack =
        Picture(card->transform(), "Cover", "Image/Gallery/CoverFrame", {136, 136}, {0, 36});
    // Cuts the picture to the cover's square whatever its own proportions are.
    coverBack->gameObject()->AddComponent<engine::RectMask2D>();
    view->imageFrame = MediaFrame(coverBack->transform(), "ImageFrame", true);
    view->titleText = Label(card->transform(), "Title", {0, -48}, {146, 30}, type.caption, pal.text);
    view->themeText =
        Label(card->transform(), "Theme", {-30, -76}, {80, 24}, type.small, pal.textMuted, "", false);
    view->difficultyText =
        Label(card->transform(), "Difficulty", {36, -76}, {76, 24}, type.small, pal.primaryDark);
    // Track and fill have the same size, so a fill amount of 0.5 reaches exactly the middle of the
    // track.
    engine::Image* track = Picture(card->transform(), "FillBg", "UI/Track", {132, 24}, {0, -100});
    view->fillBgImage = track;
    engine::Image* fill = Picture(track->transform(), "Fill", "UI/TrackFill", {132, 24});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    view->fillImage = fill;
    // The text hangs on the track and not on the fill, and is added after it, so it stays centred
    // and readable over both parts.
    view->fillText = Label(track->transform(), "FillText", {0, 0}, {120, 22}, type.small, pal.textOnDark);
    // Added after cover, texts and progress in order to lie over all of them; it leaves 3 free at
    // the sides and 4 at top and bottom, so the card's rim stays visible.
    engine::Image* veil = Picture(card->transform(), "Lock", "Image/Gallery/LockVeil", {150, 224});
    Picture(veil->transform(), "LockIcon", "Image/lockIcon/small", {56, 56}, {0, 36});
    engine::Text* lockText =
        Label(veil->transform(), "UnlockText", {0, -30}, {140, 70}, type.small, pal.textOnDark);
    // A lock rule can be longer than one line of 140, and the box is 70 high to take the wrapped
    // text.
    lockText->SetEnableWordWrapping(true);
    view->unlockText = lockText;
    // Unlike the red dot, the veil stays active in the template, so a copied card looks locked
    // until its view hides this object.
    view->unlockObj = veil->gameObject();
    // Created after the veil, so the dot is not covered on a locked card. Centred near the top
    // right corner, it sticks out by 2 on both sides.
    engine::Image* dot = Picture(card->transform(), "RedDot", "UI/Badge", {28, 28}, {66, 104});
    dot->gameObject()->SetActive(false);
    view->redDotPoint = dot->gameObject();
    card->gameObject()->SetActive(false);
    gallery->imagePackGameViewTemplate = card->gameObject();
    // The tab is left hidden; whoever switches tabs has to activate it.
    tab->gameObject()->SetActive(false);
}

// ---- pack detail screen -----------------------------------------------------------------------------------

void BuildPackDetailScreen(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    const engine::TypeScale& type = engine::Theme::type();
    // The dimming is made before the content so that it stays behind the window.
    screen_layout::DimBackground(screen, 0.62f);
    engine::Transform* content = screen_layout::Content(screen);
    engine::RectTransform* window = screen_layout::Window(content, "Chapters", {660, 1060}, {0, -20});
    // The list is shifted down by 40 in a window 1060 high, which leaves 100 at the top and 20 at
    // the bottom.
    engine::ScrollRect* scroll = ScrollView(window, "ScrollRect", {620, 940}, {0, -40}, true);
    auto* layout = scroll->content()->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(14);
    layout->SetPadding({0, 0, 10, 10});
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildForceExpandWidth(false);
    // Rows keep their own 600 by 236; otherwise the layout would set their size and the fixed
    // offsets inside would no longer fit.
    layout->SetChildControlHeight(false);
    layout->SetChildControlWidth(false);

    // The row template: "Date n", the progress, the lock line and the strip of cells.
    engine::Image* row =
        UIFactory::CreateImage("ImagePackChapterInGallaryView", window, "Image/Gallery/Row", {600, 236});
    auto* rowView = row->gameObject()->AddComponent<ImagePackChapterInGallaryView>();
    rowView->chapterTitle =
        Label(row->transform(), "ChapterTitle", {-200, 90}, {180, 40}, type.heading, pal.text);
    rowView->chapterProgress =
        Label(row->transform(), "ChapterProgress", {220, 90}, {120, 36}, type.body, pal.primaryDark);
    // Icon and text share one parent, so the view shows or hides the lock line with a single
    // switch. It ends at 160, where the box of the progress label begins.
    engine::RectTransform* lock = Rect(row->transform(), "UnlockObj", {300, 40}, {10, 90});
    Picture(lock, "LockIcon", "Image/lockIcon/small", {28, 28}, {-134, 0});
    rowView->unlockDesc = Label(lock, "UnlockDesc", {14, 0}, {260, 34}, type.small, pal.textMuted, "", false);
    lock->gameObject()->SetActive(false);
    rowView->unlockObj = lock->gameObject();
    engine::Image* dot = Picture(row->transform(), "RedDot", "UI/Badge", {26, 26}, {-110, 106});
    dot->gameObject()->SetActive(false);
    rowView->redDotPoint = dot->gameObject();
    // This list scrolls sideways inside a row, while the list around it scrolls up and down; hence
    // the false where the other lists here pass true.
    engine::ScrollRect* strip = ScrollView(row->transform(), "Strip", {576, 170}, {0, -20}, false);
    auto* grid = strip->content()->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({120, 160});
    grid->SetSpacing({10, 0});
    // The 5 above and below plus a cell of 160 add up to the strip's 170, so nothing is cut off at
    // the top or bottom.
    grid->SetPadding({6, 6, 5, 5});
    // One fixed row makes the cells run on to the right. Four cells need 522 with gaps and padding
    // and fit into 576; five need 652 and have to be scrolled.
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
    grid->SetConstraintCount(1);
    grid->SetStartAxis(engine::GridLayoutGroup::Axis::Vertical);
    rowView->scrollRect = strip;

    // The cell template: the picture, a lock veil over a locked one, a badge; a tap previews.
    engine::Image* cell = UIFactory::CreateImage("ImagePackChapterResInGallaryView", row->transform(),
                                                 "Image/Gallery/Cell", {120, 160});
    auto* cellView = cell->gameObject()->AddComponent<ImagePackChapterResInGallaryView>();
    // The mask sits on the cell itself, so it also clips the picture, which is placed one level
    // deeper in an inset holder.
    cell->gameObject()->AddComponent<engine::RectMask2D>();
    // An inset of 4 on each side leaves 112 by 152 for the picture and keeps the cell's rim in
    // sight.
    engine::RectTransform* frameHolder =
        UIFactory::CreateStretched("Picture", cell->transform(), {4, 4, 4, 4});
    cellView->imageFrame = MediaFrame(frameHolder, "ImageFrame", true);
    // The veil covers the full cell and comes after the picture; it too is active in the template
    // until the view decides.
    engine::Image* veil = Picture(cell->transform(), "Lock", "Image/Gallery/LockVeil", {120, 160});
    Picture(veil->transform(), "LockIcon", "Image/lockIcon/small", {48, 48});
    cellView->lockObj = veil->gameObject();
    auto* preview = cell->gameObject()->AddComponent<engine::Button>();
    // The cell's background serves as the button's graphic, so the whole cell is the touch area
    // and not just the picture.
    preview->SetTargetGraphic(cell);
    cellView->btnPreview = preview;
    engine::Image* cellDot = Picture(cell->transform(), "RedDot", "UI/Badge", {24, 24}, {50, 70});
    cellDot->gameObject()->SetActive(false);
    cellView->redDotPoint = cellDot->gameObject();
    cell->gameObject()->SetActive(false);
    // This template lives inside the row template but outside the strip's grid: a copied row
    // brings its own cell template along, and the grid does not lay it out.
    rowView->imagePackChapterResViewTemplate = cell->gameObject();
    // The row is deactivated only after all its parts are attached; its parent is the window and
    // not the scrolled content, so it takes no place among the rows.
    row->gameObject()->SetActive(false);

    // The view sits on the screen object itself, not on the window, and receives its row template
    // and list once both are complete.
    auto* list = screen->gameObject()->AddComponent<ImagePackChaptersInGallaryView>();
    list->imagePackChapterViewTemplate = row->gameObject();
    list->scrollRect = scroll;

    // Placed on the content and after the window, so the button lies over the window's top right
    // corner, overlapping its edge a little, and does not scroll with the list.
    engine::Button* close =
        UIFactory::CreateButton("CloseButton", content, "UI/Close", "", {72, 72}, {300, 500});
    // CloseBtn does not find its button by itself here; it is given the one on its own object.
    close->gameObject()->AddComponent<CloseBtn>()->closeBtn = close;
}

}  // namespace game
