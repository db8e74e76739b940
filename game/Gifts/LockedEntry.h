// An entry button that stays locked until the player reaches a level: a tap shakes its lock and says
// which level opens it. Shown only to players of content variant B.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"

namespace game {

class LockedEntry : public engine::ComponentBase<LockedEntry> {
  public:
    int levelRequired = 10;
    engine::Ref<engine::Transform> lockTrans;

    // The tap: the lock shakes for 0.5 s, then the toast (the player's level is not checked).
    engine::Task<void> OnClick();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void HandleClick() { OnClick().BindTo(this).Forget(); }
};

}  // namespace game
