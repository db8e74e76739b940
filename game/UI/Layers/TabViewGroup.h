// The home screen's tab switch: exactly one tab view is active; selecting a tab tells the tab buttons.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/UI/Layers/HomeTabName.h"
#include "game/UI/Layers/TabView.h"

#include "engine/events/Event.h"
#include "engine/object/Ref.h"

#include <vector>

namespace game {

class TabViewGroup : public MonoSingleton<TabViewGroup> {
  public:
    TabViewGroup() = default;
    // A copy starts without the original's listeners.
    TabViewGroup(const TabViewGroup& other) : MonoSingleton<TabViewGroup>(other), _tabs(other._tabs) {}

    engine::Event<HomeTabName> OnTabSelected;

    // Collects every tab view among the children, inactive ones too, and shows the default tab quietly.
    void Initialize(HomeTabName defaultTab = HomeTabName::MainPanel);
    void ShowTab(HomeTabName name, bool playAudio = true);
    [[nodiscard]] const std::vector<engine::Ref<TabView>>& tabs() const { return _tabs; }

  protected:
    void Start() override;

  private:
    std::vector<engine::Ref<TabView>> _tabs;
};

}  // namespace game
