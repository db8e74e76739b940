/*
 * Runs a small off-screen studio: a camera and a light on one layer, a render texture, and the
 * object on show. The object is put in first, then the output is set, which joins camera, texture
 * and image and switches the rig on; enabling the rig plays the object's entrance. Cancelling
 * stops the camera but leaves the object in place for the next use. The registered template builds
 * the whole rig in code, and copies of the component get a texture of the same size.
 */
#include "game/Gifts/UnitPreview.h"

#include "game/Gifts/PreviewableItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"

namespace game {

// The image and the object on show are not carried over. The camera's target is not set here;
// SetPreviewOutputTarget points it at this rig's own texture.
UnitPreview::UnitPreview(const UnitPreview& other)
    : ComponentBase(other), previewCamera(other.previewCamera), key(other.key) {
    if (other.renderTexture)
        renderTexture = std::make_shared<engine::RenderTexture>(other.renderTexture->width(),
                                                                other.renderTexture->height());
}

void UnitPreview::CreatePreviewTargetItem(const engine::ContentTemplate& asset, const std::string& itemKey) {
    if (PreviewableItem* current = previewTargetItem.get()) engine::Object::Destroy(current->gameObject());
    // Cleared before the new instance is made, so a failed instantiation leaves the rig with no
    // object rather than a reference to the destroyed one.
    previewTargetItem = nullptr;
    key = itemKey;
    engine::GameObject* instance = asset.Instantiate(transform());
    if (!instance) return;
    previewTargetItem = instance->GetComponent<PreviewableItem>();
    const int layer = engine::LayerMask::NameToLayer(PreviewLayerName);
    // The whole hierarchy changes layer, because the rig's camera and light work by layer mask: a
    // child left on another layer would be missing from the picture.
    instance->VisitHierarchy(true, [layer](engine::GameObject* go) {
        go->SetLayer(layer);
        return true;
    });
    if (PreviewableItem* item = previewTargetItem.get()) item->GetReadyForPreview();
}

void UnitPreview::SetPreviewOutputTarget(engine::RawImage* image) {
    engine::Camera* camera = previewCamera.get();
    if (camera) camera->SetTargetTexture(renderTexture);
    targetOutputImage = image;
    if (image) image->SetTexture(renderTexture);
    if (camera) {
        camera->gameObject()->SetActive(true);
        camera->SetEnabled(true);
    }
    // Comes last, so that when OnEnable starts the object's entrance the camera and image already
    // share the texture.
    gameObject()->SetActive(true);
}

void UnitPreview::CancelPreviewOutputTarget() {
    if (PreviewableItem* item = previewTargetItem.get()) item->SetRotateItem(false);
    // Only the camera is switched off, not the rig, so SetPreviewOutputTarget has to enable it
    // again.
    if (engine::Camera* camera = previewCamera.get()) camera->SetEnabled(false);
    targetOutputImage = nullptr;
}

void UnitPreview::OnEnable() {
    if (PreviewableItem* item = previewTargetItem.get()) item->OnShowInPreview();
}

void UnitPreview::OnDestroy() {
    if (engine::Camera* camera = previewCamera.get()) camera->SetTargetTexture(nullptr);
    // The image is cleared only if it still shows this rig's texture; a picture set since by other
    // code is left alone.
    if (engine::RawImage* image = targetOutputImage.get())
        if (image->textureShared() == renderTexture) image->SetTexture(nullptr);
    renderTexture.reset();
}

void UnitPreview::RegisterTemplate() {
    engine::Templates::Register(kTemplatePath, [] {
        const int layer = engine::LayerMask::NameToLayer(PreviewLayerName);
        const int mask = 1 << layer;
        engine::GameObject* root = engine::GameObject::Create("UnitPreview");
        auto* rig = root->AddComponent<UnitPreview>();
        rig->renderTexture = std::make_shared<engine::RenderTexture>(kTextureSize, kTextureSize);

        engine::GameObject* cameraGo = engine::GameObject::Create("PreviewCamera", root->transform());
        cameraGo->transform()->SetLocalPosition({0, 0.32f, -2.5f});
        cameraGo->transform()->SetLocalEulerAngles({7, 0, 0});
        auto* camera = cameraGo->AddComponent<engine::Camera>();
        // At 2.5 units away, 30 degrees covers about 1.34 units (2 x 2.5 x tan 15°), which is the
        // room an object has at the rig's centre.
        camera->SetFieldOfView(30);
        camera->SetNearClipPlane(0.1f);
        // Short of the next rig, so a rig never sees another's object.
        camera->SetFarClipPlane(8);
        camera->SetCullingMask(mask);
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(engine::Color::clear());
        camera->SetDepth(-10);
        camera->SetTargetTexture(rig->renderTexture);
        rig->previewCamera = camera;

        // The rig's own light, for its layer only (every rig's is the same, so whichever the lit shaders
        // take, each preview looks alike).
        engine::GameObject* key = engine::GameObject::Create("KeyLight", root->transform());
        key->transform()->SetLocalEulerAngles({42, 28, 0});
        auto* sun = key->AddComponent<engine::Light>();
        sun->SetColor(engine::Color(1, 0.96f, 0.9f));
        sun->SetIntensity(1.15f);
        sun->SetCullingMask(mask);
        // Runs after the camera and light are added, so they get the layer too.
        root->VisitHierarchy(true, [layer](engine::GameObject* go) {
            go->SetLayer(layer);
            return true;
        });
        return root;
    });
}

}  // namespace game
