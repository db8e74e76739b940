// What the photo-set cells (the store's and the role page's) share: the set they show, its picture
// loaded while the cell is enabled, the tap wired once, the photo purchases followed while enabled,
// and the set's rarity and picture count. A cell grows in each time it is enabled.
#pragma once

#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/PhotoCellIcon.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UnlockView;
enum class RoleResPreviewType : int;

class PhotoCellView : public engine::Component {
  public:
    engine::Ref<engine::Image> photoBgImage;
    engine::Ref<engine::Image> photoImage;
    engine::Ref<engine::Button> photoBtn;
    engine::Ref<engine::Text> photoRarityText;
    engine::Ref<engine::Text> photoCountText;
    engine::Ref<UnlockView> unlockDetail;

    virtual void OnClickPhotoBtn() = 0;
    virtual void BuySuccess(std::string roleId, std::string illustrationId,
                            RoleResPreviewType previewType) = 0;

    [[nodiscard]] const std::shared_ptr<CharacterPhoto>& data() const { return itemData; }

  protected:
    // iconSlot: the asset slot the cell's picture is loaded into.
    explicit PhotoCellView(const char* iconSlot) : icon_(iconSlot) {}
    PhotoCellView(const PhotoCellView& other);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The grow-in played at every enable.
    virtual void GrowIn() = 0;
    void UpdatePhotoImage();
    // Writes the bound set's rarity and picture count into their texts; answers the rarity's name.
    std::string ShowRarityAndCount();
    // A picture of the built-in library, where it has one.
    static void SetBuiltIn(engine::Image* image, const std::string& path);

    std::shared_ptr<CharacterPhoto> itemData;

  private:
    PhotoCellIcon icon_;
    bool wired_ = false;
    bool subscribed_ = false;
};

}  // namespace game
