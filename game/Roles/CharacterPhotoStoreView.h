// One photo-set cell: the set's picture, the role's avatar, and with a discount its mark and the
// undiscounted price; the price details unless the cell only shows the set. The object is named
// "IPGHV_" and the set's id, by which lists and lessons find it.
#pragma once

#include "game/Roles/CharacterPhoto.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CharacterPhotoStoreView : public engine::ComponentBase<CharacterPhotoStoreView> {
  public:
    engine::Ref<engine::Image> photoImage;
    engine::Ref<engine::Image> avatarImage;
    engine::Ref<engine::GameObject> discountObj;
    engine::Ref<engine::Text> originalPriceText;
    engine::Ref<engine::GameObject> priceObj;
    engine::Ref<engine::Text> countText;  // the number of pictures in the set

    void SetData(const CharacterPhoto& data, bool isDiscount, bool isOnlyShow);
    [[nodiscard]] const std::optional<CharacterPhoto>& data() const { return data_; }

  protected:
    void OnDisable() override { ++version_; }

  private:
    std::optional<CharacterPhoto> data_;
    int version_ = 0;
};

}  // namespace game
