#include "game/Store/StoreTabViewGroup.h"

#include "game/Audio/Audio.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

void StoreTabViewGroup::Awake() {
    MonoSingleton<StoreTabViewGroup>::Awake();
    PagesServices::ShowStoreTab = [](StoreTabName name) {
        // The level's store is a card without the home store's tabs: there is no group to make.
        if (StoreTabViewGroup* tabs = StoreTabViewGroup::Existing()) tabs->ShowStoreTab(name, true);
    };
}

void StoreTabViewGroup::OnEnable() {
    if (IsDuplicate()) return;
    // The home shell's shop tab opens the store on the tab a caller asked for (Pages::ToStore).
    Initialize();
}

void StoreTabViewGroup::OnDisable() {
    if (IsDuplicate()) return;
    Cache::Shop_temp_data::currentStoreTab = StoreTabName::HOME;
}

void StoreTabViewGroup::Initialize(StoreTabName /*defaultTab*/) {
    _storeTabs.clear();
    for (StoreTabPanel* panel : gameObject()->GetComponentsInChildren<StoreTabPanel>(true))
        _storeTabs.emplace_back(panel);
    ShowStoreTab(Cache::Shop_temp_data::currentStoreTab, false);
}

void StoreTabViewGroup::ShowStoreTab(StoreTabName name, bool isPlaySound) {
    for (const auto& ref : _storeTabs) {
        if (StoreTabPanel* panel = ref.get()) panel->gameObject()->SetActive(panel->Name == name);
    }
    if (isPlaySound) {
        Audio* audio = Audio::Instance();
        audio->Play(audio->openLayerAudio);
    }
    OnStoreTabSelected.Raise(name);
    engine::Debug::Log(fmt::format("[Store][StoreTabViewGroup] 切换到{0}", engine::EnumName(name)));
}

}  // namespace game
