// The photo card of the single-reward showcase: the photo's role, rarity and number of pictures, and
// the reveal animation of the pack (skinned by rarity, the photo in its frame). A granted photo opens
// at once, without buy buttons; the card's open button plays the reveal for an owned photo.
#pragma once

#include "game/Economy/PhotoAnimationManager.h"
#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/RoleView.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class RolePhotoRewardView : public engine::ComponentBase<RolePhotoRewardView> {
  public:
    engine::Ref<engine::Button> BuyBtn;
    engine::Ref<engine::Button> ShardBuyBtn;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> priceText;
    engine::Ref<RoleView> roleAvatarView;
    engine::Ref<engine::Text> originalPriceText;
    engine::Ref<engine::GameObject> discountObj;
    engine::Ref<engine::Text> discountText;
    engine::Ref<engine::Image> numberBgIcon;
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::Text> rarityText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<PhotoAnimationManager> photoAnimationManager;
    engine::Ref<engine::Button> openBtn;

    // Shows the photo and prepares its reveal (rarity skin, then the picture); with isDirectlyAnim the
    // buy parts hide and the reveal opens at once.
    void SetPhoto(const CharacterPhoto& photo, bool isDirectlyAnim, float discount);
    void OnOpenBtnClick();
    void SetPurchaseButtonsVisible(bool visible);

    [[nodiscard]] const std::optional<CharacterPhoto>& photo() const { return _photo; }
    // The rarity's member name ("SSR").
    [[nodiscard]] static const char* RarityName(Rarity rarity);

  protected:
    void Start() override;
    void OnEnable() override { FadeNumbers(1, 0.3f); }
    void OnDisable() override { FadeNumbers(1, 0.3f); }

  private:
    void FadeNumbers(float alpha, float duration);
    RoleView* Avatar() const;

    std::optional<CharacterPhoto> _photo;
    bool _purchaseInProgress = false;
    bool wired_ = false;
};

}  // namespace game
