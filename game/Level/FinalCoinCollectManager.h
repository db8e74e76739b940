// The coin collector of a won level: it brings the collector onto the screen and paces the gifts'
// turns into coins. What stands here today is the point every gift's coins fly to.
#pragma once

#include "game/Core/MonoSingleton.h"

#include "engine/core/Transform.h"
#include "engine/object/Ref.h"

namespace game {

class FinalCoinCollectManager : public MonoSingleton<FinalCoinCollectManager> {
  public:
    engine::Ref<engine::Transform> collector;
    engine::Ref<engine::Transform> collectorTarget;
};

}  // namespace game
