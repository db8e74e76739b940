/*
 * Builds the sign-in, task and free-chest popups in code, and picks the builder for a screen
 * object by that object's name. Each builder starts with BuildPopup, which hides the screen and
 * puts its layer component on it. The builder then hangs widgets on the returned window and stores
 * pointers to them in the public fields of the components that work with them. Clicks pass through
 * OnClick, which ties a button to a method of its owning component. List rows are built as hidden
 * templates and handed to the panel that owns the list.
 */
#include "game/LiveFeatures/LiveFeatureScreens.h"

#include "game/Economy/RewardUnit.h"
#include "game/LiveFeatures/ChestItem.h"
#include "game/LiveFeatures/FreeChestPanel.h"
#include "game/LiveFeatures/LiveFeatureLayout.h"
#include "game/LiveFeatures/SignIn.h"
#include "game/LiveFeatures/TaskItem.h"
#include "game/LiveFeatures/TaskPanel.h"
#include "game/LiveFeatures/TaskTabBtn.h"
#include "game/LiveFeatures/TaskTabViewGroup.h"
#include "game/UI/Buttons/ButtonClickCd.h"
#include "game/LiveFeatures/RewardSignInUnit.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

namespace {

using engine::Color;
using engine::UIFactory;
using live_feature_layout::BuildPopup;
using live_feature_layout::kGreenOutline;
using live_feature_layout::kOrangeOutline;
using live_feature_layout::PlacedRewardUnit;
using live_feature_layout::ProgressMeter;
using live_feature_layout::RowCard;
using live_feature_layout::Text;
using screen_layout::Label;
using screen_layout::Outline;
using screen_layout::Picture;
using screen_layout::Rect;

// The dot starts hidden, and callers store its object in a redDotPoint field, so it appears only
// once something switches that object on.
engine::Image* Badge(engine::Transform* parent, glm::vec2 at) {
    engine::Image* badge = Picture(parent, "RedDot", "UI/Badge", {32, 32}, at);
    badge->gameObject()->SetActive(false);
    return badge;
}

// Runs `call` with `owner` on each click. The callbacks take a plain Component and static_cast it
// to the concrete class, so `owner` must really be of the class that the callback names; the
// compiler does not check this.
template <class F>
void OnClick(engine::Button* button, engine::Component* owner, F&& call) {
    // The listener keeps a Ref and its own copy of `call`, not a raw pointer to the owner, because
    // the button's listener list may outlive the owner.
    button->onClick().AddListener([ref = engine::Ref<engine::Component>(owner), call] {
        // A null here means that the owner is gone, and the click is then dropped.
        if (engine::Component* live = ref.get()) call(live);
    });
}

// ---- the sign-in -----------------------------------------------------------------------------------

RewardSignInUnit* DayCell(engine::Transform* list, int day, glm::vec2 at, SignIn* window) {
    // Builds one day's card and fills the fields of its RewardSignInUnit. Children are added from
    // back to front: ribbon, reward, claimed veil, badge.
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* card =
        UIFactory::CreateImage("Day" + std::to_string(day), list, "UI/Card", {140, 184}, at);
    card->SetColor(pal.surfaceAlt);
    auto* cell = card->gameObject()->AddComponent<RewardSignInUnit>();
    // Days count from 1, while the lists that hold them count from 0.
    cell->Day = day;
    // The card's own background serves as the cover; there is no separate image for it.
    cell->cover = card;
    engine::Image* ribbon = Picture(card->transform(), "DayRibbon", "UI/Pill", {120, 38}, {0, 70});
    ribbon->SetColor(pal.outline);
    engine::Text* label = Label(ribbon->transform(), "Label", {0, 0}, {110, 34}, 24, pal.textOnDark);
    // Labels are appended in call order, so DaysList[0] belongs to day 1 only because the cells
    // are built from day 1 upwards. The label has no text yet.
    window->DaysList.emplace_back(label);
    cell->rewardUnit = PlacedRewardUnit(card->transform(), 104, {0, -14});
    // The veil has the card's full size and comes after the ribbon and the reward, so it tints
    // both. The check mark is its child and therefore shows and hides with it.
    engine::Image* claimed = Picture(card->transform(), "Claimed", "UI/White", {140, 184});
    claimed->SetColor(Color{0.23f, 0.13f, 0.36f, 0.55f});
    Picture(claimed->transform(), "Check", "UI/Check", {84, 84}, {0, -6});
    claimed->gameObject()->SetActive(false);
    cell->claimed = claimed;
    // Offsets run from the card's centre. Half the card is 70 by 92, so {58, 80} puts the dot 12
    // units in from the top right corner, and being added last it stays above the veil.
    cell->redDotPoint = Badge(card->transform(), {58, 80})->gameObject();
    return cell;
}

}  // namespace

