// The full-screen resource preview (layer 12): a pager over everything of one kind the player has
// unlocked for a role (a pack's chapter pictures, the pictures of the owned photo sets, the owned
// illustrations' videos), opened on the item its caller names. The callers set the item before the
// screen shows; the screen hands it to its pager each time it is enabled.
#pragma once

#include "game/Roles/RoleDialogueScene.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace game {

class RoleRessTabView;

class RoleResPreviewView : public engine::ComponentBase<RoleResPreviewView, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::PreviewPanel; }

    engine::Ref<game::RoleRessTabView> RoleRessTabView;

    void SetImagePackId(const std::string& imagePackGameId, int subLevel, int resIndex);
    void SetPhotoResId(const std::string& photoResId, const std::string& roleId, const std::string& childId);
    void SetIllusionResId(const std::string& illusionResId, const std::string& roleId);
    void OnClickToUpdateEvent(std::string id, RoleResPreviewType previewType);

    [[nodiscard]] const std::string& roleId() const { return _roleId; }
    [[nodiscard]] RoleResPreviewType previewType() const { return _previewType; }
    [[nodiscard]] const std::string& photoResId() const { return _photoResId; }
    [[nodiscard]] const std::string& photoId() const { return _photoResId; }
    [[nodiscard]] const std::string& childId() const { return _childId; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Apply();

    std::string _roleId;
    RoleResPreviewType _previewType = RoleResPreviewType::ImagePack;
    std::string _imagePackGameId;
    int _subLevel = 0;
    int _resIndex = 0;
    std::string _photoResId;
    std::string _childId;
    std::string _illusionResId;
    bool subscribed_ = false;
};

}  // namespace game
