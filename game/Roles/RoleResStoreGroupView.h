// One group of the photo store (today's discounts, VIP, event photos, a page of four ordinary photos):
// its title, up to four reused photo cells of the role picked (all roles when none), a sold-out
// mark when empty, a discount badge that cycles its sprites every 3 s, and a more button that lists
// the whole group on its own screen.
#pragma once

#include "game/Roles/CharacterPhoto.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace game {

enum class RoleResStoreGroupType : int { Discount = 0, VIP = 1, BizEvent = 2, Normal = 3, ALL = 4 };

using SharedPhotos = std::vector<std::shared_ptr<CharacterPhoto>>;

class RoleResStoreGroupView : public engine::ComponentBase<RoleResStoreGroupView> {
  public:
    static constexpr int kPageSize = 4;
    static constexpr float kBadgeSeconds = 3.0f;

    RoleResStoreGroupType groupType = RoleResStoreGroupType::Normal;
    engine::Ref<engine::Text> groupNameText;
    engine::Ref<engine::GameObject> itemView;  // carries a CharacterPhotoStoreView
    engine::Ref<engine::Transform> itemContainer;
    engine::Ref<engine::Button> moreButton;
    engine::Ref<engine::GameObject> soldOut;
    std::vector<std::shared_ptr<engine::Sprite>> discountImages;
    engine::Ref<engine::Image> discountIcon;

    void SetData(const SharedPhotos* items, const std::string& roleId, bool isDiscount, int startIndex);
    void MoreButtonClick();
    void SetDiscountIcon();

    [[nodiscard]] const SharedPhotos& items() const { return items_; }
    [[nodiscard]] int startIndex() const { return _startIndex; }
    [[nodiscard]] int badgeIndex() const { return index; }
    // The localised title of a group view of that type and page start.
    [[nodiscard]] static std::string GroupTitle(RoleResStoreGroupType type, int startIndex);

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { badgeRunning_ = false; }

  private:
    void UpdateItems();
    void GroupNameTextUpdate();
    void UpdateDiscountIcon();

    SharedPhotos items_;
    std::string _roleId;
    bool _isDiscount = false;
    int _startIndex = 0;
    int index = 0;
    bool badgeRunning_ = false;
    float badgeElapsed_ = 0;
    bool wired_ = false;
};

}  // namespace game
