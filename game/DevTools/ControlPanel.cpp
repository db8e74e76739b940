/*
 * Connects the widgets of a debug page to the settings DebugManager holds. Awake attaches one
 * handler per widget; each time the page is enabled, Fill copies the manager's values into the
 * widgets without firing those handlers. A handler then carries the user's choice back, either
 * into debugData followed by SaveDebugData or through one of the manager's setters. The text area
 * is rebuilt from the meta URL and the last debug message, and the page holds a gameplay pause of
 * its own while it is enabled.
 */
#include "game/DevTools/ControlPanel.h"

#include "game/DevTools/DebugManager.h"
#include "game/DevTools/DebugPanel.h"
#include "game/Level/Panels/FinalCoinCollectManager.h"
#include "game/Onboarding/GameplayPause.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game::Corvanta::DebugBox {

namespace {

DebugManager* Manager() {
    return DebugManager::Instance();
}

// Falls back to the first entry when the text is not among the options. Only the dropdown is
// affected: the stored setting keeps its value, because Fill sets the index without notifying.
int IndexOf(const std::vector<std::string>& options, const std::string& text) {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i] == text) return static_cast<int>(i);
    return 0;
}

const char* Bool(bool v) {
    return v ? "True" : "False";
}

}  // namespace

// Works on the message alone and touches no widget. For the message `id {"a":1} ok`, the words
// around the braces are copied as they are and the object between them is replaced by its indented
// form.
std::string ControlPanel::DebugAreaText(const std::string& metaUrl, const std::string& message) {
    std::string shown;
    std::size_t pos = 0;
    // Each shortest span from "{" to "}" that is a JSON object is shown indented; others stay as they are.
    while (pos < message.size()) {
        const std::size_t open = message.find('{', pos);
        if (open == std::string::npos) break;
        // Takes the first "}" after the "{", so an object that holds another one is cut at the
        // inner brace. Such a span does not parse and is copied unchanged.
        const std::size_t close = message.find('}', open + 1);
        if (close == std::string::npos) break;
        shown.append(message, pos, open - pos);
        const std::string span = message.substr(open, close - open + 1);
        // The replacement starts as the original span, so text that fails to parse, or parses to
        // something other than an object, is kept exactly.
        std::string replaced = span;
        try {
            engine::json::JsonValue value = engine::json::ParseText(span);
            if (value.is_object()) replaced = engine::json::Dump(value, engine::json::Formatting::Indented);
        } catch (const std::exception&) {
        }
        shown += replaced;
        // The search goes on in the original message after the closing brace. Braces in the
        // indented output are never scanned again, and each round moves forward, so the loop ends.
        pos = close + 1;
    }
    // Copies what follows the last complete span, or the whole message when it has none. A "{"
    // that is never closed ends up here too.
    shown.append(message, pos, std::string::npos);
    return "Meta API: " + metaUrl + "\nreturns:\n" + shown;
}

// Listeners are added here and not in OnEnable, which can run many times and would attach each
// handler again. A widget that is not assigned is skipped, so a page may lack some of them.
void ControlPanel::Awake() {
    if (engine::Dropdown* d = envDropdown.get())
        d->onValueChanged().AddListener(engine::Bind<&ControlPanel::OnEnvChanged>(this));
    if (engine::Dropdown* d = platformDropdown.get())
        d->onValueChanged().AddListener(engine::Bind<&ControlPanel::OnPlatformChanged>(this));
    if (engine::Dropdown* d = fpsDropdown.get())
        d->onValueChanged().AddListener(engine::Bind<&ControlPanel::OnFpsChanged>(this));
    if (engine::Dropdown* d = qualityDropdown.get())
        d->onValueChanged().AddListener(engine::Bind<&ControlPanel::OnQualityChanged>(this));
    auto toggle = [](engine::Ref<engine::Toggle>& t, auto handler) {
        if (engine::Toggle* toggle = t.get()) toggle->onValueChanged().AddListener(handler);
    };
    toggle(byPassToggle, engine::Bind<&ControlPanel::OnByPassChanged>(this));
    toggle(qualityInfoToggle, engine::Bind<&ControlPanel::OnQualityInfoChanged>(this));
    toggle(keepQualityToggle, engine::Bind<&ControlPanel::OnKeepQualityChanged>(this));
    toggle(autoOpenToggle, engine::Bind<&ControlPanel::OnAutoOpenChanged>(this));
    toggle(fpsToggle, engine::Bind<&ControlPanel::OnFpsOverlayChanged>(this));
    if (engine::InputField* input = versionInput.get())
        input->onEndEdit().AddListener(engine::Bind<&ControlPanel::OnVersionChanged>(this));
    if (engine::Button* b = consoleModeBtn.get())
        b->onClick().AddListener(engine::Bind<&ControlPanel::OnConsoleMode>(this));
    if (engine::Button* b = closeBtn.get())
        b->onClick().AddListener(engine::Bind<&ControlPanel::OnClose>(this));
    if (engine::Button* b = coinPoolTestBtn.get())
        b->onClick().AddListener(engine::Bind<&ControlPanel::OnCoinPoolTest>(this));
}

