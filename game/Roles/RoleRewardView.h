// The big role card of the single-reward showcase: a role the player has just won, or one of a role's
// illustrations for sale with its unlock condition and a buy button. The side backgrounds, the name
// plate and the portrait slide in on game time; the buy spends and records in one claim.
#pragma once

#include "game/Roles/RoleDialogueScene.h"
#include "game/Roles/RoleSO.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ImageFrame;
struct RoleOrThemeModel;
struct UnlockDetail;

class RoleRewardView : public engine::ComponentBase<RoleRewardView> {
  public:
    engine::Ref<engine::Image> RoleLeftBg;
    engine::Ref<engine::Image> RoleRightBg;
    engine::Ref<ImageFrame> imageFrameCover;
    engine::Ref<ImageFrame> imageFrameCover1;
    engine::Ref<engine::Image> imageCover;
    engine::Ref<engine::Image> imageCoverMask;  // the lock veil over the portrait
    engine::Ref<engine::Image> imageCover1;
    engine::Ref<engine::RectTransform> imageFrameCoverParent;
    engine::Ref<engine::Image> NameBg;
    engine::Ref<engine::Text> NameLangKey;
    engine::Ref<engine::Text> RarityLangKey;
    engine::Ref<engine::Text> LockText;
    engine::Ref<engine::Text> UnLockText;
    // A dark backing under the two lock texts, shown with them (optional): the texts stay readable on
    // the light card when the veil is off.
    engine::Ref<engine::GameObject> lockPlate;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Button> BuyBtn;
    engine::Ref<engine::Text> BuyBtnText;

    static constexpr const char* CoverSlot = "RoleRewardView.Cover";

    // A role just won: no price, skinned by the role's rarity.
    void SetId(const std::string& roleId);
    // One illustration for sale, with its unlock rule.
    void SetIllustration(const std::string& roleId, const CharacterIllustrationItem& illustration);
    // True: the pieces slide to their places, 100 ms of game time apart; false: off screen at once.
    void LeftRightState(bool isShow);
    void OnBuyBtnClick();

    enum class PaymentResult { Paid, Refused, NotRecorded };
    // The spend of the rule's price (coins, gems or shared shards) and the illustration's record, in
    // one claim. Refused when the rule is not sold or the spend answered false (nothing changed).
    [[nodiscard]] static PaymentResult PayAndRecord(const std::string& roleId,
                                                    const std::string& illustrationId,
                                                    const UnlockDetail& rule);

    [[nodiscard]] const std::string& roleId() const { return roleId_; }
    [[nodiscard]] const std::optional<CharacterIllustrationItem>& illustration() const {
        return illustration_;
    }
    [[nodiscard]] RoleResPreviewType type() const { return _type; }
    [[nodiscard]] bool paying() const { return paying_; }
    [[nodiscard]] static const char* BoxSprite(Rarity rarity, int part);

  protected:
    void Start() override;
    // Off screen; an entry the reward screen asked for before the screen showed still plays.
    void OnEnable() override { PlaceOffScreen(); }
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void UpdateUIIfReady();
    void UpdateCoverBackground(Rarity rarity);
    void UpdateRarityText(Rarity rarity);
    void UpdateBuyBtnText();
    void ShowLockObjects(bool show);
    engine::Task<void> UpdateCover(engine::CancellationToken token);
    engine::Task<void> PlayEntry(int version);
    void PlaceOffScreen();

    const RoleOrThemeModel* roleData_ = nullptr;
    std::optional<CharacterIllustrationItem> illustration_;
    std::string roleId_;
    std::shared_ptr<engine::CancellationTokenSource> _cts;
    std::shared_ptr<UnlockDetail> _unlockDetail;
    RoleResPreviewType _type = RoleResPreviewType::ImagePack;
    bool paying_ = false;
    bool wired_ = false;
    int entryVersion_ = 0;
};

}  // namespace game
