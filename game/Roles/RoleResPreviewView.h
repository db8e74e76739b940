// The full-screen preview of a role resource (layer 12): for now one picture of a photo set, chosen by
// the set, its role and the picture (the set's first picture when none is named). It keeps the ids it
// was given, which the preview's later tools (likes, downloads, switching pictures) read.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class RoleResPreviewView : public engine::ComponentBase<RoleResPreviewView> {
  public:
    engine::Ref<engine::Image> previewImage;
    engine::Ref<engine::Text> titleText;

    static constexpr const char* PreviewSlot = "RoleResPreviewView.Photo";

    void SetPhotoResId(const std::string& photoId, const std::string& roleId, const std::string& childId);

    [[nodiscard]] const std::string& photoId() const { return photoId_; }
    [[nodiscard]] const std::string& roleId() const { return roleId_; }
    [[nodiscard]] const std::string& childId() const { return childId_; }

  protected:
    void OnDisable() override;

  private:
    std::string photoId_;
    std::string roleId_;
    std::string childId_;
    int version_ = 0;
};

}  // namespace game