void ControlPanel::OnEnable() {
    // A pause of its own: it leaves every other owner's pause as it finds it.
    GameplayPause::Set(this, OnboardingPause::Full);
    // Changed in memory only; nothing is saved until one of the handlers calls SaveDebugData.
    if (DebugManager* manager = Manager()) manager->debugData.isDebug = true;
    Fill();
}

void ControlPanel::OnDisable() {
    GameplayPause::Release(this);
}

void ControlPanel::OnDestroy() {
    // Repeats the release of OnDisable so that no pause registered under this object's address
    // outlives it.
    GameplayPause::Release(this);
}

void ControlPanel::Update() {
    DebugManager* manager = Manager();
    // Compared on each frame, but the text, with its JSON parsing, is rebuilt only when the
    // message differs from the cached one. A change of the URL alone is not noticed here, which is
    // why the environment, platform and version handlers refresh the area themselves.
    if (manager && manager->DebugMsg != cachedDebugMsg) {
        cachedDebugMsg = manager->DebugMsg;
        RefreshDebugArea();
    }
}

// Every widget is set through a WithoutNotify call. The notifying setters would run the handlers,
// which would save and log settings the user never touched.
void ControlPanel::Fill() {
    DebugManager* manager = Manager();
    if (!manager) return;
    RefreshDebugArea();
    LabelConsoleButton();
    if (engine::Dropdown* quality = qualityDropdown.get()) {
        // The quality names come from the engine, so the options are replaced before the current
        // level is selected among them.
        quality->SetOptions(engine::QualitySettings::names());
        quality->SetValueWithoutNotify(engine::QualitySettings::GetQualityLevel());
        quality->RefreshShownValue();
    }
    if (engine::Dropdown* env = envDropdown.get()) {
        // Searches the dropdown's own options, while OnEnvChanged reads EnvOptions by index. Both
        // lists need the same order, or reopening the page shows a different entry from the one
        // picked.
        env->SetValueWithoutNotify(IndexOf(env->options(), manager->debugData.env));
        env->RefreshShownValue();
    }
    if (engine::Dropdown* platform = platformDropdown.get()) {
        platform->SetValueWithoutNotify(IndexOf(platform->options(), manager->debugData.platform));
        platform->RefreshShownValue();
    }
    if (engine::Toggle* t = byPassToggle.get())
        t->SetIsOnWithoutNotify(manager->debugData.isGoByPassMetaRetainApi);
    // Shows the application's version until a version has been stored in debugData.
    if (engine::InputField* input = versionInput.get())
        input->SetTextWithoutNotify(manager->debugData.version.value_or(engine::Application::version()));
    if (engine::Dropdown* fps = fpsDropdown.get()) {
        const int rate = engine::Application::targetFrameRate();
        // A rate of 0 has no number to look for in the options; it is shown as the last entry.
        if (rate == 0) {
            fps->SetValueWithoutNotify(static_cast<int>(fps->options().size()) - 1);
            fps->RefreshShownValue();
            return;  // as the page always did: the switches below keep what they show
        }
        const std::string text = std::to_string(rate);
        // Picks the first option whose text contains the rate, so 60 matches a label such as "60
        // FPS". When none matches, the dropdown keeps its selection.
        for (std::size_t i = 0; i < fps->options().size(); ++i) {
            if (fps->options()[i].find(text) != std::string::npos) {
                fps->SetValueWithoutNotify(static_cast<int>(i));
                break;
            }
        }
        fps->RefreshShownValue();
    }
    if (engine::Toggle* t = autoOpenToggle.get()) t->SetIsOnWithoutNotify(manager->GetDebugPanelAutoOpen());
    if (engine::Toggle* t = fpsToggle.get()) t->SetIsOnWithoutNotify(manager->GetShowFPS());
    if (engine::Toggle* t = qualityInfoToggle.get()) t->SetIsOnWithoutNotify(manager->GetShowQualityInfo());
    if (engine::Toggle* t = keepQualityToggle.get()) t->SetIsOnWithoutNotify(manager->GetKeepQualityForced());
}

void ControlPanel::RefreshDebugArea() {
    DebugManager* manager = Manager();
    engine::Text* text = debugText.get();
    if (!manager || !text) return;
    // Shows "None" in place of the URL when the manager has none to give.
    text->SetText(DebugAreaText(manager->GetMetaUrl().value_or("None"), manager->DebugMsg));
}

