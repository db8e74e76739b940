// One tool button of the level's tool bar: the count of its prop, enabled while the level's use
// limit still allows a use; a tap applies the tool to the dock and spends one prop when the tool
// acted, or without a prop in stock opens the purchase screen. Off for 3 s after each use.
#pragma once

#include "game/Economy/AssetTypes.h"
#include "game/Economy/UserAssetsModels.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class Props : public engine::ComponentBase<Props> {
  public:
    static constexpr float kCooldownSeconds = 3.0f;

    engine::Ref<engine::Text> tmp;
    engine::Ref<engine::Button> btn;
    PROP prop = PROP::GO1;

    // The count shown (held back while a reward animation plays) and the enabled state.
    void Check();
    void OnButtonClick();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnItemUpdate(int number, std::string itemName, std::string eventName);
    engine::Tween cooldown_;
};

}  // namespace game
