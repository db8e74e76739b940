// The big role card of the single-reward showcase: the role's portrait (or an illustration) with its
// name plate and two side panels that slide in; an illustration card also shows its lock and price.
#pragma once

#include "game/Roles/RoleSO.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class RoleRewardView : public engine::ComponentBase<RoleRewardView> {
  public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> portraitImage;
    engine::Ref<engine::RectTransform> portrait;
    engine::Ref<engine::RectTransform> namePlate;
    engine::Ref<engine::RectTransform> leftPanel;
    engine::Ref<engine::RectTransform> rightPanel;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::Text> unlockText;

    // The role's card; its cover loads asynchronously (a failure is logged).
    void SetId(const std::string& roleId);
    // An illustration of the role, with its unlock state.
    void SetIllustration(const std::string& roleId, const CharacterIllustrationItem& illustration);
    // True slides the side panels, the name plate and the portrait in after 100 ms; false puts them off
    // screen at once and shrinks the portrait.
    void LeftRightState(bool isShow);

    [[nodiscard]] const std::string& roleId() const { return roleId_; }
    [[nodiscard]] const std::string& illustrationId() const { return illustrationId_; }
    static constexpr float kOffScreen = 520.0f;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void Bind(const std::string& roleId, const std::string& pictureKey, const std::string& slot);

    std::string roleId_;
    std::string illustrationId_;
    int version_ = 0;
    glm::vec2 leftHome_{0, 0}, rightHome_{0, 0}, plateHome_{0, 0};
    engine::Tween slide_;
};

}  // namespace game