// The names bound from BuildPopup follow the order of Popup's members: `window` is the SignIn
// component, while `frame` is the rectangle of the titled window that the widgets hang on.
void BuildSignInWindow(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    // The window reads the round each time it shows.
    const auto [window, content, frame] =
        BuildPopup<SignIn>(screen, "SignIn_Title", {660, 1060}, {0, -10}, {300, 500});
    Label(frame, "Subtitle", {0, 420}, {560, 44}, 28, pal.textMuted, Text("SignIn_Subtitle"), false);

    // The component also gets the list's rectangle, whose children are the seven day cells.
    engine::RectTransform* list = Rect(frame, "SignInList", {620, 420}, {0, 200});
    window->signInList = list;
    // Four days above and three centred below. Cells are 140 by 184, so a step of 150 leaves 10
    // units between columns, and rows at 105 and -95 leave 16 between them.
    const std::array<glm::vec2, 7> spots{
        {{-225, 105}, {-75, 105}, {75, 105}, {225, 105}, {-150, -95}, {0, -95}, {150, -95}}};
    // Must run in ascending order, since each DayCell call appends its label to DaysList.
    for (int day = 1; day <= 7; ++day) DayCell(list, day, spots[day - 1], window);

    // The seventh claim's bonus, with its preview.
    engine::Image* bonus = UIFactory::CreateImage("Bonus", frame, "UI/Card", {560, 170}, {0, -125});
    bonus->SetColor(pal.surface);
    // Added before the reward unit at the same spot, so the glow lies behind it.
    Picture(bonus->transform(), "Glow", "UI/Glow", {220, 220}, {-190, 0})
        ->SetColor(pal.accent.WithAlpha(0.6f));
    window->earnedReward7Unit = PlacedRewardUnit(bonus->transform(), 120, {-190, 0});
    Label(bonus->transform(), "Title", {70, 34}, {340, 46}, 32, pal.text, Text("SignIn_Bonus"));
    Label(bonus->transform(), "Hint", {70, -22}, {340, 40}, 24, pal.textMuted, Text("SignIn_BonusHint"),
          false);
    // An invisible button over the whole bonus card, added after the card's other children so that
    // a tap anywhere on the card reaches it.
    engine::Button* preview =
        UIFactory::CreateButton("BonusPreview", bonus->transform(), "UI/White", "", {560, 170});
    // The image is made transparent and not removed, so the button keeps its graphic.
    preview->GetComponent<engine::Image>()->SetColor(Color::clear());
    window->buttonTest = preview;
    OnClick(preview, window, [](engine::Component* c) { static_cast<SignIn*>(c)->OnClickBonusPreview(); });

    // The claim and advert buttons are both 250 wide and stand at -140 and 140, which leaves a gap
    // of 30 between them.
    engine::Button* claim =
        screen_layout::Button(frame, "SignInButton", "UI/ButtonGreen", Text("SignIn_Claim"), {250, 96},
                              {-140, -330}, kGreenOutline);
    claim->gameObject()->AddComponent<ButtonClickCd>();
    window->signInButton = claim;
    OnClick(claim, window, [](engine::Component* c) { static_cast<SignIn*>(c)->OnClickSignIn(); });
    engine::Button* ad = screen_layout::Button(frame, "WatchADButton", "UI/ButtonPrimary",
                                               Text("SignIn_Double"), {250, 96}, {140, -330}, kOrangeOutline);
    Picture(ad->transform(), "AdIcon", "Icon/Gallery", {44, 44}, {-98, 0});
    window->watchADButton = ad;
    OnClick(ad, window, [](engine::Component* c) { static_cast<SignIn*>(c)->OnClickMore(); });

    engine::Button* test = screen_layout::Button(frame, "TestSignInBtn", "UI/ButtonSecondary", "Test x100",
                                                 {200, 60}, {0, -450}, pal.secondaryDark);
    window->TestSignInBtn = test;
    OnClick(test, window, [](engine::Component* c) { static_cast<SignIn*>(c)->OnClickTestSignIn(); });
    test->gameObject()->SetActive(false);
}

