// The single-reward showcase (layer 64): one special reward shown large, as a gift card, a role or
// illustration card, or a photo card with its reveal. Callers open the layer and, before it shows,
// call one of the three set-up operations. Its holds run on game time, so they stretch and stop with
// the game's time scale.
#pragma once

#include "game/Config/Reward.h"
#include "game/Economy/RewardUnit.h"
#include "game/Roles/RolePhotoRewardView.h"
#include "game/Roles/RoleRewardView.h"
#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/RoleSO.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class ShowRewardView : public engine::ComponentBase<ShowRewardView, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::ShowRewardView; }

    engine::Ref<engine::GameObject> SpecialRewardPanel;
    engine::Ref<RewardUnit> SpecialRewardItemUnit;
    engine::Ref<game::RolePhotoRewardView> RolePhotoRewardView;
    engine::Ref<engine::GameObject> RoleRewardPanel;
    engine::Ref<RoleRewardView> RoleRewardItemUnit;
    engine::Ref<engine::Button> CloseBtn;

    // A granted reward: a role or illustration, a gift card or a photo; any other kind shows nothing new.
    void SetData(const Reward& reward, LAYERS layFrom);
    // An illustration preview: it stays until the player closes it.
    void SetIllustrateData(const std::string& roleId, const CharacterIllustrationItem& illustration,
                           LAYERS layFrom);
    // A photo card in its normal mode, with buy buttons for a photo not owned.
    void SetPhotoData(const CharacterPhoto& photo, LAYERS layFrom, float discount);

    [[nodiscard]] const std::optional<Reward>& reward() const { return rewardUnit; }
    [[nodiscard]] LAYERS layFrom() const { return _layFrom; }
    [[nodiscard]] float discount() const { return _discount; }

    static constexpr float kGiftCardScale = 4.0f;
    static constexpr double kGiftHoldSeconds = 2.0;
    static constexpr double kRoleHoldSeconds = 5.0;

  protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    enum class Presentation { Gift, Role, Photo };
    void ShowOnly(Presentation which);
    engine::CancellationToken Restart(LAYERS layFrom);
    void Close();
    engine::Task<void> SpecialRewardAnim(engine::CancellationToken token);
    engine::Task<void> RoleRewardAnim(engine::CancellationToken token, bool isIllustrate);

    std::optional<Reward> rewardUnit;
    LAYERS _layFrom = LAYERS::None;
    std::shared_ptr<engine::CancellationTokenSource> _rewardAnimationCts;  // a clone is made idle
    float _discount = 0;
    bool wired_ = false;
};

}  // namespace game
