/*
 * Keeps one shared power state in static members and raises events when it is refreshed. Awake,
 * Refresh and the native notice all pass through RefreshInternal, which compares the new state
 * with the stored one.
 */
#include "game/DevTools/IOSPowerStateBridge.h"

#include "game/Core/PersistentObjectLifetime.h"

#include "engine/core/GameObject.h"

namespace game::Corvanta::Tools {

IOSPowerStateBridge* IOSPowerStateBridge::Instance() {
    if (IOSPowerStateBridge* live = instance_.get()) return live;
    engine::GameObject* go = engine::GameObject::Find("IOSPowerStateBridge");
    if (!go) go = engine::GameObject::Create("IOSPowerStateBridge");
    IOSPowerStateBridge* bridge = go->GetComponent<IOSPowerStateBridge>();
    if (!bridge) bridge = go->AddComponent<IOSPowerStateBridge>();
    return bridge;
}

void IOSPowerStateBridge::Awake() {
    // A second bridge removes its whole object and leaves the shared state untouched.
    if (IOSPowerStateBridge* live = instance_.get(); live && live != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance_ = this;
    PersistentObjectLifetime::Preserve(gameObject());
    refreshed_ = false;
    current_ = {};
    RefreshInternal(true);
}

IOSPowerStateInfo IOSPowerStateBridge::Query() {
    return {IOSThermalState::Nominal, false, false};
}

IOSPowerStateInfo IOSPowerStateBridge::Refresh() {
    RefreshInternal(true);
    return current_;
}

void IOSPowerStateBridge::OnNativePowerStateChanged(const std::string& /*message*/) {
    RefreshInternal(false);
}

// A forced call raises both events even when nothing changed; otherwise each needs its own change,
// or for the suggestion a first refresh.
void IOSPowerStateBridge::RefreshInternal(bool force) {
    const IOSPowerStateInfo next = Query();
    const bool first = !refreshed_;
    const bool changed = !(next == current_);
    const bool suggestionChanged = next.ShouldEnablePowerSavingMode != current_.ShouldEnablePowerSavingMode;
    // Stored before the events are raised, so a listener reading CurrentState sees the new values.
    current_ = next;
    refreshed_ = true;
    if (changed || force) StateChanged.Raise(next);
    if (force || first || suggestionChanged)
        PowerSavingModeSuggestionChanged.Raise(next.ShouldEnablePowerSavingMode);
}

}  // namespace game::Corvanta::Tools