// ---- the tasks -------------------------------------------------------------------------------------

namespace {

// The task screen's own layer (its lists are per tab): it scales in as the other popups.
class TaskScreenLayer : public engine::ComponentBase<TaskScreenLayer, BaseLayer> {
  public:
    // LAYERS::TaskPanel names the whole screen here. The TaskPanel component is something else:
    // BuildTaskScreen adds one for each tab.
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::TaskPanel; }
};

// Builds the hidden row that a TaskPanel receives as its template. Across the 600-wide card the
// reward spans -284 to -180, the text and the track -170 to 130, and the button 130 to 286, so
// widening one part means moving its neighbours.
TaskItem* TaskRowTemplate(engine::Transform* parent) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* card = RowCard(parent, "TaskItem", 150);
    auto* row = card->gameObject()->AddComponent<TaskItem>();
    // The group sits on the card itself, so a change of its alpha affects the whole row.
    row->canvasGroup = card->gameObject()->AddComponent<engine::CanvasGroup>();
    row->rewardIcon = PlacedRewardUnit(card->transform(), 104, {-232, 0});
    engine::Text* desc = Label(card->transform(), "Desc", {-20, 32}, {300, 46}, 28, pal.text);
    desc->SetAlignment(engine::TextAlignment::Left);
    row->descText = desc;
    // No amount is passed, so the fill starts at 0. The count is added to the track after the fill
    // and stays readable over it.
    const auto [track, fill] = ProgressMeter(card->transform(), {300, 30}, {-20, -26});
    row->progressFill = fill;
    engine::Text* progress = Label(track->transform(), "Progress", {0, 0}, {290, 28}, 22, pal.textOnDark);
    Outline(progress, pal.outline, 0.25f);
    row->progressText = progress;
    // The button is created without a caption, and a label is added by hand, so that the row can
    // keep a pointer to it in buttonText.
    engine::Button* button = UIFactory::CreateButton("ClaimButton", card->transform(), "UI/ButtonGreen", "",
                                                     {156, 74}, {208, 0}, kGreenOutline);
    button->SetTransition(engine::Selectable::Transition::Scale);
    engine::Text* caption = Label(button->transform(), "Caption", {0, 2}, {146, 60}, 28, Color::white());
    // Keeps a long translation on one line instead of breaking it inside the button.
    caption->SetEnableWordWrapping(false);
    Outline(caption, kGreenOutline, 0.3f);
    row->claimButton = button;
    row->buttonText = caption;
    row->redDotPoint = Badge(button->transform(), {70, 30})->gameObject();
    OnClick(button, row, [](engine::Component* c) { static_cast<TaskItem*>(c)->OnClickClaim(); });
    // Hidden last, once all the row's fields are set.
    card->gameObject()->SetActive(false);
    return row;
}

// Builds one tab at `x` on the bar. Both backgrounds exist from the start, and TaskTabBtn gets the
// two objects to switch between; the label comes after them and so shows over either one.
void TaskTab(engine::Transform* bar, StatsWay way, const std::string& caption, float x) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* cell =
        Rect(bar, "Tab" + std::string(engine::json::EnumName(way)), {190, 74}, {x, 0});
    engine::Image* normal = UIFactory::CreateImage("Unselected", cell, "UI/Pill", {186, 70});
    normal->SetColor(pal.surfaceAlt);
    engine::Image* selected = Picture(cell, "Selected", "UI/ButtonPrimary", {190, 74});
    // Every tab starts in its unselected look, the first one included.
    selected->gameObject()->SetActive(false);
    engine::Text* label = Label(cell, "Label", {0, 2}, {170, 56}, 30, pal.text, caption);
    (void)label;
    // The button is on the cell and not on a background, so hiding either background leaves the
    // button itself active. The cell has no image, which is why the target graphic is set by hand.
    auto* button = cell->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(normal);
    button->SetTransition(engine::Selectable::Transition::Scale);
    auto* tab = cell->gameObject()->AddComponent<TaskTabBtn>();
    // The same StatsWay goes into the Name of the TaskTabPanel that belongs to this tab, and the
    // two must agree.
    tab->Name = way;
    tab->selectedBg = selected->gameObject();
    tab->unselectedBg = normal->gameObject();
    tab->redDotPoint = Badge(cell, {84, 30})->gameObject();
}

}  // namespace

