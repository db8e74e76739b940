// The photos tab of the character panel: the photo sets of one role the player owns, the whole list
// in every group container of its scroll content, one cell per frame, rebuilt when a photo of that
// role is bought; its store buttons open the group list of all of the role's photos.
#pragma once

#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/RarityGroupListView.h"

#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class CharacterPhotoView;
struct RoleSO;
enum class RoleResPreviewType : int;

class CharacterPhotosView
    : public engine::ComponentBase<CharacterPhotosView,
                                   RarityGroupListView<CharacterPhoto, CharacterPhotoView>> {
  public:
    using Photos = Items;

    engine::Ref<engine::GameObject> photoViewTemplate;
    engine::Ref<engine::Button> toPhotoStoreBtn;
    engine::Ref<engine::Button> toPhotoStoreBtn2;
    engine::Ref<engine::Image> photoStoreIcon;

    CharacterPhotosView();
    CharacterPhotosView(const CharacterPhotosView& other);

    void SetRoleId(const std::string& roleId);
    void RefreshData(std::string roleId, std::string photoId, RoleResPreviewType previewType);
    void OnClickToPhotoStoreBtn();
    engine::Task<void> SetPhotoStoreIcon(std::shared_ptr<RoleSO> role);

    // How many times the owned list was built (tests).
    [[nodiscard]] int builds() const { return builds_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Every group takes the whole list; the store button stays the group's last child.
    engine::Task<void> SetGroupData(Rarity rarity, engine::Ref<engine::Transform> group, Photos snapshot,
                                    int version, engine::CancellationToken token) override;
    [[nodiscard]] engine::GameObject* EntryTemplate() const override { return photoViewTemplate.get(); }
    [[nodiscard]] std::string EntryId(const CharacterPhoto& photo) const override {
        return photo.photoData ? photo.photoData->CharacterPhotoId : std::string();
    }
    void OnEntryPlaced() override;

    int builds_ = 0;
    bool started_ = false;
    bool subscribed_ = false;
};

}  // namespace game
