/*
 * Builds the developer panel's canvas in code, switches between its two pages and provides the
 * waits that hold the boot while a developer uses it. Build wires up the code pad and the control
 * page but leaves the canvas inactive; once it is activated, Start picks the page from the saved
 * auto-open setting. The waits poll the state of the pages in real time, so they go on while the
 * game clock stands. They hold a reference to the panel and not a bare pointer, because a scene
 * unload can destroy it between two polls.
 */
#include "game/DevTools/DebugPanel.h"

#include "game/DevTools/ControlPanel.h"
#include "game/DevTools/DebugManager.h"
#include "game/DevTools/InputCheatPanel.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <array>
#include <string>

namespace game::Corvanta::DebugBox {

namespace {

using namespace screen_layout;
using engine::Color;
using engine::UIFactory;

// Canvas sorting order: the panel draws over every canvas with a lower one.
constexpr int kPanelOrder = 32000;
// Seconds between two checks in the waits. The limits there are counted in polls, so changing this
// value stretches or shortens them as well.
constexpr double kPoll = 0.1;
const Color kBlueOutline = Color::FromBytes(0x1B, 0x5F, 0xA8);
const Color kGreenOutline = Color::FromBytes(0x1D, 0x6E, 0x55);
const Color kOrangeOutline = Color::FromBytes(0xA8, 0x40, 0x0E);

engine::Text* Caption(engine::Transform* parent, const std::string& text, glm::vec2 at, float width = 200) {
    engine::Text* label = Label(parent, "Caption", at, {width, 44}, 26, engine::Theme::palette().text, text);
    label->SetAlignment(engine::TextAlignment::Left);
    return label;
}

engine::Dropdown* Choice(engine::Transform* window, const std::string& name, const std::string& caption,
                         float y) {
    const engine::Palette& pal = engine::Theme::palette();
    // Caption and card share one row: the caption, 220 wide around -190, ends at -80, and the
    // card, 360 wide around 110, starts at -70, which leaves a gap of 10.
    Caption(window, caption, {-190, y}, 220);
    engine::Image* bg = UIFactory::CreateImage(name, window, "UI/Card", {360, 68}, {110, y});
    auto* dropdown = bg->gameObject()->AddComponent<engine::Dropdown>();
    dropdown->SetTargetGraphic(bg);
    dropdown->SetItemHeight(56);
    Picture(bg->transform(), "Arrow", "UI/ArrowDown", {32, 32}, {150, 0});
    dropdown->SetCaptionText(Label(bg->transform(), "Label", {-16, 2}, {290, 52}, 26, pal.text, ""));
    return dropdown;
}

// A check row: the caption and a switch that shows its "on" picture while on.
engine::Toggle* Check(engine::Transform* window, const std::string& name, const std::string& caption,
                      glm::vec2 at) {
    engine::RectTransform* row = Rect(window, name, {290, 64}, at);
    Picture(row, "Bg", "UI/Card", {290, 64});
    Caption(row, caption, {-46, 2}, 170)->SetFontSize(24);
    // Both pictures have the same place and size. The "on" picture is made second and so covers
    // the "off" one, which stays visible underneath as the toggle's target.
    engine::Image* off = UIFactory::CreateImage("Off", row, "UI/SwitchOff", {84, 44}, {96, 0});
    engine::Image* on = Picture(row, "On", "UI/SwitchOn", {84, 44}, {96, 0});
    auto* toggle = off->gameObject()->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(off);
    toggle->SetGraphic(on);
    // Sets the starting state without raising a change, so building the row does not count as a
    // choice.
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

engine::Button* PadButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                          glm::vec2 at) {
    // The name decides the look: only "enter" gets the green picture and outline, so renaming that
    // key would also turn it into an ordinary one.
    return Button(parent, name, name == "enter" ? "UI/ButtonGreen" : "UI/ButtonSecondary", caption, {104, 72},
                  at, name == "enter" ? kGreenOutline : kBlueOutline);
}

}  // namespace

DebugPanel* DebugPanel::Build(engine::Transform* parent) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Canvas* canvas = UIFactory::CreateCanvas("DebugPanel", kPanelOrder);
    engine::GameObject* go = canvas->gameObject();
    // Switched off before any component is added, so the pages do not come alive while their
    // fields are still unset. InitAndOpenDebugPanel activates the object after Build has returned.
    go->SetActive(false);
    // The parent is the manager's own transform, which is kept across scenes; that is why
    // OnSceneUnloaded has to destroy the panel explicitly.
    canvas->transform()->SetParent(parent, false);
    UIFactory::EnsureEventSystem();
    engine::Transform* root = canvas->transform();
    auto* panel = go->AddComponent<DebugPanel>();

