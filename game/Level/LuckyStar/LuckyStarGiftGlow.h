// The white sweep the lucky star draws over one gift in the box: its meshes drawn again with the flash
// material at an intensity and sweep progress, and a white sheen over the gift's picture when it has one.
#pragma once

#include "engine/object/Ref.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
class Image;
class Material;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace game {

class ElementPrefab;

class LuckyStarGiftGlow {
  public:
    LuckyStarGiftGlow(ElementPrefab* gift, std::shared_ptr<engine::Material> imageMaterial);
    LuckyStarGiftGlow(const LuckyStarGiftGlow&) = delete;
    LuckyStarGiftGlow& operator=(const LuckyStarGiftGlow&) = delete;
    ~LuckyStarGiftGlow() { Dispose(); }

    // Draws the sweep this frame; nothing at intensity 0 or without a material.
    void Draw(const std::shared_ptr<engine::Material>& material, float intensity, float progress,
              engine::Camera* camera);
    // Destroys the sheen object and the sweep material.
    void Dispose();

    [[nodiscard]] int meshCount() const { return static_cast<int>(meshes.size()); }
    [[nodiscard]] float lastIntensity() const { return lastIntensity_; }

  private:
    std::vector<engine::Ref<engine::MeshFilter>> meshes;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    engine::MaterialPropertyBlock properties;
    engine::Ref<engine::Image> sourceImage;
    engine::Ref<engine::Image> whiteImage;
    std::shared_ptr<engine::Material> imageTemplate;
    std::shared_ptr<engine::Material> imageSweepMaterial;
    float lastIntensity_ = 0;
};

}  // namespace game