// The view group sits on the common parent of the tab bar and the panels. Each of the three tabs
// gets a panel with a countdown, a scroll list and a row template of its own.
void BuildTaskScreen(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    // The lists count the log each time they show.
    engine::RectTransform* frame =
        BuildPopup<TaskScreenLayer>(screen, "Task_Title", {660, 1080}, {0, -10}, {300, 510}).window;
    engine::RectTransform* tabs = Rect(frame, "Tabs", {640, 1000}, {0, -20});
    tabs->gameObject()->AddComponent<TaskTabViewGroup>();
    engine::RectTransform* bar = Rect(tabs, "TabBar", {620, 80}, {0, 420});
    // Tabs are 190 wide at a step of 205, so they run from -300 to 300 and fit the 620-wide bar.
    TaskTab(bar, StatsWay::Daily, Text("Task_Daily"), -205);
    TaskTab(bar, StatsWay::Weekly, Text("Task_Weekly"), 0);
    TaskTab(bar, StatsWay::All, Text("Task_All"), 205);
    for (StatsWay way : {StatsWay::Daily, StatsWay::Weekly, StatsWay::All}) {
        engine::RectTransform* panelRect =
            Rect(tabs, "Panel" + std::string(engine::json::EnumName(way)), {640, 900}, {0, -60});
        // The panel carries two components, and both need the same `way`: TaskTabPanel for the
        // tab's identity, TaskPanel for the tasks to list.
        panelRect->gameObject()->AddComponent<TaskTabPanel>()->Name = way;
        auto* panel = panelRect->gameObject()->AddComponent<TaskPanel>();
        panel->tabType = way;
        engine::Text* countdown =
            Label(panelRect, "Countdown", {0, 410}, {600, 40}, 26, pal.outline, "", true);
        panel->countdownText = countdown;
        // The list's top edge is at -30 + 390 = 360 and the countdown's bottom edge at 390, so the
        // two do not touch.
        engine::ScrollRect* scroll =
            UIFactory::CreateScrollList("Scroll", panelRect, {620, 780}, true, 14, {0, -30});
        panel->scrollRect = scroll;
        panel->content = scroll->content();
        // The template hangs on the panel and not on the scroll's content, so it is not laid out
        // among the rows.
        panel->taskItemTemplate = TaskRowTemplate(panelRect);
        // All three panels occupy the same place, so only the daily one starts active.
        panelRect->gameObject()->SetActive(way == StatsWay::Daily);
    }
}

// ---- the free chest --------------------------------------------------------------------------------

