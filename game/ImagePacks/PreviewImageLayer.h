// The full-screen preview of one photo or video of a chapter (layer PREVIEW_IMAGE): the medium fills
// the screen, a video plays on its own, the top bar makes way while it shows and comes back as it was
// when the preview closes. A like counter is kept per resource; a double tap (or the favourite button
// pair) toggles the layer's favourite flag and tells the opener.
#pragma once

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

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

class ButtonFav;
class LikeView;

class PreviewImageLayer : public engine::ComponentBase<PreviewImageLayer, BaseLayer>,
                          public engine::IPointerClickHandler {
  public:
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<LikeView> likeView;
    engine::Ref<ButtonFav> btnFav;
    // Taps closer than this (game seconds) make a double tap.
    float doubleClickThreshold = 0.3f;
    double lastClickTime = -1000;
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
    void OnClickFav();
    void OnClickUnFav();
    void OnDoubleClickImage();
    void OnPointerClick(engine::PointerEventData& eventData) override;
    // A tap at game time `now`: a double tap when within the threshold of the previous one.
    void OnTapAt(double now);
    [[nodiscard]] bool IsFav() const { return isFav_; }
    void SetIsFav(bool value) { isFav_ = value; }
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
    bool isFav_ = false;
    bool favWired_ = false;
};

}  // namespace game
