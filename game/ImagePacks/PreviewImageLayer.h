// The full-screen preview of one photo or video of a chapter (layer PREVIEW_IMAGE): the medium fills
// the screen, a video plays on its own, the top bar makes way while it shows and comes back as it was
// when the preview closes.
#pragma once

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/UI/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// Where the shown resource comes from.
enum class ResourceComeType : std::int32_t { None = 0, Level = 1, Package = 2 };

class PreviewImageLayer : public engine::ComponentBase<PreviewImageLayer, BaseLayer> {
  public:
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<engine::Button> btnClose;
    std::function<void(bool)> onFavChanged;
    ResourceComeType Current_ResourceComeType = ResourceComeType::None;
    std::optional<ImgPackageItem> Current_ImgPackageItem;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::PREVIEW_IMAGE; }

    // Puts the frame back to its default picture (called before PreviewImage).
    void SetDefaultBg();
    // Shows one chapter resource: `resIndex` is its position in the chapter's strip (0 the cover).
    void PreviewImage(const ImgPackageItem& data, const std::string& packageId, int chapterIndex,
                      int resIndex, std::function<void(bool)> onFavChanged);
    void UpdateUI();
    // Hides the layer through the layer manager.
    void Close();

    [[nodiscard]] const std::string& PackageId() const { return packageId_; }
    [[nodiscard]] int ChapterIndex() const { return chapterIndex_; }
    [[nodiscard]] int ResIndex() const { return resIndex_; }

    // Fills a layer object of the layer manager with the preview's layout.
    static PreviewImageLayer* Build(engine::Transform* screen);

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    std::string packageId_;
    int chapterIndex_ = -1;
    int resIndex_ = -1;
    // The top bar was showing when the preview took it away.
    bool restoreTopPanel_ = false;
};

}  // namespace game
