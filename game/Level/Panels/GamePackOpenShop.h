// A control's action on the level's screens: opens the image-pack store over the screen it sits on.
// On a button's object it answers that button's clicks.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GamePackOpenShop : public engine::ComponentBase<GamePackOpenShop> {
  public:
    // Opens LAYERS::IMGPACKS through the layer manager; nothing without one.
    void OpenShop();

  protected:
    void Start() override;
};

}  // namespace game
