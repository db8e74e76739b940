// The developer panel's control page: the configuration environment, platform and version of the meta
// file, the frame rate, the quality level, the overlays and the boot's console mode. While it shows the
// game clock stands (a Full pause of its own, so other owners' pauses are kept when it closes).
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <array>
#include <string>

namespace engine {
class Button;
class Dropdown;
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace game::Corvanta::DebugBox {

class ControlPanel : public engine::ComponentBase<ControlPanel> {
  public:
    static constexpr std::array<int, 4> FrameRates{30, 60, 120, 0};
    static constexpr std::array<const char*, 6> EnvOptions{"Default", "Local",  "Test",
                                                           "Dev",     "Prod A", "Prod B"};
    static constexpr std::array<const char*, 3> PlatformOptions{"Default", "iOS", "Android"};

    engine::Ref<engine::Dropdown> envDropdown, platformDropdown, fpsDropdown, qualityDropdown;
    engine::Ref<engine::Toggle> byPassToggle, qualityInfoToggle, autoOpenToggle, keepQualityToggle, fpsToggle;
    engine::Ref<engine::Text> debugText;
    engine::Ref<engine::InputField> versionInput;
    engine::Ref<engine::Button> consoleModeBtn;
    engine::Ref<engine::Button> closeBtn;
    // Flies the level's coin collector test (in a level only) and closes the panel so it plays.
    engine::Ref<engine::Button> coinPoolTestBtn;
    std::string cachedDebugMsg;

    // "Meta API: " with the address, then "returns:" and DebugMsg with its JSON objects indented.
    [[nodiscard]] static std::string DebugAreaText(const std::string& metaUrl, const std::string& message);

    void OnEnvChanged(int index);
    void OnPlatformChanged(int index);
    void OnByPassChanged(bool on);
    void OnVersionChanged(const std::string& text);
    void OnFpsChanged(int index);
    void OnQualityChanged(int index);
    void OnQualityInfoChanged(bool on);
    void OnKeepQualityChanged(bool on);
    void OnAutoOpenChanged(bool on);
    void OnFpsOverlayChanged(bool on);
    void OnConsoleMode();
    void OnClose();
    void OnCoinPoolTest();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Fill();
    void RefreshDebugArea();
    void LabelConsoleButton();
};

}  // namespace game::Corvanta::DebugBox
