// The photos tab of the character panel: the photo sets of one role the player owns, the whole list
// in every group container of its scroll content, one cell per frame, rebuilt when a photo of that
// role is bought; its store buttons open the group list of all of the role's photos.
#pragma once

#include "game/Roles/CharacterPhoto.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

struct RoleSO;
enum class RoleResPreviewType : int;

class CharacterPhotosView : public engine::ComponentBase<CharacterPhotosView> {
  public:
    using Photos = std::vector<std::shared_ptr<CharacterPhoto>>;

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> photoViewTemplate;
    engine::Ref<engine::Button> toPhotoStoreBtn;
    engine::Ref<engine::Button> toPhotoStoreBtn2;
    engine::Ref<engine::Image> photoStoreIcon;

    void SetRoleId(const std::string& roleId);
    void RefreshData(std::string roleId, std::string photoId, RoleResPreviewType previewType);
    void OnClickToPhotoStoreBtn();
    engine::Task<void> SetPhotoStoreIcon(std::shared_ptr<RoleSO> role);
    [[nodiscard]] bool IsCurrentRefresh(int refreshVersion, const engine::CancellationToken& token) const;

    [[nodiscard]] const Photos& data() const { return _data; }
    [[nodiscard]] const std::string& roleId() const { return _roleId; }
    // How many times the owned list was built (tests).
    [[nodiscard]] int builds() const { return builds_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> RefreshPhotoGroups(Photos snapshot, int version, engine::CancellationToken token);
    engine::Task<void> SetPhotoGroupData(engine::Ref<engine::Transform> group, Photos snapshot, int version,
                                         engine::CancellationToken token);
    void CancelRefresh();

    Photos _data;
    std::string _roleId;
    std::shared_ptr<engine::CancellationTokenSource> _refreshCts;
    int _refreshVersion = 0;
    int builds_ = 0;
    bool started_ = false;
    bool subscribed_ = false;
};

}  // namespace game
