/*
 * Keeps a single developer tools manager across scenes and links the saved preferences with the
 * running engine. Awake claims the shared instance and, with the tools off, switches everything
 * off; with them on, StartTools later loads the settings and then opens the panel. Each setter
 * writes its preference and saves at once, and those with a live counterpart also pass the value
 * on to the engine, the overlay or the performance launcher. The boot's waits are handed to the
 * current panel, and GetMetaUrl turns debugData into the address of the meta file.
 */
#include "game/DevTools/DebugManager.h"

#include "game/Config/BuildSettings.h"
#include "game/Core/PersistentObjectLifetime.h"
#include "game/DevTools/ControlPanel.h"
#include "game/DevTools/DebugPanel.h"
#include "game/DevTools/FpsOverlay.h"
#include "game/DevTools/MobilePerformanceLauncher.h"
#include "game/Network/NetworkService.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/events/Delegate.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/Storage.h"

#include <SDL2/SDL_keycode.h>
#include <fmt/format.h>

#include <exception>

namespace game::Corvanta::DebugBox {

using Tools::PersistentObjectLifetime;

namespace {

engine::Preferences& Prefs() {
    return engine::Storage::Prefs();
}

// A version goes into the meta file's path: a plain name only, never a way out of the folder.
bool PlainVersion(const std::string& version) {
    // A name of dots alone, such as "..", would pass the character test below and yet climb a
    // folder as a path segment, so it is refused first, as is an empty name. "1.2.0-rc_1" passes;
    // "1/2" fails at the slash.
    if (version.empty() || version.find_first_not_of('.') == std::string::npos) return false;
    // The loop variable is unsigned because isalnum is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (unsigned char c : version)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

// Can be called twice: Awake marks a second manager as a duplicate, and the caller then gets the
// live one. The flag is read right after AddComponent, so this relies on Awake having run by then.
DebugManager* DebugManager::CreateAtBoot() {
    engine::GameObject* go = engine::GameObject::Create("DebugManager");
    auto* manager = go->AddComponent<DebugManager>();
    return manager->duplicate_ ? Instance() : manager;
}

// The load comes first, so debugData already holds the saved choices when the panel is opened.
void DebugManager::StartTools() {
    DebugManager* manager = Instance();
    if (!manager || !ToolsActive()) return;
    manager->InitAndLoadData();
    manager->SetupAfterDataLoad();
}

void DebugManager::Awake() {
    // A second manager only marks itself and asks to be destroyed. The flag makes its OnEnable and
    // OnDisable skip the scene event, and OnDestroy leaves the live instance in place.
    if (DebugManager* live = instance.get(); live && live != this) {
        duplicate_ = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    // The lookup asks Instance() on each call instead of capturing this, so once OnDestroy has
    // cleared the reference it gives null and not a stale pointer.
    currentLookup = []() -> DevToolsGate* { return Instance(); };
    PersistentObjectLifetime::Preserve(gameObject());
    metaURLPrefix = BuildSettings::Current().MetaURLPrefix;
    if (ToolsActive()) {
        MakeFpsOverlay();
        return;
    }
    // From here on the tools are off. Default data keeps IsDebug false, and the launcher's two
    // flags are cleared in memory only, so the saved preferences stay as they were.
    debugData = DebugData{};
    for (DebugPanel* panel : gameObject()->GetComponentsInChildren<DebugPanel>(true))
        panel->gameObject()->SetActive(false);
    if (engine::GameObject* overlay = fpsOverlay.get()) overlay->SetActive(false);
    if (MobilePerformanceLauncher* launcher = MobilePerformanceLauncher::Instance()) {
        launcher->keepQualityForced = false;
        launcher->showDebugOverlay = false;
    }
    // A disabled component gets no Update, so F2 is not read either.
    SetEnabled(false);
}

void DebugManager::OnEnable() {
    if (duplicate_) return;
    engine::SceneManager::sceneUnloaded.Subscribe(engine::Bind<&DebugManager::OnSceneUnloaded>(this));
}

void DebugManager::OnDisable() {
    if (duplicate_) return;
    engine::SceneManager::sceneUnloaded.Unsubscribe(engine::Bind<&DebugManager::OnSceneUnloaded>(this));
}

void DebugManager::OnDestroy() {
    // Only the owner clears the reference; a duplicate being destroyed must not unregister the
    // live manager.
    if (instance.get() == this) instance = nullptr;
}

void DebugManager::Update() {
    if (engine::Input::GetKeyDown(SDLK_F2)) {
        engine::Debug::Log("[DebugPanel] F2 key pressed, toggling control panel");
        ToggleDebugPanel();
    }
}

void DebugManager::OnSceneUnloaded(engine::Scene* /*scene*/) {
    // The panel hangs under this preserved object and would outlive the scene, so it is destroyed
    // by hand. Until InitAndOpenDebugPanel runs again, F2 and the waits find no panel and return.
    if (DebugPanel* panel = _debugPanelInstance.get()) engine::Object::Destroy(panel->gameObject());
    _debugPanelInstance = nullptr;
}

void DebugManager::MakeFpsOverlay() {
    if (fpsOverlay.get()) return;
    fpsOverlay = FpsOverlay::Build(transform())->gameObject();
}

// ---- the enabled start-up ----------------------------------------------------------------------------

void DebugManager::InitAndLoadData() {
    const std::string text = Prefs().GetString(DebugDataKey);
    // Defaults go in first, so an empty preference or a parse that yields nothing leaves them
    // standing; a parse that throws is logged and resets them again.
    debugData = DebugData{};
    if (!text.empty()) {
        try {
            if (std::optional<DebugData> parsed = engine::json::Parse<DebugData>(text, DebugDataKey))
                debugData = *parsed;
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[DebugManager] Failed to parse DebugData: ") + e.what());
            debugData = DebugData{};
        }
    }
    const bool keep = Prefs().GetInt(KeepQualityForcedKey, 0) == 1;
    const bool info = Prefs().GetInt(ShowQualityInfoKey, 0) == 1;
    // Both setters write back the value just read; the point of the calls is to copy it into the
    // fields and the launcher.
    SetKeepQualityForced(keep);
    SetShowQualityInfo(info);
    if (keep) {
        engine::Debug::Log("[DebugManager] Keep Quality Forced enabled on startup");
        // The saved quality level is applied only when it is to be kept. With none saved, the
        // current level is used and thereby saved.
        SetQualityLevel(Prefs().GetInt(QualityLevelKey, GetQualityLevel()));
    }
}

void DebugManager::SetupAfterDataLoad() {
    InitAndOpenDebugPanel();
    if (engine::GameObject* overlay = fpsOverlay.get()) overlay->SetActive(GetShowFPS());
    // Applies the saved rate and also stores the fallback: with no preference and no positive
    // target, 30 is both saved and set.
    SetFPS(GetFPS());
    engine::QualitySettings::SetVSyncCount(0);
}

DebugPanel* DebugManager::Panel() const {
    return _debugPanelInstance.get();
}

void DebugManager::InitAndOpenDebugPanel() {
    // Tries the held panel, then one already in the scene, even if inactive, and builds one only
    // as a last resort, so repeated calls do not stack up panels. Activating it lets
    // DebugPanel::Start choose the first page.
    DebugPanel* panel = _debugPanelInstance.get();
    if (!panel) panel = engine::GameObject::FindObjectOfType<DebugPanel>(true);
    if (!panel) panel = DebugPanel::Build(transform());
    _debugPanelInstance = panel;
    panel->gameObject()->SetActive(true);
}

void DebugManager::ToggleDebugPanel() {
    DebugPanel* panel = _debugPanelInstance.get();
    if (!panel) return;
    // F2 hides the whole panel whichever page is up, but showing it again goes straight to the
    // control page and not to the code pad.
    if (panel->gameObject()->activeSelf()) {
        panel->gameObject()->SetActive(false);
        return;
    }
    panel->gameObject()->SetActive(true);
    panel->SwitchPanelTo(DebugPanel::PanelType::Control);
}

// ---- the waits -------------------------------------------------------------------------------------------

engine::Task<void> DebugManager::AwaitDebugPanelFinished() {
    // The panel's own wait checks whether the panel still exists, so a scene unload during the
    // wait ends this one too.
    engine::Ref<DebugPanel> panel = _debugPanelInstance;
    if (!panel.get()) co_return;
    engine::Task<void> wait = panel->AwaitDebugPanelFinished();
    co_await wait;
}

engine::Task<void> DebugManager::AwaitDebugPanelClosed() {
    engine::Ref<DebugPanel> panel = _debugPanelInstance;
    if (!panel.get()) co_return;
    engine::Task<void> wait = panel->AwaitDebugPanelClosed();
    co_await wait;
}

// ---- the meta file -----------------------------------------------------------------------------------

std::optional<std::string> DebugManager::GetMetaUrl() const {
    if (debugData.env == "Local") return std::nullopt;
    const std::string& env = debugData.env;
    const char* file = env == "Test"     ? "meta-test"
                       : env == "Dev"    ? "meta-dev"
                       : env == "Prod A" ? "meta0"
                                         : "meta";
    const char* folder = debugData.platform == "iOS" ? "ios" : "android";  // not an iPhone: android
    // None saved: the app's own version, as the control page shows it.
    const std::string version = debugData.version.value_or(engine::Application::version());
    // Only a missing version falls back to the app's. A saved empty string counts as a version and
    // is refused here.
    if (!PlainVersion(version)) {
        engine::Debug::LogWarning("[DebugPanel] GetMetaUrl: the version \"" + version +
                                  "\" is not a plain name (letters, digits, '.', '-', '_'); no address");
        return std::nullopt;
    }
    // No prefix of the build's: the services' address as the boot set it.
    const std::string& prefix = metaURLPrefix.empty() ? NetworkService::Config::ServerBaseUrl : metaURLPrefix;
    // With platform "iOS", version "1.2.0" and environment "Test", the path after the prefix is
    // ios/1.2.0/meta-test.json. "Default", "Prod B" and unknown environments all use the file
    // "meta".
    std::string url = fmt::format("{}/{}/{}/{}.json", prefix, folder, version, file);
    engine::Debug::Log("[DebugPanel] GetMetaUrl: " + url);
    return url;
}

// ---- settings ----------------------------------------------------------------------------------------

int DebugManager::GetFPS() const {
    const int app = engine::Application::targetFrameRate();
    // The fallback counts only when nothing is saved, so a saved 0, the "Unlimited" choice, comes
    // back as 0.
    return Prefs().GetInt(FpsKey, app > 0 ? app : 30);
}

void DebugManager::SetFPS(int fps) {
    Prefs().SetInt(FpsKey, fps);
    Prefs().Save();
    engine::Debug::Log(fmt::format("[DebugPanel] SetFPS: {}", fps));
    engine::Application::SetTargetFrameRate(fps);
}

int DebugManager::GetQualityLevel() const {
    return engine::QualitySettings::GetQualityLevel();
}

void DebugManager::SetQualityLevel(int index) {
    Prefs().SetInt(QualityLevelKey, index);
    Prefs().Save();
    engine::QualitySettings::SetQualityLevel(index, true);
}

bool DebugManager::GetShowQualityInfo() const {
    return Prefs().GetInt(ShowQualityInfoKey, 0) == 1;
}

void DebugManager::SetShowQualityInfo(bool on) {
    showQualityInfo = on;
    Prefs().SetInt(ShowQualityInfoKey, on ? 1 : 0);
    Prefs().Save();
    // The launcher may not exist; the field and the preference are set regardless, and
    // InitAndLoadData passes the value on at the next start.
    if (MobilePerformanceLauncher* launcher = MobilePerformanceLauncher::Instance())
        launcher->showDebugOverlay = on;
}

bool DebugManager::GetKeepQualityForced() const {
    return Prefs().GetInt(KeepQualityForcedKey, 0) == 1;
}

void DebugManager::SetKeepQualityForced(bool on) {
    keepQualityForced = on;
    Prefs().SetInt(KeepQualityForcedKey, on ? 1 : 0);
    Prefs().Save();
    if (MobilePerformanceLauncher* launcher = MobilePerformanceLauncher::Instance())
        launcher->keepQualityForced = on;
}

bool DebugManager::GetDebugPanelAutoOpen() const {
    return Prefs().GetInt(AutoOpenKey, 0) == 1;
}

void DebugManager::SetDebugPanelAutoOpen(bool on) {
    Prefs().SetInt(AutoOpenKey, on ? 1 : 0);
    Prefs().Save();
}

bool DebugManager::GetShowFPS() const {
    return Prefs().GetInt(ShowFpsKey, 0) == 1;
}

void DebugManager::SetShowFPS(bool on) {
    Prefs().SetInt(ShowFpsKey, on ? 1 : 0);
    Prefs().Save();
    if (engine::GameObject* overlay = fpsOverlay.get()) overlay->SetActive(on);
}

void DebugManager::SaveDebugData() {
    // Writes the whole record, so a caller changes debugData first and then saves. InitAndLoadData
    // reads the same key back.
    Prefs().SetString(DebugDataKey, engine::json::ToJson(debugData));
    Prefs().Save();
}

void DebugManager::Log(const std::string& /*msg*/, const std::string& /*color*/) const {}

}  // namespace game::Corvanta::DebugBox
