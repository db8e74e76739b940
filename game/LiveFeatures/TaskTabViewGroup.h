// The tabs of the task screen: the group shows the panels of one tab (Daily when enabled); a panel
// marker names the tab its object belongs to.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"

#include <vector>

namespace game {

class TaskTabPanel : public engine::ComponentBase<TaskTabPanel> {
  public:
    StatsWay Name = StatsWay::Daily;
};

class TaskTabViewGroup : public MonoSingleton<TaskTabViewGroup> {
  public:
    // One task screen at a time: the event is the group's, kept static so the group stays copyable.
    static inline engine::Event<StatsWay> OnTaskTabSelected;

    void ShowTaskTab(StatsWay tab);
    [[nodiscard]] StatsWay current() const { return current_; }

  protected:
    void OnEnable() override;

  private:
    std::vector<engine::Ref<TaskTabPanel>> panels_;
    StatsWay current_ = StatsWay::Daily;
};

}  // namespace game
