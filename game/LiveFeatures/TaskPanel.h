// The list of one tab of the task screen (layer TaskPanel): the tasks of its `tabType` ordered
// CanClaim, InProgress, Claimed, and the countdown to the period's reset. Every enabled list reloads
// when a claim raises itemClickEvent.
#pragma once

#include "game/LiveFeatures/UserActionsType.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "engine/json/DateTime.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <memory>
#include <string>

namespace engine {
class Text;
}  // namespace engine

namespace game {

class TaskItem;

class TaskPanel : public engine::ComponentBase<TaskPanel, BaseLayer> {
  public:
    static inline engine::Event<StatsWay> itemClickEvent;

    StatsWay tabType = StatsWay::Daily;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Transform> content;
    engine::Ref<TaskItem> taskItemTemplate;
    engine::Ref<engine::Text> countdownText;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::TaskPanel; }

    // Shows the tab of `tabType` whatever the argument; a tab other than All, Daily or Weekly is an
    // argument-out-of-range error naming "tabType".
    void Reload(StatsWay ignored);
    // "ResetTimeLeft: ..." for Daily and Weekly at `utcNow`; empty for All.
    [[nodiscard]] static std::string CountdownText(StatsWay tab, engine::DateTime utcNow);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void StopCountdown();
    engine::Task<void> Countdown(engine::CancellationToken token);

    std::shared_ptr<engine::CancellationTokenSource> countdown_;
    engine::Delegate<void(StatsWay)> onItemClick_;
};

}  // namespace game
