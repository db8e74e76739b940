/*
 * Lays a white sweep over a gift in two ways: an extra image above its picture, and a second draw
 * of its meshes with a flash material. The constructor gathers the targets and creates the hidden
 * overlay, Draw updates both for the intensity and progress it is given, and Dispose removes the
 * overlay and forgets the meshes.
 */
#include "game/Level/LuckyStarGiftGlow.h"

#include "game/Level/ElementPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/object/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <cmath>

namespace game {

LuckyStarGiftGlow::LuckyStarGiftGlow(ElementPrefab* gift, std::shared_ptr<engine::Material> imageMaterial)
    : imageTemplate(std::move(imageMaterial)) {
    if (!gift) return;
    engine::GameObject* root = gift->ROOT() ? gift->ROOT() : gift->gameObject();
    for (engine::MeshFilter* filter : root->GetComponentsInChildren<engine::MeshFilter>(true)) {
        // Both lists grow together, so Draw can use one index for a filter and its renderer.
        meshes.emplace_back(filter);
        renderers.emplace_back(filter->gameObject()->GetComponent<engine::MeshRenderer>());
    }
    engine::Transform* imageChild = gift->transform()->Find("Image");
    engine::Image* image = imageChild ? imageChild->gameObject()->GetComponent<engine::Image>() : nullptr;
    // A gift without a picture gets no overlay; its meshes gathered above still glow.
    if (!image) return;
    sourceImage = image;
    engine::RectTransform* rect = engine::UIFactory::CreateStretched("Lucky white sheen", imageChild);
    auto* white = rect->gameObject()->AddComponent<engine::Image>();
    // The overlay takes the picture's sprite so that the sweep keeps its outline.
    white->SetSprite(image->spriteShared());
    white->SetRaycastTarget(false);
    if (imageTemplate) white->SetMaterial(imageTemplate);
    // Hidden until Draw is called with a positive intensity.
    white->SetEnabled(false);
    whiteImage = white;
}

void LuckyStarGiftGlow::Draw(const std::shared_ptr<engine::Material>& material, float intensity,
                             float progress, engine::Camera* camera) {
    lastIntensity_ = intensity;
    // Handled before the early return below, because an intensity of zero has to switch the
    // overlay off. It also works without a mesh material.
    if (whiteImage) {
        const bool show = intensity > 0;
        whiteImage->SetEnabled(show);
        if (show) {
            if (!imageSweepMaterial && imageTemplate) {
                // A copy of its own, made at the first visible draw: the sweep values written to
                // it leave the template unchanged for its other users.
                imageSweepMaterial = std::make_shared<engine::Material>(*imageTemplate);
                imageSweepMaterial->SetFloat("_SweepEnabled", 1);
                whiteImage->SetMaterial(imageSweepMaterial);
            }
            if (imageSweepMaterial) {
                imageSweepMaterial->SetFloat("_Intensity", intensity);
                imageSweepMaterial->SetFloat("_SweepProgress", progress);
            }
        }
    }
    if (intensity <= 0 || !material) return;
    // The values travel in a property block with each draw, so the material passed in stays
    // unmodified. At intensity 1 the alpha is 0.6 at either end of the sweep and 1 at progress
    // 0.5.
    properties.Clear();
    properties.SetFloat("_Intensity", intensity);
    properties.SetFloat("_SweepProgress", progress);
    // The flash material's colour carries the strength, brightest as the sweep passes its middle.
    properties.SetColor("_Color",
                        engine::Color(1, 1, 1, intensity * (0.6f + 0.4f * std::sin(progress * 3.14159265f))));
    for (size_t i = 0; i < meshes.size(); ++i) {
        engine::MeshFilter* filter = meshes[i].get();
        engine::MeshRenderer* renderer = renderers[i].get();
        // Gone or hidden parts are passed over, so the glow does not show a mesh whose renderer is
        // switched off.
        if (!filter || !filter->sharedMeshShared() || !renderer || !renderer->isActiveAndEnabled()) continue;
        engine::Graphics::DrawMesh(filter->sharedMeshShared(), filter->transform()->localToWorldMatrix(),
                                   material, filter->gameObject()->layer(), camera, -1, &properties);
    }
}

void LuckyStarGiftGlow::Dispose() {
    if (whiteImage) engine::Object::Destroy(whiteImage->gameObject());
    // Cleared so that a second Dispose destroys nothing, and a later Draw finds neither overlay
    // nor meshes.
    whiteImage = nullptr;
    imageSweepMaterial.reset();
    meshes.clear();
    renderers.clear();
}

}  // namespace game
