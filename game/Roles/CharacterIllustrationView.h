// One entry of a role's illustration list: the icon (dimmed while not owned), the rarity backdrop and
// frame, a promotion badge and the unlock condition while not owned, and the selection mark on the
// illustration the role shows. A tap chooses an owned one, opens the sale of one the player may buy,
// or asks for the role first.
#pragma once

#include "game/Roles/RoleSO.h"

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

namespace game {

class UnlockView;
enum class RoleResPreviewType : int;

struct CharacterIllustrationItemData {
    std::string RoleId;
    int index = 0;
    bool IsSelected = false;
    bool IsOwned = false;
    std::shared_ptr<CharacterIllustrationItem> illustrationData;
};

class CharacterIllustrationView : public engine::ComponentBase<CharacterIllustrationView> {
  public:
    static constexpr const char* IconSlot = "CharacterIllustration.Icon";

    engine::Ref<engine::Image> illustrationImage;
    engine::Ref<engine::Image> BGImage;
    engine::Ref<engine::Image> BGImage1;
    engine::Ref<engine::Image> BorderImage;
    engine::Ref<engine::Image> SelectedImage;
    engine::Ref<engine::Image> promotionImage;
    engine::Ref<engine::Button> btnIllustration;
    std::shared_ptr<CharacterIllustrationItemData> itemData;
    engine::Ref<UnlockView> unlockDetail;
    engine::Color _ownedColor{1, 1, 1, 1};
    engine::Color _lockDimColor{0.5f, 0.5f, 0.5f, 1};

    void SetData(std::shared_ptr<CharacterIllustrationItemData> data);
    void UpdateUI();
    void OnClickIllustrationBtn();
    void BuySuccess(std::string roleId, std::string illustrationId, RoleResPreviewType previewType);
    void UpdateIsSelected(std::string roleId, std::string illustrationId);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void InitView();
    void UpdateUnlockDetail();
    void UpdateIllustrationImage();
    void UpdatePromotionDetail();
    void UpdateRarity();
    void UpdateIsSelected();
    void ApplyTint();
    void MarkOwned();

    std::shared_ptr<engine::Sprite> _lastSetSprite;
    std::optional<bool> _lastOwnedState;
    int loadVersion_ = 0;
    bool started_ = false;
    bool subscribed_ = false;
};

}  // namespace game
