// The developer panel's manager: one instance kept across scenes, made at boot. Builds without the
// tools, runs that did not ask for them (`zephrin --dev-tools`) and headless runs, which nobody can tap,
// take the switched-off wake-up: no panel, every overlay off, the boot's waits complete at once and
// IsDebug is false. With the tools, it loads the saved settings, opens the panel (the code pad, or the
// control page with "DebugPanelAutoOpen"), toggles it on F2, and drops it when a scene unloads.
#pragma once

#include "game/Core/DevToolsGate.h"
#include "game/DevTools/DebugData.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game::Corvanta::DebugBox {

class DebugPanel;

// The switches (DebugToolsEnabled, toolsRequested, toolsActiveOverride, ToolsActive) are the gate's, which
// the boot and the screens read.
class DebugManager : public engine::ComponentBase<DebugManager>, public DevToolsGate {
  public:
    static constexpr const char* DebugDataKey = "DebugData";
    static constexpr const char* AutoOpenKey = "DebugPanelAutoOpen";
    static constexpr const char* FpsKey = "DebugPanelFPS";
    static constexpr const char* QualityLevelKey = "DebugPanelQualityLevel";
    static constexpr const char* ShowQualityInfoKey = "DebugPanelShowQualityInfo";
    static constexpr const char* KeepQualityForcedKey = "DebugPanelKeepQualityForced";
    static constexpr const char* ShowFpsKey = "DebugPanelShowFPS";

    // The live manager, or null (before the boot made it).
    [[nodiscard]] static DebugManager* Instance() { return instance.get(); }
    // The boot's manager on an object "DebugManager" kept across scenes (before the first scene).
    static DebugManager* CreateAtBoot();
    // Once the first scene has loaded, with the tools on: loads the settings and opens the panel, so the
    // loading screen's waits find it. Nothing with the tools off.
    static void StartTools();

    DebugData debugData;
    engine::Ref<engine::GameObject> fpsOverlay;  // the frame-rate label
    bool runInConsoleMode = false;
    // Base address of the configuration files on the content host (the build settings' MetaURLPrefix);
    // empty: the services' address.
    std::string metaURLPrefix;
    std::string DebugMsg;
    bool showQualityInfo = false;
    bool keepQualityForced = false;

    [[nodiscard]] bool IsDebug() const override { return debugData.isDebug; }
    [[nodiscard]] bool IsGoByPassMetaRetainApi() const { return debugData.isGoByPassMetaRetainApi; }
    [[nodiscard]] bool HasRewriteMetaUrl() const {
        return !debugData.env.empty() && debugData.env != "Default";
    }
    // The meta file's address for the chosen environment, platform and version; none for "Local" and
    // for a version that is not a plain name (letters, digits, ".", "-", "_").
    [[nodiscard]] std::optional<std::string> GetMetaUrl() const;

    [[nodiscard]] engine::Task<void> AwaitDebugPanelFinished() override;
    [[nodiscard]] engine::Task<void> AwaitDebugPanelClosed() override;

    void InitAndLoadData();
    void SetupAfterDataLoad();
    void InitAndOpenDebugPanel();
    void ToggleDebugPanel();
    [[nodiscard]] DebugPanel* Panel() const;

    [[nodiscard]] int GetFPS() const;
    void SetFPS(int fps);
    [[nodiscard]] int GetQualityLevel() const;
    void SetQualityLevel(int index);
    [[nodiscard]] bool GetShowQualityInfo() const;
    void SetShowQualityInfo(bool on);
    [[nodiscard]] bool GetKeepQualityForced() const;
    void SetKeepQualityForced(bool on);
    [[nodiscard]] bool GetDebugPanelAutoOpen() const;
    void SetDebugPanelAutoOpen(bool on);
    [[nodiscard]] bool GetShowFPS() const;
    void SetShowFPS(bool on);
    void SaveDebugData();
    void Log(const std::string& msg, const std::string& color = {}) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void OnSceneUnloaded(engine::Scene* scene);
    void MakeFpsOverlay();

    static inline engine::Ref<DebugManager> instance;
    engine::Ref<DebugPanel> _debugPanelInstance;
    bool duplicate_ = false;
};

}  // namespace game::Corvanta::DebugBox

namespace game {
using Corvanta::DebugBox::DebugManager;
}
