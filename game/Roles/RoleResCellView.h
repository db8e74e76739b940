// The pages of the resource preview: a chapter picture of an image pack, a picture of an owned photo
// set, or the video of an owned illustration, each filling one page of the pager. Image-pack and photo
// pages carry the save-to-gallery widget.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Image;
}

namespace game {

class ImageFrame;
class ResDownLoad;

struct ResCellModel {
    std::string ResId;
    std::string ImagePackId;
    std::string RoleId;
};

class RoleResCellView : public engine::ComponentBase<RoleResCellView> {
  public:
    static constexpr const char* TachieSlot = "RoleOrThemeShowBigImageView.Tachie";

    virtual engine::Task<void> SetData(std::string resId, std::string imagePackId);
    virtual engine::Task<void> SetPhotoData(std::string resId, std::string roleId);
    virtual engine::Task<void> SetIllustrationData(std::string resId, std::string roleId);

    [[nodiscard]] const ResCellModel& data() const { return _data; }

  protected:
    ResCellModel _data;
};

// A chapter cover ("a_0") or resource ("a_b") of the pack.
class RoleResView : public engine::ComponentBase<RoleResView, RoleResCellView> {
  public:
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<ResDownLoad> resDownLoad;

    engine::Task<void> SetData(std::string resId, std::string imagePackId) override;
};

// "set-child": one picture of an owned photo set.
class RolePhotoResView : public engine::ComponentBase<RolePhotoResView, RoleResCellView> {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<ResDownLoad> resDownLoad;
    std::shared_ptr<engine::CancellationTokenSource> _backgroundCts;
    std::string _resId;

    engine::Task<void> SetData(std::string resId, std::string roleId) override;

  protected:
    void OnDestroy() override;

  private:
    void CancelLoad();
    engine::Task<void> LoadPicture(std::string key, std::string resId, engine::CancellationToken token);
};

// The video of an owned illustration.
class RoleIllustrationResView : public engine::ComponentBase<RoleIllustrationResView, RoleResCellView> {
  public:
    engine::Ref<ImageFrame> imageFrame;
    std::shared_ptr<engine::CancellationTokenSource> _backgroundCts;

    engine::Task<void> SetData(std::string resId, std::string roleId) override;

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void ReleaseVideo();
};

}  // namespace game
