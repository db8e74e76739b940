// Fills the image of its object from a content-catalogue sprite when enabled; a sprite the image
// already has wins. The image stays hidden while the sprite loads; disabling gives the sprite back.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

class PhotoStoreAddressableImage : public engine::ComponentBase<PhotoStoreAddressableImage> {
  public:
    static constexpr const char* SpriteSlot = "PhotoStoreAddressableImage";

    std::optional<engine::AssetReference> spriteReference;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> Load(engine::CancellationToken token);

    engine::Ref<engine::Image> _image;
    std::shared_ptr<engine::Sprite> _loadedSprite;
    std::shared_ptr<engine::CancellationTokenSource> _loadCts;
    bool _imageWasEnabled = true;
};

}  // namespace game