void ControlPanel::LabelConsoleButton() {
    DebugManager* manager = Manager();
    engine::Button* button = consoleModeBtn.get();
    if (!manager || !button) return;
    // The label is looked up below the button on each call, and a button without a Text is left as
    // it is.
    if (engine::Text* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
        label->SetText(manager->runInConsoleMode ? "Console Mode: ON" : "Console Mode: OFF");
}

// The index is a position in EnvOptions, and one outside it is ignored. The new value is stored
// before the save and the refresh, since both work from the manager's state.
void ControlPanel::OnEnvChanged(int index) {
    DebugManager* manager = Manager();
    if (!manager || index < 0 || index >= static_cast<int>(EnvOptions.size())) return;
    manager->debugData.env = EnvOptions[static_cast<std::size_t>(index)];
    engine::Debug::Log(std::string("[DebugPanel] Selected environment: ") + manager->debugData.env);
    manager->SaveDebugData();
    RefreshDebugArea();
}

void ControlPanel::OnPlatformChanged(int index) {
    DebugManager* manager = Manager();
    if (!manager || index < 0 || index >= static_cast<int>(PlatformOptions.size())) return;
    manager->debugData.platform = PlatformOptions[static_cast<std::size_t>(index)];
    engine::Debug::Log(std::string("[DebugPanel] Selected platform: ") + manager->debugData.platform);
    manager->SaveDebugData();
    RefreshDebugArea();
}

void ControlPanel::OnByPassChanged(bool on) {
    DebugManager* manager = Manager();
    if (!manager) return;
    manager->debugData.isGoByPassMetaRetainApi = on;
    engine::Debug::Log(std::string("[DebugPanel] Go ByPass Meta Retain API: ") + Bool(on));
    manager->SaveDebugData();
}

// Runs when editing ends, not on each key press, so a version is saved once per edit.
void ControlPanel::OnVersionChanged(const std::string& text) {
    DebugManager* manager = Manager();
    if (!manager) return;
    manager->debugData.version = text;
    engine::Debug::Log("[DebugPanel] Input version: " + text);
    manager->SaveDebugData();
    RefreshDebugArea();
}

// The index selects from FrameRates by position, so that array has to follow the order of the
// dropdown's entries. The rate goes through SetFPS; debugData is not changed here.
void ControlPanel::OnFpsChanged(int index) {
    DebugManager* manager = Manager();
    if (!manager || index < 0 || index >= static_cast<int>(FrameRates.size())) return;
    const int fps = FrameRates[static_cast<std::size_t>(index)];
    manager->SetFPS(fps);
    engine::Debug::Log(fmt::format("[DebugPanel] Selected FPS: {}", fps));
}

void ControlPanel::OnQualityChanged(int index) {
    DebugManager* manager = Manager();
    const auto& names = engine::QualitySettings::names();
    // Checked against the engine's current names, the same list Fill put into the dropdown.
    if (!manager || index < 0 || index >= static_cast<int>(names.size())) return;
    manager->SetQualityLevel(index);
    engine::Debug::Log("[DebugPanel] Selected Quality Level: " + names[static_cast<std::size_t>(index)]);
}

void ControlPanel::OnQualityInfoChanged(bool on) {
    if (DebugManager* manager = Manager()) manager->SetShowQualityInfo(on);
    engine::Debug::Log(std::string("[DebugPanel] Show Quality Info: ") + Bool(on));
}

void ControlPanel::OnKeepQualityChanged(bool on) {
    if (DebugManager* manager = Manager()) manager->SetKeepQualityForced(on);
    engine::Debug::Log(std::string("[DebugPanel] Keep Quality Forced: ") + Bool(on));
}

void ControlPanel::OnAutoOpenChanged(bool on) {
    if (DebugManager* manager = Manager()) manager->SetDebugPanelAutoOpen(on);
    engine::Debug::Log(std::string("[DebugPanel] Auto Open Debug Panel: ") + Bool(on));
}

void ControlPanel::OnFpsOverlayChanged(bool on) {
    if (DebugManager* manager = Manager()) manager->SetShowFPS(on);
}

void ControlPanel::OnConsoleMode() {
    DebugManager* manager = Manager();
    if (!manager) return;
    // Flipped before the label is drawn, because LabelConsoleButton reads the flag from the
    // manager.
    manager->runInConsoleMode = !manager->runInConsoleMode;
    LabelConsoleButton();
}

void ControlPanel::OnClose() {
    // Starts at this object and climbs through its parents, closing the nearest DebugPanel and
    // stopping there. Without one above it, the click does nothing.
    for (engine::Transform* t = transform(); t; t = t->parent()) {
        if (DebugPanel* panel = t->gameObject()->GetComponent<DebugPanel>()) {
            panel->CloseAllPanel();
            return;
        }
    }
}

void ControlPanel::OnCoinPoolTest() {
    FinalCoinCollectManager* collector = FinalCoinCollectManager::Existing();
    if (!collector) {
        engine::Debug::LogWarning("[DebugBox] The coin test needs a level: no coin collector here.");
        // Returns before OnClose, so the page stays open when there is no collector.
        return;
    }
    collector->PlayCoinPoolTestFromClick();
    // The panel stops the game clock; the coins fly once it is closed.
    OnClose();
}

}  // namespace game::Corvanta::DebugBox
