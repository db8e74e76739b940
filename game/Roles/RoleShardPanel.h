// The role-shard counter of the top bars: an icon, the player's role shards as the reward presentation
// lets the bars show them, and a button to the props store. A change rolls the number after the
// flights' count-up delay; a purchase short of shards pulses the number and warns.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class RoleShardPanel : public engine::ComponentBase<RoleShardPanel> {
  public:
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.2f;

    engine::Ref<engine::Button> btnRoleShard;  // optional
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> imageIcon;
    // The count shown last.
    int beforeRoleShardCount = 0;

    void SetPicture(const std::shared_ptr<engine::Sprite>& sprite);
    // Shows the presented count at once ("x12"), stopping a roll.
    void InitData();
    // Listener of EventManager::OnUserRoleShardUpdate: rolls to the new count.
    void ChangeRoleShard(int amountChanged, std::string roleId, std::string eventName);
    // Listener of EventManager::OnRoleShardCountNotEnoughEffect.
    void CountNotEnoughEffect();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
