/*
 * Lays a white sheen over a gift, on its meshes by drawing them again with a sweep material and on
 * its picture through a white overlay image. Construction gathers the mesh parts and builds the
 * hidden overlay; each draw call then passes the strength and sweep position to both. The two
 * paths are independent, so a gift with only meshes or only a picture still glows. Disposal
 * removes the overlay and empties the part lists, after which a draw finds nothing to show.
 */
#include "game/Level/LuckyStar/LuckyStarGiftGlow.h"

#include "game/Level/Gifts/ElementPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/object/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

LuckyStarGiftGlow::LuckyStarGiftGlow(ElementPrefab* gift, std::shared_ptr<engine::Material> imageMaterial)
    : imageTemplate(std::move(imageMaterial)) {
    if (!gift) return;
    engine::GameObject* root = gift->ROOT() ? gift->ROOT() : gift->gameObject();
    for (engine::MeshFilter* filter : root->GetComponentsInChildren<engine::MeshFilter>(true)) {
        meshes.emplace_back(filter);
        // Added even when null, so that index i means the same part in both lists; Draw skips the
        // null ones.
        renderers.emplace_back(filter->gameObject()->GetComponent<engine::MeshRenderer>());
    }
    engine::Transform* imageChild = gift->transform()->Find("Image");
    engine::Image* image = imageChild ? imageChild->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    sourceImage = image;
    engine::RectTransform* rect = engine::UIFactory::CreateStretched("Lucky white sheen", imageChild);
    auto* white = rect->gameObject()->AddComponent<engine::Image>();
    white->SetSprite(image->spriteShared());
    white->SetRaycastTarget(false);
    if (imageTemplate) white->SetMaterial(imageTemplate);
    // Stays hidden until a Draw call with enough intensity.
    white->SetEnabled(false);
    whiteImage = white;
}

void LuckyStarGiftGlow::Draw(const std::shared_ptr<engine::Material>& material, float intensity,
                             float progress, engine::Camera* camera) {
    lastIntensity_ = intensity;
    // The image is handled before the early return below, so a call at zero intensity still
    // switches the overlay off, and the picture needs neither mesh material nor camera.
    if (engine::Image* white = whiteImage.get()) {
        const engine::Image* source = sourceImage.get();
        const bool show = source && source->isActiveAndEnabled() && intensity > 0.01f;
        white->SetEnabled(show);
        if (show) {
            if (!imageSweepMaterial && imageTemplate) {
                // A copy of its own for this gift, made at the first visible draw: the sweep rect
                // and progress written below would otherwise show on every image sharing the
                // template.
                imageSweepMaterial = std::make_shared<engine::Material>(*imageTemplate);
                imageSweepMaterial->SetFloat("_SweepEnabled", 1);
                white->SetMaterial(imageSweepMaterial);
            }
            if (imageSweepMaterial) {
                if (const engine::RectTransform* r = white->rectTransform()) {
                    const engine::Rect box = r->rect();
                    imageSweepMaterial->SetVector("_SweepRect", {box.x, box.y, box.width, box.height});
                }
                imageSweepMaterial->SetFloat("_SweepProgress", progress);
            }
            // The source may change its sprite, aspect or type while the gift lives, so the
            // overlay copies them at each visible draw to keep the same outline.
            if (white->spriteShared() != source->spriteShared()) white->SetSprite(source->spriteShared());
            white->SetPreserveAspect(source->preserveAspect());
            white->SetType(source->type());
            white->SetColor({1, 1, 1, intensity});
        }
    }
    if (intensity <= 0.01f || !material || !camera) return;

    // The shown renderers' merged bounds; the sweep runs 0 to 1 across them along a slant of the view.
    bool any = false;
    engine::Bounds bounds;
    for (size_t i = 0; i < meshes.size(); ++i) {
        // Tested on every call, so collected parts that are switched on or off later join or leave
        // the sweep without a new scan.
        const engine::MeshRenderer* renderer = renderers[i].get();
        if (!meshes[i].get() || !renderer || !renderer->isActiveAndEnabled()) continue;
        if (!any) {
            bounds = renderer->bounds();
            any = true;
        } else {
            bounds.Encapsulate(renderer->bounds());
        }
    }
    if (!any) return;
    const engine::Transform* eye = camera->transform();
    // Built from the camera's axes, so the band crosses the gift at the same slant on screen
    // however the gift is turned.
    glm::vec3 n = eye->right() + 0.35f * eye->up();
    const float length = glm::length(n);
    n = length < 0.00001f ? glm::vec3(0) : n / length;
    // The width of the box measured along n: each half extent counts by how far n leans on that
    // axis, doubled for both sides.
    const float span = 2 * (std::abs(n.x) * bounds.extents.x + std::abs(n.y) * bounds.extents.y +
                            std::abs(n.z) * bounds.extents.z);
    // The floor keeps the division finite for a box with no width along n.
    const float k = 1 / std::max(span, 0.001f);
    properties.Clear();
    // Packs a plane equation: dot(xyz, p) + w is 0 where the box begins along n, 0.5 at its centre
    // and 1 where it ends. With n = (1, 0, 0), centre x 4 and extent 2, the span is 4, k is 0.25
    // and w is -0.5, so x = 2 gives 0 and x = 6 gives 1.
    properties.SetVector("_SweepAxis", glm::vec4(k * n, 0.5f - k * glm::dot(n, bounds.center)));
    properties.SetFloat("_SweepProgress", progress);
    properties.SetFloat("_Intensity", intensity);
    // All parts share the one set of properties, so a single band runs across the whole gift
    // instead of one per mesh.
    for (size_t i = 0; i < meshes.size(); ++i) {
        engine::MeshFilter* filter = meshes[i].get();
        engine::MeshRenderer* renderer = renderers[i].get();
        if (!filter || !filter->sharedMeshShared() || !renderer || !renderer->isActiveAndEnabled()) continue;
        const auto& mesh = filter->sharedMeshShared();
        // A mesh that reports no submeshes is still submitted once, as submesh 0.
        for (int sub = 0; sub < std::max(1, mesh->subMeshCount()); ++sub)
            engine::Graphics::DrawMesh(mesh, filter->transform()->localToWorldMatrix(), material,
                                       filter->gameObject()->layer(), camera, sub, &properties);
    }
}

void LuckyStarGiftGlow::Dispose() {
    if (whiteImage) engine::Object::Destroy(whiteImage->gameObject());
    whiteImage = nullptr;
    imageSweepMaterial.reset();
    meshes.clear();
    renderers.clear();
}

}  // namespace game
