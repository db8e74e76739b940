// The jets of the lucky star's activation: bright streaks bursting from the star's centre as the
// activation runs, drawn in the graphic's own mesh.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace game {

class LuckyStarJetGraphic : public engine::ComponentBase<LuckyStarJetGraphic, engine::Graphic> {
  public:
    std::shared_ptr<engine::Sprite> CloudSprite;

    // Progress 0..1 of the jets from the world origin (the star's centre).
    void SetProgress(float value, const glm::vec3& worldOrigin);
    void ResetPresentation();
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] glm::vec2 origin() const { return origin_; }

    const engine::Texture* mainTexture() const override;

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    float progress_ = 0;
    glm::vec2 origin_{0};
};

}  // namespace game
