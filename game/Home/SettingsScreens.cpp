/*
 * Builds the settings and profile screens in code and hands their parts to SetPanel, ProfileView
 * and the small components on them. Each panel builder switches its holder off, adds the
 * component, fills in its references and then restores the holder's former state, so that Awake
 * and OnEnable find the parts in place. Creation order is also drawing order: what is made later
 * lies on top. Most captions are given in English and then tied to a language key through
 * Localize.
 */
#include "game/Home/SettingsScreens.h"

#include "game/Level/Hud/GamePanel.h"
#include "game/Locale/LocalizedText.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/Home/ProfileView.h"
#include "game/Home/UserstatsView.h"
#include "game/Home/SetPanel.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

// Each outline goes with one button picture: green with UI/ButtonGreen, orange with
// UI/ButtonPrimary, blue with UI/ButtonSecondary.
const Color kGreenOutline = Color::FromBytes(0x1D, 0x6E, 0x55);
const Color kOrangeOutline = Color::FromBytes(0xA8, 0x40, 0x0E);
const Color kBlueOutline = Color::FromBytes(0x1B, 0x5F, 0xA8);
// An alpha of 0.66 leaves about a third of the level's picture visible behind the settings.
const Color kDim{0.06f, 0.02f, 0.14f, 0.66f};

// The languages' own names, in the order of the panel's language entries.
constexpr std::array<const char*, 9> kLanguageNames{"English",
                                                    "\u65E5\u672C\u8A9E",
                                                    "\uD55C\uAD6D\uC5B4",
                                                    "\u7B80\u4F53\u4E2D\u6587",
                                                    "\u7E41\u9AD4\u4E2D\u6587",
                                                    "Deutsch",
                                                    "Fran\u00E7ais",
                                                    "Espa\u00F1ol",
                                                    "Portugu\u00EAs"};

// The label of a part (its own or its first child's) follows the language.
template <typename Part>
Part* Localize(Part* part, const std::string& key) {
    // The word "template" is required because the type of part depends on Part; without it the "<"
    // would be read as a comparison.
    engine::Text* label = part->gameObject()->template GetComponentInChildren<engine::Text>(true);
    // The key is set after the component is added, which is in time because the builders keep the
    // holder off meanwhile. A part without a label passes through unchanged.
    if (label) label->gameObject()->AddComponent<LocalizedText>()->LocalizedKey = key;
    return part;
}

// A lilac row with an icon and a caption at its left.
engine::RectTransform* Row(engine::Transform* window, const std::string& name, const std::string& icon,
                           const std::string& caption, float y) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::RectTransform* row = Rect(window, name, {540, 100}, {0, y});
    Picture(row, "Bg", "UI/Card", {540, 100});
    Picture(row, "Icon", icon, {72, 72}, {-220, 0});
    engine::Text* text = Label(row, "Caption", {-60, 2}, {220, 60}, 34, pal.text, caption);
    text->SetAlignment(engine::TextAlignment::Left);
    // The English caption is also the end of the key: "Music" becomes "Settings.Music". Rewording
    // a caption therefore changes the key that is looked up.
    Localize(text, "Settings." + caption);
    return row;
}

// A switch: one button with the "on" and the "off" picture, exactly one shown.
engine::Button* Switch(engine::Transform* row, const std::string& name, engine::Ref<engine::GameObject>& on,
                       engine::Ref<engine::GameObject>& off) {
    // The references on and off are outputs: they are fields of the panel, which later shows one
    // and hides the other.
    engine::RectTransform* holder = Rect(row, name, {132, 68}, {180, 0});
    engine::Image* hit = UIFactory::CreateImage("Hit", holder, "UI/White", {132, 68});
    // The hit picture is see-through but stays active, so the button keeps one target of constant
    // size while the On and Off pictures take turns.
    hit->SetColor(Color::clear());
    auto* button = holder->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(hit);
    button->SetTransition(engine::Selectable::Transition::Scale);
    on = Picture(holder, "On", "UI/SwitchOn", {132, 68})->gameObject();
    off = Picture(holder, "Off", "UI/SwitchOff", {132, 68})->gameObject();
    // Starts as "on"; SetPanel::OnEnable puts the real state in its place.
    off->SetActive(false);
    return button;
}

