// The cell that draws one prize record wherever a single prize is on screen (sign-in days, box
// prizes, event rewards, store cells, the showcase's gift card): a picture chosen by prize kind
// (plain icon, role card, gift card or photo card), a level frame and glow, and the amount or a
// description. Any of its parts may be absent on a given cell design.
#pragma once

#include "game/Config/Reward.h"
#include "game/Gifts/ElementView3.h"
#include "game/Roles/CharacterPhotoStoreView.h"
#include "game/Roles/RoleView.h"
#include "game/LocalRes/LocalResData.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class RewardUnit : public engine::ComponentBase<RewardUnit> {
  public:
    engine::Ref<engine::Image> rewardLevelBgIcon;
    engine::Ref<engine::Image> icon;
    engine::Ref<RoleView> roleIcon;
    engine::Ref<ElementView3> elementIcon;
    engine::Ref<engine::Text> number;
    engine::Ref<engine::Text> numberDesc;
    engine::Ref<CharacterPhotoStoreView> characterPhotoStoreView;
    engine::Ref<engine::GameObject> lightEffectObj;

    // The whole entry point; isHas is accepted for the callers' sake and not used.
    void SetData(const Reward& reward, bool isHas, bool isShowNumber = true);
    void UpdateUi();

    [[nodiscard]] const std::optional<Reward>& reward() const { return reward_; }
    [[nodiscard]] PrizeType prizeType() const { return prizeType_; }
    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] bool isShowNumber() const { return isShowNumber_; }
    [[nodiscard]] LocalResType localResType() const { return localResType_; }

    // The photo cell's pose: half size, tilted.
    static constexpr float kPhotoScale = 0.5f;
    static constexpr float kPhotoTilt = -15.0f;

  protected:
    void OnDisable() override { reward_.reset(); }

  private:
    void SetIconVisible(bool visible);
    void SetRewardLevelIcon();
    void InitIcon();
    void UpdatePhotoImage(const std::string& roleId, const std::string& photoId);
    void SetNumberText();
    void SetNumberDescText();

    std::optional<Reward> reward_;
    PrizeType prizeType_ = PrizeType::None;
    LocalResType localResType_ = LocalResType::None;
    std::string key_;
    bool isShowNumber_ = true;
};

}  // namespace game
