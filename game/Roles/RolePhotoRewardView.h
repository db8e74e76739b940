// The photo card of the single-reward showcase: the photo's role, rarity and number of pictures, and
// the reveal animation of the pack (skinned by rarity, the photo in its frame), and its sale for gems
// or role shards. A granted photo opens at once, without buy buttons; the card's open button plays the
// reveal for an owned photo. A sale spends and records the photo in one claim of the assets' journal.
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
    engine::Ref<engine::Image> shardIconImage;
    engine::Ref<engine::Text> shardPriceText;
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
    void OnBuyBtnClick();
    void OnShardBuyBtnClick();
    void SetPurchaseButtonsVisible(bool visible);
    // The discount badge and the struck full price, shown only while the photo is on sale at a discount.
    void ShowSaleMarks(bool visible);
    [[nodiscard]] bool CanPurchase();
    void BeginPurchase();
    void ResetPurchase();
    // What follows a committed sale: owned, open button, analytics, toast, announcement.
    void CompletePurchase(const std::string& currency, int price);
    void ReportPhotoPurchase(const std::string& currency, int price);

    enum class PaymentResult { Paid, Refused, NotRecorded };
    // The spend (gems or the shared shard pool) and the photo's record, in one claim: Refused when the
    // spend answered false (nothing changed), NotRecorded when the photo could not be saved (the spend
    // is undone with it).
    [[nodiscard]] static PaymentResult PayAndRecord(const CharacterPhoto& photo, bool withShards, int price);

    [[nodiscard]] const std::optional<CharacterPhoto>& photo() const { return _photo; }
    [[nodiscard]] int price() const { return _price; }
    [[nodiscard]] int shardPrice() const { return _shardPrice; }
    [[nodiscard]] bool purchaseInProgress() const { return _purchaseInProgress; }
    // The rarity's member name ("SSR").
    [[nodiscard]] static const char* RarityName(Rarity rarity);

  protected:
    void Start() override;
    void OnEnable() override { FadeNumbers(1, 0.3f); }
    void OnDisable() override { FadeNumbers(1, 0.3f); }

  private:
    void FadeNumbers(float alpha, float duration);
    RoleView* Avatar() const;
    [[nodiscard]] bool ForSale() const;
    void Pay(bool withShards);

    std::optional<CharacterPhoto> _photo;
    int _price = 0;
    int _shardPrice = 0;
    bool _purchaseInProgress = false;
    bool wired_ = false;
};

}  // namespace game
