// One statistic line of the profile screen: a figure from the player's action log (the total of a kind
// of action, or when it last happened), re-read each time it is shown.
#pragma once

#include "game/LiveFeatures/UserActionsType.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class UserstatsView : public engine::ComponentBase<UserstatsView> {
  public:
    UserActionsType userActionsType = UserActionsType::Login;
    StatsWay statsWay = StatsWay::All;
    engine::Ref<engine::Text> statsText;

    // What the line shows now: "0" without records; the latest record's local time for LatestEntry;
    // otherwise the sum of the records' counts.
    void Refresh();

  protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace game
