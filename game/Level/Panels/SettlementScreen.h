// The settlement screen of a won level (JIESUANER): the chapter's result with the level's coins, the
// player level the level began with turning into the one reached, and the level-up block, whose
// buttons go on to the next level or home.
#pragma once

#include "game/UI/Layers/BaseLayer.h"

#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class UserLevelUpUnlockContentView;
class UserLevelUpView;

class SettlementScreen : public engine::ComponentBase<SettlementScreen, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::JIESUANER; }

    engine::Ref<UserLevelUpUnlockContentView> levelUpBlock;
    engine::Ref<UserLevelUpView> levelCounter;
    // Opens the image-pack store (its GamePackOpenShop).
    engine::Ref<engine::Button> packStoreButton;

  protected:
    void OnEnable() override;
};

}  // namespace game
