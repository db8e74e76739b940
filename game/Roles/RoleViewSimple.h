// The reduced role card: avatar and name with its plate. The avatar is the role's URL picture, else
// the file "Chars/<role id>_cover.png" of the persistent data folder (read only for an id made of
// 1 to 64 letters, digits, "_" and "-", so no id leads out of that folder).
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ImageFrame;
struct RoleOrThemeModel;

class RoleViewSimple : public engine::ComponentBase<RoleViewSimple> {
  public:
    engine::Ref<ImageFrame> imageFrameAvatar;
    engine::Ref<engine::Image> NameBg;
    engine::Ref<engine::Text> NameLangKey;

    void SetData(const RoleOrThemeModel* role);

    [[nodiscard]] const RoleOrThemeModel* roleData() const { return roleData_; }
    // The local cover file of a role id; empty for an id that could name another place.
    [[nodiscard]] static std::string LocalCoverPath(const std::string& roleId);

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> Refresh(engine::CancellationToken token);

    const RoleOrThemeModel* roleData_ = nullptr;
    std::shared_ptr<engine::CancellationTokenSource> avatarCts;
};

}  // namespace game