namespace {

// A coloured pill with an outlined white caption, used for the chest row's free and advert marks.
engine::Image* Marker(engine::Transform* parent, const std::string& name, const std::string& text,
                      const Color& color, glm::vec2 at) {
    engine::Image* pill = Picture(parent, name, "UI/Pill", {120, 40}, at);
    pill->SetColor(color);
    engine::Text* label = Label(pill->transform(), "Label", {0, 0}, {110, 36}, 24, Color::white(), text);
    Outline(label, engine::Theme::palette().outline, 0.25f);
    return pill;
}

// Builds the hidden row for a chest. Order matters: the two masks come after the box, reward,
// amount and button, because they have to cover them.
ChestItem* ChestRowTemplate(engine::Transform* parent) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* card = RowCard(parent, "ChestItem", 170);
    auto* row = card->gameObject()->AddComponent<ChestItem>();
    Picture(card->transform(), "Box", "Image/Box/close", {130, 130}, {-220, 4});
    row->iron = PlacedRewardUnit(card->transform(), 96, {-60, 0});
    engine::Text* amount = Label(card->transform(), "Amount", {50, 0}, {110, 50}, 34, pal.text);
    row->num = amount;
    // The free and advert marks share one position, so they overlap unless the row hides one of
    // them.
    row->free = Marker(card->transform(), "Free", Text("Chest_Free"), pal.success, {-220, -62})->gameObject();
    row->tv =
        Marker(card->transform(), "Advert", Text("Chest_Ad"), pal.secondaryDark, {-220, -62})->gameObject();
    engine::Button* button = screen_layout::Button(card->transform(), "ClaimButton", "UI/ButtonGreen",
                                                   Text("Chest_Claim"), {170, 80}, {196, 0}, kGreenOutline);
    row->cilckButton = button;
    OnClick(button, row, [](engine::Component* c) { static_cast<ChestItem*>(c)->ButtonClickEvent(); });
    // A half-transparent veil over the full 600 by 170 row, with the lock picture centred on the
    // claim button at x 196.
    engine::Image* lock = Picture(card->transform(), "LockMask", "UI/White", {600, 170});
    lock->SetColor(Color{0.23f, 0.13f, 0.36f, 0.45f});
    // Makes the mask take the taps, so that the claim button under it cannot be pressed while the
    // mask is active.
    lock->SetRaycastTarget(true);
    Picture(lock->transform(), "Lock", "Image/lockIcon/small", {64, 64}, {196, 0});
    row->lockMask = lock->gameObject();
    // Works like the lock mask, with a check and a caption in place of the button it covers.
    engine::Image* done = Picture(card->transform(), "DoneMask", "UI/White", {600, 170});
    done->SetColor(Color{1, 1, 1, 0.55f});
    done->SetRaycastTarget(true);
    Picture(done->transform(), "Check", "UI/Check", {76, 76}, {196, 12});
    Label(done->transform(), "Claimed", {196, -44}, {170, 36}, 24, pal.success, Text("Claimed"));
    row->doneMask = done->gameObject();
    card->gameObject()->SetActive(false);
    return row;
}

}  // namespace

// Here `panel` is the FreeChestPanel component and `frame` the window. All chests share one list
// and one row template.
void BuildFreeChestScreen(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    // The panel reads the day's chain each time it shows.
    const auto [panel, content, frame] =
        BuildPopup<FreeChestPanel>(screen, "Chest_Title", {660, 900}, {0, -10}, {300, 430});
    Label(frame, "Subtitle", {0, 340}, {560, 44}, 28, pal.textMuted, Text("Chest_Subtitle"), false);
    // The list reaches up to 300, just under the subtitle, whose lower edge is at 318.
    engine::ScrollRect* scroll = UIFactory::CreateScrollList("Scroll", frame, {620, 680}, true, 14, {0, -40});
    panel->scrollRect = scroll;
    panel->content = scroll->content();
    panel->chestItemTemplate = ChestRowTemplate(frame);
}

// True means that a builder ran on `screen`. With an unknown name nothing is touched, so the
// caller is free to try something else.
bool BuildLiveFeatureScreen(engine::Transform* screen) {
    struct Builder {
        std::string_view name;
        void (*build)(engine::Transform*);
    };
    // A new screen needs a row here and a larger array size. A size above the number of rows
    // compiles, but leaves entries with a null `build`.
    static constexpr std::array<Builder, 5> kBuilders{{{"DAO", &BuildSignInWindow},
                                                       {"TaskPanel", &BuildTaskScreen},
                                                       {"FreeChestPanel", &BuildFreeChestScreen},
                                                       {"ANNouncementPopupPanel", &BuildAnnouncementPopup},
                                                       {"PuzzlePanel", &BuildPuzzlePanel}}};
    const std::string& name = screen->gameObject()->name();
    for (const Builder& builder : kBuilders) {
        // The whole name must match, including case, so odd capitals as in ANNouncementPopupPanel
        // have to be kept on both sides.
        if (builder.name != name) continue;
        builder.build(screen);
        return true;
    }
    return false;
}

}  // namespace game