    // The code pad: a strip of five keys at the foot of the screen, over the loading bar's space.
    engine::RectTransform* pad =
        UIFactory::CreateRect("InputPanel", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {640, 120});
    // Made before the keys so that it lies behind them.
    engine::Image* strip = UIFactory::CreateImage("Strip", pad, "UI/Pill", {640, 104});
    strip->SetColor(Color(0.17f, 0.11f, 0.31f, 0.72f));
    auto* cheat = pad->gameObject()->AddComponent<InputCheatPanel>();
    // The keys stand 126 apart and are 104 wide, which leaves 22 between neighbours; the outer
    // edges reach 304 to each side, inside the strip's 320.
    cheat->left = PadButton(pad, "left", "Left", {-252, 0});
    cheat->up = PadButton(pad, "up", "Up", {-126, 0});
    cheat->down = PadButton(pad, "down", "Down", {0, 0});
    cheat->right = PadButton(pad, "right", "Right", {126, 0});
    cheat->enter = PadButton(pad, "enter", "Enter", {252, 0});
    panel->inputPanel = cheat;

    // The control page.
    engine::RectTransform* page = UIFactory::CreateStretched("ControlPanel", root);
    engine::Image* dim = UIFactory::CreateImage("Dim", page, "UI/White");
    // Anchors in the parent's corners with a zero size delta make the dimmed layer fill the page
    // at any screen size.
    dim->rectTransform()->SetAnchors({0, 0}, {1, 1});
    dim->rectTransform()->SetSizeDelta({0, 0});
    dim->SetColor(Color(0.06f, 0.02f, 0.14f, 0.7f));
    dim->SetRaycastTarget(true);  // the screen below takes no taps while the page is open
    engine::RectTransform* window = Window(page, "Developer", {660, 1130}, {0, -10});
    auto* control = page->gameObject()->AddComponent<ControlPanel>();

    // Height of the first row; the others are placed below it by offset. Environment sits at 430,
    // platform at 340, version at 250, frame rate at 160 and quality at 70, so changing this value
    // moves the whole form together.
    const float top = 430;
    control->versionInput = nullptr;
    Caption(window, "Version", {-190, top - 180}, 220);
    engine::Image* box =
        UIFactory::CreateImage("versionInput", window, "UI/Card", {360, 68}, {110, top - 180});
    auto* input = box->gameObject()->AddComponent<engine::InputField>();
    input->SetTargetGraphic(box);
    // Limits only the length. Which characters a version may hold is checked later, when
    // GetMetaUrl builds the address.
    input->SetCharacterLimit(32);
    input->SetTextComponent(Label(box->transform(), "Text", {0, 2}, {330, 52}, 26, pal.text, ""));
    control->versionInput = input;

