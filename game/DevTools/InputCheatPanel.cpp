/*
 * Matches button presses one at a time against cheatSequence, with cheatIndex counting the presses
 * matched so far. Awake ties each button to its key name, and OnButtonClicked advances or resets
 * the count.
 */
#include "game/DevTools/InputCheatPanel.h"

#include "game/Config/BuildSettings.h"
#include "game/DevTools/DebugData.h"
#include "game/DevTools/DebugPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"

namespace game::Corvanta::DebugBox {

std::vector<std::string> InputCheatPanel::DefaultSequence() {
    return {InputKey::Up,   InputKey::Up,    InputKey::Down, InputKey::Down,
            InputKey::Left, InputKey::Right, InputKey::Enter};
}

InputCheatPanel::InputCheatPanel() {
    const std::vector<std::string>& configured = BuildSettings::Current().DebugCheatSequence;
    cheatSequence = configured.empty() ? DefaultSequence() : configured;
}

void InputCheatPanel::Awake() {
    auto bind = [this](engine::Ref<engine::Button>& button, const char* name) {
        if (engine::Button* b = button.get()) {
            // The listener checks this Ref at each click, so a button that outlives the pad does
            // nothing.
            engine::Ref<InputCheatPanel> self(this);
            std::string key = name;
            b->onClick().AddListener([self, key] {
                if (InputCheatPanel* pad = self.get()) pad->OnButtonClicked(key);
            });
        }
    };
    bind(up, InputKey::Up);
    bind(down, InputKey::Down);
    bind(left, InputKey::Left);
    bind(right, InputKey::Right);
    bind(enter, InputKey::Enter);
}

// The search starts at the pad's own object and takes the nearest panel upwards; null if there is
// none.
DebugPanel* InputCheatPanel::DebugPanelParent() const {
    for (engine::Transform* t = transform(); t; t = t->parent())
        if (DebugPanel* panel = t->gameObject()->GetComponent<DebugPanel>()) return panel;
    return nullptr;
}

void InputCheatPanel::OnButtonClicked(const std::string& buttonName) {
    engine::Debug::Log("[DebugPanel] Button clicked: " + buttonName);
    if (cheatSequence.empty()) return;
    // With the default sequence, Up, Up, Up fails on the third press, which is not counted, so the
    // next Up is matched as the first.
    if (cheatIndex < static_cast<int>(cheatSequence.size()) &&
        buttonName == cheatSequence[static_cast<std::size_t>(cheatIndex)]) {
        ++cheatIndex;
    } else {
        cheatIndex = 0;  // a wrong press is not a first press
        return;
    }
    if (cheatIndex < static_cast<int>(cheatSequence.size())) return;
    engine::Debug::Log("[DebugPanel] Cheat code activated!");
    // Reset before the switch, so opening the page again takes the full sequence.
    cheatIndex = 0;
    if (DebugPanel* panel = DebugPanelParent()) panel->SwitchPanelTo(DebugPanel::PanelType::Control);
}

}  // namespace game::Corvanta::DebugBox
