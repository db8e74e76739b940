// One preview rig: a camera that draws only the layer "PreviewItems" into the rig's own texture, with
// a light of its own, and the one object standing in front of it. A screen shows the texture in a raw
// image; the rig draws only while a screen holds it.
#pragma once

#include "engine/content/ContentTemplate.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace game {

class PreviewableItem;

class UnitPreview : public engine::ComponentBase<UnitPreview> {
  public:
    static constexpr const char* PreviewLayerName = "PreviewItems";
    // The template of a rig: its camera, light and texture.
    static constexpr const char* kTemplatePath = "Prefabs/UnitPreview";
    static constexpr int kTextureSize = 256;

    UnitPreview() = default;
    // A copy draws into a texture of its own.
    UnitPreview(const UnitPreview& other);

    engine::Ref<engine::Camera> previewCamera;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    engine::Ref<engine::RawImage> targetOutputImage;
    engine::Ref<PreviewableItem> previewTargetItem;
    std::string key;

    // Places a new instance of the template in the rig (replacing the one there), on the preview layer
    // and holding still.
    void CreatePreviewTargetItem(const engine::ContentTemplate& asset, const std::string& itemKey);
    // Shows the rig in the image (none: draws unseen) and switches the rig on.
    void SetPreviewOutputTarget(engine::RawImage* image);
    // The object stops turning and the camera stops drawing; the image keeps its texture.
    void CancelPreviewOutputTarget();

    // Registers the rig template (again: replaces it).
    static void RegisterTemplate();

  protected:
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace game