engine::Dropdown* Choice(engine::Transform* window, const std::string& name, float y) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Image* bg = UIFactory::CreateImage(name, window, "UI/Card", {540, 84}, {0, y});
    auto* dropdown = bg->gameObject()->AddComponent<engine::Dropdown>();
    dropdown->SetTargetGraphic(bg);
    dropdown->SetItemHeight(60);
    Picture(bg->transform(), "Arrow", "UI/ArrowDown", {40, 40}, {232, 0});
    engine::Text* caption = Label(bg->transform(), "Label", {-20, 2}, {440, 56}, 32, pal.text, "");
    // The label is made empty because the dropdown writes the chosen entry into it.
    dropdown->SetCaptionText(caption);
    return dropdown;
}

}  // namespace

// Puts the SetPanel component on the holder itself, so showing or hiding the holder is what
// enables or disables the panel.
SetPanel* BuildSettingsPanel(engine::Transform* holder, bool isMainMenu) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::GameObject* go = holder->gameObject();
    // Kept so that a holder that was hidden, as the level's is, stays hidden after the build.
    const bool wasActive = go->activeSelf();
    go->SetActive(false);  // the panel sets itself up with its parts in place

    engine::Transform* content = Content(holder);
    engine::RectTransform* window = Window(content, "Settings", {620, 1000});
    // Localize does not check its part for null, so the window must really have a Header/Title.
    Localize(window->Find("Header/Title"), "Settings.Title");

    auto* panel = go->AddComponent<SetPanel>();
    // Must be set before the holder is switched on again: Awake reads it to choose the return
    // button's answer.
    panel->isMainMenu = isMainMenu;
    // The rows are 100 high and stand 116 apart (360 and 244), which leaves a gap of 16. The
    // language choice at 128 follows with 24 between the edges: 116 less half of 100 and half of
    // 84.
    engine::RectTransform* music = Row(window, "MusicRow", "Icon/Music", "Music", 360);
    panel->AudioBtn = Switch(music, "AudioBtn", panel->AudioOn, panel->AudioOff);
    engine::RectTransform* vibration = Row(window, "VibrationRow", "Icon/Vibrate", "Vibration", 244);
    panel->ShakeBtn = Switch(vibration, "ShakeBtn", panel->ShakeOn, panel->ShakeOff);

    engine::Text* restartCaption = nullptr;
    engine::Button* restart =
        Button(window, "ReopenTutorialButton", "UI/ButtonSecondary", "", {440, 92}, {0, -90}, kBlueOutline);
    // This caption gets no LocalizedText: SetPanel::RefreshTutorialButton writes it on enabling
    // and on each language change, so the English text is only a start.
    restartCaption =
        Label(restart->transform(), "Caption", {0, 4}, {400, 60}, 34, Color::white(), "Restart tutorial");
    Outline(restartCaption, kBlueOutline, 0.3f);
    panel->ReopenTutorialButton = restart;

    // The three links share this height. They are 170 wide and 182 apart, so 12 remains between
    // neighbours.
    const float linkY = -200;
    panel->Supportbtn = Localize(
        Button(window, "Supportbtn", "UI/ButtonPrimary", "Support", {170, 72}, {-182, linkY}, kOrangeOutline),
        "Settings.Support");
    panel->TermsOfUsebtn = Localize(
        Button(window, "TermsOfUsebtn", "UI/ButtonPrimary", "Terms", {170, 72}, {0, linkY}, kOrangeOutline),
        "Settings.Terms");
    panel->Privatebtn = Localize(
        Button(window, "Privatebtn", "UI/ButtonPrimary", "Privacy", {170, 72}, {182, linkY}, kOrangeOutline),
        "Settings.Privacy");

    // A starting text only; SetPanel::OnEnable replaces all of it, prefix included.
    engine::Text* uid = Label(window, "UidText", {0, -282}, {540, 44}, 26, pal.textMuted, "UID\uFF1A", false);
    panel->UidText = uid;

    // The same place and name serve both uses: "OK" closes the home's panel, "Home" leaves the
    // level. Only the second is tied to a language key.
    panel->Returnbtn =
        isMainMenu ? Button(window, "Returnbtn", "UI/ButtonGreen", "OK", {300, 96}, {0, -390}, kGreenOutline)
                   : Localize(Button(window, "Returnbtn", "UI/ButtonPrimary", "Home", {300, 96}, {0, -390},
                                     kOrangeOutline),
                              "Settings.Home");
    // The close control's grandparent is the holder (content under the screen, or the holder itself).
    panel->Continue = Button(content, "Continue", "UI/Close", "", {72, 72}, {282, 480}, Color::clear());

    // The choices last: their open lists draw over the rows below them.
    engine::Dropdown* quality = Choice(window, "qualityDropdown", 14);
    // Quality is made before language because the language choice stands above it, and its open
    // list has to draw over this one. The entries are missing here on purpose:
    // SetPanel::RefreshQuality adds them on enabling.
    panel->qualityDropdown = quality;
    engine::Dropdown* language = Choice(window, "dropdown", 128);
    std::vector<std::string> names(kLanguageNames.begin(), kLanguageNames.end());
    // The names must be in before the panel wakes, since Awake selects an entry by its index. That
    // index is shared with SetPanel::Languages, so both lists need the same order.
    language->SetOptions(names);
    panel->dropdown = language;

    // If the holder was on, the panel sets itself up here; otherwise this happens when it is first
    // shown.
    go->SetActive(wasActive);
    return panel;
}