    // The rows are 290 wide and their two columns 300 apart, so 10 remains between them.
    control->byPassToggle = Check(window, "byPassToggle", "Bypass meta", {-150, top - 460});
    control->qualityInfoToggle = Check(window, "qualityInfoToggle", "Quality info", {150, top - 460});
    control->autoOpenToggle = Check(window, "autoOpenToggle", "Auto open", {-150, top - 536});
    control->keepQualityToggle = Check(window, "keepQualityToggle", "Keep quality", {150, top - 536});
    control->fpsToggle = Check(window, "fpsToggle", "FPS label", {-150, top - 612});
    control->consoleModeBtn =
        Button(window, "consoleModeBtn", "UI/ButtonSecondary", "", {290, 64}, {150, top - 612}, kBlueOutline);
    // The starting text agrees with the manager's runInConsoleMode, which is false by default.
    Label(control->consoleModeBtn->transform(), "Caption", {0, 3}, {270, 48}, 26, Color::white(),
          "Console Mode: OFF");

    engine::Image* area = UIFactory::CreateImage("DebugArea", window, "UI/Card", {600, 230}, {0, top - 780});
    area->SetColor(Color(0.97f, 0.94f, 1.0f, 1));
    engine::Text* debug = Label(area->transform(), "debugText", {0, 0}, {576, 210}, 18, pal.text, "", false);
    debug->SetAlignment(engine::TextAlignment::TopLeft);
    debug->SetEnableWordWrapping(true);
    debug->SetFontSizeMin(12);
    control->debugText = debug;

    control->coinPoolTestBtn = Button(window, "coinPoolTestBtn", "UI/ButtonSecondary", "Coin test", {260, 88},
                                      {-150, top - 960}, kBlueOutline);
    control->closeBtn =
        Button(window, "closeBtn", "UI/ButtonPrimary", "Close", {260, 88}, {150, top - 960}, kOrangeOutline);

    // The choices last, the lowest first: an open list draws over everything below it.
    control->qualityDropdown = Choice(window, "qualityDropdown", "Quality", top - 360);
    control->fpsDropdown = Choice(window, "fpsDropdown", "Frame rate", top - 270);
    control->platformDropdown = Choice(window, "platformDropdown", "Platform", top - 90);
    control->envDropdown = Choice(window, "envDropdown", "Environment", top);
    // The texts must keep the order of ControlPanel::FrameRates, because the dropdown reports only
    // an index: 2 is "120 FPS" and 120, and 3 is "Unlimited (0)" and 0.
    control->fpsDropdown->SetOptions({"30 FPS", "60 FPS", "120 FPS", "Unlimited (0)"});
    // The order follows DebugEnv, where index 4 is ProdA. GetMetaUrl compares the environment with
    // texts spelled like these, so a renamed option would need the same change there.
    control->envDropdown->SetOptions({ControlPanel::EnvOptions.begin(), ControlPanel::EnvOptions.end()});
    control->platformDropdown->SetOptions(
        {ControlPanel::PlatformOptions.begin(), ControlPanel::PlatformOptions.end()});
    // The page stays hidden until SwitchPanelTo shows it, so the control page does not flash up
    // before the code pad.
    page->gameObject()->SetActive(false);
    panel->controlPanel = control;

    // The label hangs on the canvas and not on a page, so it shows with either of them.
    panel->version = Label(root, "version", {0, 0}, {300, 36}, 20, Color(1, 1, 1, 0.8f), "", false);
    engine::RectTransform* versionRect = panel->version->rectTransform();
    // Anchor and pivot both sit in the top left corner, so the position is the distance from it:
    // 16 to the right and 12 down at any screen size.
    versionRect->SetAnchors({0, 1}, {0, 1});
    versionRect->SetPivot({0, 1});
    versionRect->SetAnchoredPosition({16, -12});
    panel->version->SetAlignment(engine::TextAlignment::Left);
    return panel;
}

void DebugPanel::Start() {
    if (engine::Text* label = version.get()) label->SetText("v" + engine::Application::version());
    DebugManager* manager = DebugManager::Instance();
    // Without a manager the code pad is the fallback. This choice is made only at the panel's
    // first start; after that, ToggleDebugPanel selects the page itself.
    if (manager && manager->GetDebugPanelAutoOpen())
        SwitchPanelTo(PanelType::Control);
    else
        SwitchPanelTo(PanelType::Input);
}

