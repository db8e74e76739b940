// The store's entrance to the business event: shown while the feature is open and shown, clickable
// once it is unlocked; a tap opens the event through the feature icons' dispatcher.
#pragma once

#include "game/Gifts/FunctionModel.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

#include <memory>

namespace game {

class StoreSevenDayChallengeEntrance : public engine::ComponentBase<StoreSevenDayChallengeEntrance> {
  public:
    engine::Ref<engine::Button> button;

    void OpenChallenge();
    [[nodiscard]] static bool IsUnlocked(const std::shared_ptr<FunctionModel>& function);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Whether the entrance stands: the feature exists, is open and shown.
    bool Refresh();
};

}  // namespace game