// Makes the level's copy: a full-screen holder with a dimming mask and the settings window on it.
// The hud may be null; then nobody is told of the holder and the caller has only the returned
// panel.
SetPanel* BuildLevelSettingsPanel(engine::Transform* canvasRoot, GamePanel* hud) {
    engine::RectTransform* holder = UIFactory::CreateStretched("SetPanel", canvasRoot);
    // Hidden before the build, so that BuildSettingsPanel restores it to hidden. If it were on,
    // OnEnable would stop the level clock as soon as the panel was built.
    holder->gameObject()->SetActive(false);
    engine::Image* dim = UIFactory::CreateImage("Mask", holder, "UI/White");
    // Anchors at opposite corners with no size difference make the mask cover the whole holder. It
    // is made before the window and so lies beneath it.
    dim->rectTransform()->SetAnchors({0, 0}, {1, 1});
    dim->rectTransform()->SetSizeDelta({0, 0});
    dim->SetColor(kDim);
    dim->SetRaycastTarget(true);  // the box below takes no taps while the settings are open
    SetPanel* panel = BuildSettingsPanel(holder, false);
    if (hud) hud->SetPanel = holder->gameObject();
    return panel;
}

ProfileView* BuildProfilePanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::GameObject* go = screen->gameObject();
    const bool wasActive = go->activeSelf();
    // As in BuildSettingsPanel: ProfileView::Awake attaches listeners only to buttons that are
    // already set, so it must not run before the end.
    go->SetActive(false);
    engine::Transform* content = Content(screen);
    engine::RectTransform* window = Window(content, "Profile", {620, 940});
    Localize(window->Find("Header/Title"), "Profile.Title");
    auto* view = go->AddComponent<ProfileView>();

    // The avatar in its frame.
    engine::Image* avatar = Picture(window, "Avatar", ProfileView::DefaultAvatar, {176, 176}, {0, 290});
    view->userAvatarImage = avatar;
    // Made after the avatar at the same centre, so it lies over it. The frame is 212 wide and the
    // avatar 176, which lets 18 stand out on each side.
    view->userAvatarBorderImage =
        Picture(window, "AvatarFrame", ProfileView::DefaultAvatarFrame, {212, 212}, {0, 290});

    // The name, and its box while editing.
    engine::Text* name = Label(window, "userNameText", {-40, 150}, {360, 64}, 42, pal.text, "");
    view->userNameText = name;
    // The box has the same centre as the name label, and Save below the same as Edit; SetEditMode
    // shows one of each pair, so they do not appear together.
    engine::Image* box = UIFactory::CreateImage("inputField", window, "UI/Card", {380, 76}, {-40, 150});
    auto* input = box->gameObject()->AddComponent<engine::InputField>();
    input->SetTargetGraphic(box);
    engine::Text* typed = Label(box->transform(), "Text", {0, 2}, {350, 60}, 38, pal.text, "");
    input->SetTextComponent(typed);
    view->inputField = input;
    view->btnEdit =
        Localize(Button(window, "btnEdit", "UI/ButtonSecondary", "Edit", {120, 64}, {250, 150}, kBlueOutline),
                 "Profile.Edit");
    view->btnSave =
        Localize(Button(window, "btnSave", "UI/ButtonGreen", "Save", {120, 64}, {250, 150}, kGreenOutline),
                 "Profile.Save");

    // The id and its copy button.
    Label(window, "UidCaption", {-200, 70}, {80, 44}, 28, pal.textMuted, "ID");
    engine::Text* uid = Label(window, "userUUIDText", {-10, 70}, {300, 44}, 28, pal.text, "", false);
    view->userUUIDText = uid;
    view->copyUUIDButton = Localize(
        Button(window, "copyUUIDButton", "UI/ButtonPrimary", "Copy", {120, 60}, {220, 70}, kOrangeOutline),
        "Profile.Copy");

    // The statistics.
    struct Stat {
        const char* key;
        const char* caption;
        UserActionsType type;
        StatsWay way;
    };
    // Each entry ties a caption and its language key to the action type and the way of counting
    // given to the row's UserstatsView. A fifth entry would need a longer array and more room: its
    // row would be centred at -392, while the OK button's top edge is at -364.
    const std::array<Stat, 4> stats{
        {{"Profile.LevelsWon", "Levels won", UserActionsType::PassLevel, StatsWay::All},
         {"Profile.DaysPlayed", "Days played", UserActionsType::Login, StatsWay::DailyDeduplication},
         {"Profile.Games", "Games played", UserActionsType::Game, StatsWay::All},
         {"Profile.Joined", "Joined", UserActionsType::Register, StatsWay::LatestEntry}}};
    for (std::size_t i = 0; i < stats.size(); ++i) {
        const Stat& stat = stats[i];
        // The rows are centred at -40, -128, -216 and -304; at a height of 78 they have 10 between
        // them.
        engine::RectTransform* row = Rect(window, std::string("Stat") + std::to_string(i), {540, 78},
                                          {0, -40 - 88 * static_cast<float>(i)});
        Picture(row, "Bg", "UI/Card", {540, 78});
        engine::Text* caption = Label(row, "Caption", {-120, 2}, {260, 50}, 30, pal.textMuted, stat.caption);
        caption->SetAlignment(engine::TextAlignment::Left);
        Localize(caption, stat.key);
        // The "0" stands until UserstatsView writes to this text through statsText.
        engine::Text* value = Label(row, "Value", {120, 2}, {260, 50}, 32, pal.text, "0");
        value->SetAlignment(engine::TextAlignment::Right);
        auto* line = row->gameObject()->AddComponent<UserstatsView>();
        line->userActionsType = stat.type;
        line->statsWay = stat.way;
        line->statsText = value;
    }

    engine::Button* ok =
        Button(window, "OkButton", "UI/ButtonGreen", "OK", {260, 92}, {0, -410}, kGreenOutline);
    // ProfileView has no closing method of its own. Both this button and the corner one carry a
    // CloseBtn for the same layer, and the two must keep naming the same one.
    auto* okCloser = ok->gameObject()->AddComponent<CloseBtn>();
    okCloser->closeBtn = ok;
    okCloser->layer = LAYERS::UserProfilePanel;
    engine::Button* close =
        Button(content, "CloseButton", "UI/Close", "", {72, 72}, {282, 460}, Color::clear());
    auto* closer = close->gameObject()->AddComponent<CloseBtn>();
    closer->closeBtn = close;
    closer->layer = LAYERS::UserProfilePanel;

    // With all references filled, an active screen now runs ProfileView's Awake and OnEnable; a
    // hidden one waits until it is shown.
    go->SetActive(wasActive);
    return view;
}

}  // namespace game
