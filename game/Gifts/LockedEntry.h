// An entry button that stays locked until the player reaches a level: while locked a tap shakes its
// lock and says which level opens it; from that level on the lock is gone and the tap is the entry's
// own. Shown only to players of content variant B.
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

    // Whether the player's level has reached levelRequired.
    [[nodiscard]] bool IsUnlocked() const;
    // The tap: while locked the lock shakes for 0.5 s, then the toast; unlocked, nothing of its own.
    engine::Task<void> OnClick();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

  private:
    void HandleClick() { OnClick().BindTo(this).Forget(); }
    void ShowLock();
};

}  // namespace game
