// The developer panel's code pad: five buttons; the expected sequence of presses (a build setting)
// opens the control page. A wrong press starts the match again.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace game::Corvanta::DebugBox {

class DebugPanel;

class InputCheatPanel : public engine::ComponentBase<InputCheatPanel> {
  public:
    InputCheatPanel();

    engine::Ref<engine::Button> up, down, left, right, enter;
    std::vector<std::string> cheatSequence;
    int cheatIndex = 0;

    // More than one press matched.
    [[nodiscard]] bool IsInputing() const { return cheatIndex > 1; }
    [[nodiscard]] DebugPanel* DebugPanelParent() const;
    void OnButtonClicked(const std::string& buttonName);

    // The sequence when the build settings give none (seven presses).
    static std::vector<std::string> DefaultSequence();

  protected:
    void Awake() override;
};

}  // namespace game::Corvanta::DebugBox