bool DebugPanel::IsControlOpen() const {
    const ControlPanel* page = controlPanel.get();
    // Asks for the state in the hierarchy and not the page's own flag: when F2 hides the whole
    // panel, the page keeps its flag but counts as closed, which releases the waits.
    return page && page->gameObject()->activeInHierarchy();
}

bool DebugPanel::CanLeave() const {
    const DebugManager* manager = DebugManager::Instance();
    // The boot may go on when the control page is closed, or with the page still open once console
    // mode is on.
    return !IsControlOpen() || (manager && manager->runInConsoleMode);
}

bool DebugPanel::IsControlInputing() const {
    const InputCheatPanel* pad = inputPanel.get();
    return pad && pad->IsInputing();
}

void DebugPanel::SwitchPanelTo(PanelType type) {
    // One comparison for each page, so showing one hides the other. Either reference may be empty
    // and is then skipped.
    if (InputCheatPanel* pad = inputPanel.get()) pad->gameObject()->SetActive(type == PanelType::Input);
    if (ControlPanel* page = controlPanel.get()) page->gameObject()->SetActive(type == PanelType::Control);
}

void DebugPanel::CloseAllPanel() {
    // Hides the pages but leaves the canvas active, so the version label stays on screen.
    if (InputCheatPanel* pad = inputPanel.get()) pad->gameObject()->SetActive(false);
    if (ControlPanel* page = controlPanel.get()) page->gameObject()->SetActive(false);
}

// Waits in three stages: up to one second for a first key on the pad or an open control page, then
// up to ten seconds in all for the page to open, and finally, with no limit, until CanLeave allows
// the boot to go on. If nobody touches the panel, the boot loses about a second.
engine::Task<void> DebugPanel::AwaitDebugPanelFinished() {
    engine::Ref<DebugPanel> self(this);
    engine::Debug::Log("[DebugPanel] AwaitDebugPanelFinished start");
    while (!DebugManager::Instance()) co_await engine::Delay(kPoll, engine::Clock::Realtime);
    // Counted in whole polls, so ten polls are exactly one second.
    int polls = 0;
    do {
        co_await engine::Delay(kPoll, engine::Clock::Realtime);
        // The panel may have been destroyed during the delay, so the reference is checked after
        // each one, before any member is used.
        if (!self.get()) co_return;
        // The tenth poll ends the wait before the state is looked at again, so the last check that
        // counts is the ninth, after about 0.9 seconds.
        if (++polls >= 10) {
            engine::Debug::Log("[DebugPanel] AwaitDebugPanelFinished timeout");
            co_return;
        }
    } while (!self->IsControlInputing() && !self->IsControlOpen());
    do {
        co_await engine::Delay(kPoll, engine::Clock::Realtime);
        if (!self.get()) co_return;
        // The count carries on from the first stage: if the pad was first used at poll 4, this
        // stage has polls 5 to 100, and the hundredth gives up.
        if (++polls >= 100) {
            engine::Debug::Log("[DebugPanel] AwaitDebugPanelFinished input timeout");
            co_return;
        }
    } while (!self->IsControlOpen());
    while (self.get() && !self->CanLeave()) co_await engine::Delay(kPoll, engine::Clock::Realtime);
    engine::Debug::Log("[DebugPanel] AwaitDebugPanelFinished finished");
}

// Returns without a delay when the control page is not open. Otherwise it has no time limit and
// ends when the page closes, the panel is hidden or the panel is destroyed.
engine::Task<void> DebugPanel::AwaitDebugPanelClosed() {
    engine::Ref<DebugPanel> self(this);
    engine::Debug::Log("[DebugPanel] AwaitDebugPanelClosed start");
    while (self.get() && self->IsControlOpen()) co_await engine::Delay(kPoll, engine::Clock::Realtime);
    engine::Debug::Log("[DebugPanel] AwaitDebugPanelClosed finished");
}

}  // namespace game::Corvanta::DebugBox
