// The developer panel: a code pad that unlocks it and the control page behind it, on a canvas over
// every screen. The boot waits on it (AwaitDebugPanelFinished, AwaitDebugPanelClosed), polling every
// 100 ms of real time, and goes on by itself after about 1 s without input (10 s while the code is
// being entered) unless the control page is open.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game::Corvanta::DebugBox {

class ControlPanel;
class InputCheatPanel;

class DebugPanel : public engine::ComponentBase<DebugPanel> {
  public:
    enum class PanelType : int { Control = 0, Input = 1 };

    // The panel's template: a canvas with the pad and the page, built under `parent`, inactive.
    static DebugPanel* Build(engine::Transform* parent);

    engine::Ref<ControlPanel> controlPanel;
    engine::Ref<InputCheatPanel> inputPanel;
    engine::Ref<engine::Text> version;

    [[nodiscard]] bool IsControlOpen() const;
    // The control page is closed, or console mode lets the boot go on under it.
    [[nodiscard]] bool CanLeave() const;
    [[nodiscard]] bool IsControlInputing() const;
    void SwitchPanelTo(PanelType type);
    void CloseAllPanel();

    [[nodiscard]] engine::Task<void> AwaitDebugPanelFinished();
    [[nodiscard]] engine::Task<void> AwaitDebugPanelClosed();

  protected:
    void Start() override;
};

}  // namespace game::Corvanta::DebugBox
