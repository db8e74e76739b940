/*
 * Gathers the tab views below the group at start, then switches tabs by setting each view active
 * or inactive according to its name. The event and the log line come after the views have changed,
 * so listeners find the new tab already active.
 */
#include "game/UI/Layers/TabViewGroup.h"

#include "game/Audio/Audio.h"
#include "game/UI/Layers/TabView.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

void TabViewGroup::Start() {
    if (IsDuplicate()) return;
    Initialize(HomeTabName::MainPanel);
}

void TabViewGroup::Initialize(HomeTabName defaultTab) {
    // Cleared first, so that a repeated call does not list a view twice.
    _tabs.clear();
    for (TabView* view : gameObject()->GetComponentsInChildren<TabView>(true)) _tabs.emplace_back(view);
    ShowTab(defaultTab, false);
}

void TabViewGroup::ShowTab(HomeTabName name, bool playAudio) {
    for (const auto& ref : _tabs) {
        if (TabView* view = ref.get()) view->gameObject()->SetActive(view->Name() == name);
    }
    if (playAudio) {
        Audio* audio = Audio::Instance();
        audio->Play(audio->openLayerAudio);
    }
    OnTabSelected.Raise(name);
    engine::Debug::Log(fmt::format("切换到{0}", engine::json::EnumName(name)));
}

}  // namespace game
