// A tab button of the task screen, badged with the claimable tasks of its tab ("TaskTab_{way}").
#pragma once

#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/RedDot.h"

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
}

namespace game {

class TaskTabBtn : public engine::ComponentBase<TaskTabBtn, RedDot> {
  public:
    // Decides which tab a click opens, which selection event counts as this button's own, and
    // which badge key and task list it uses.
    StatsWay Name = StatsWay::Daily;
    engine::Ref<engine::GameObject> selectedBg;
    engine::Ref<engine::GameObject> unselectedBg;
    engine::Ref<engine::GameObject> selectedIcon;
    engine::Ref<engine::GameObject> redDotPoint;

    [[nodiscard]] std::string Key() const override { return HongdianKeyController::TaskTabKey(Name); }
    [[nodiscard]] engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }

    void OnTaskTabSelected(StatsWay tab);
    void PlayIconSelectedAnim(bool selected);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    // Found in Awake on this object or below it; stays null when there is no Button, and users
    // check for that.
    engine::Ref<engine::Button> button_;
    // Bound once in Awake; one subscription lasts until OnDestroy, so a disabled button still
    // follows tab changes.
    engine::Delegate<void(StatsWay)> onSelected_;
};

}  // namespace game
