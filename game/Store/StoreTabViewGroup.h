// The store screen's tab switch: exactly one tab panel is active; selecting a tab tells the listeners.
#pragma once

#include "game/Core/Cache.h"
#include "game/Core/MonoSingleton.h"
#include "game/Store/StoreTabPanel.h"

#include "engine/events/Event.h"
#include "engine/object/Ref.h"

#include <vector>

namespace game {

class StoreTabViewGroup : public MonoSingleton<StoreTabViewGroup> {
  public:
    StoreTabViewGroup() = default;
    // A copy starts without the original's listeners.
    StoreTabViewGroup(const StoreTabViewGroup& other)
        : MonoSingleton<StoreTabViewGroup>(other), _storeTabs(other._storeTabs) {}

    engine::Event<StoreTabName> OnStoreTabSelected;

    // Collects the tab panels among the children (inactive ones too) and shows the stored tab
    // (Cache::Shop_temp_data::currentStoreTab) quietly; defaultTab is not used.
    void Initialize(StoreTabName defaultTab = StoreTabName::HOME);
    void ShowStoreTab(StoreTabName name, bool isPlaySound = true);
    [[nodiscard]] const std::vector<engine::Ref<StoreTabPanel>>& storeTabs() const { return _storeTabs; }

  protected:
    // Also lets the layer manager lead to a store tab (Pages::ToStore).
    void Awake() override;
    void OnEnable() override;
    // The store opens on HOME next time unless a caller chooses a tab first.
    void OnDisable() override;

  private:
    std::vector<engine::Ref<StoreTabPanel>> _storeTabs;
};

}  // namespace game
