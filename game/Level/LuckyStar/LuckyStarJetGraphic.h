// The jets of the lucky star's activation: four jets of cloud puffs and thin streaks bursting from the
// star while the activation passes its middle (progress 0.28 to 0.72), drawn in the graphic's own mesh
// with the cloud sprite.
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

    // The local time (0..1 while drawn) of puff j or streak j of jet i at a progress.
    struct Sample {
        float t = 0;
    };
    [[nodiscard]] static Sample PuffTime(float progress, int jet, int puff);
    [[nodiscard]] static Sample StreakTime(float progress, int jet, int streak);
    // What the last build drew.
    [[nodiscard]] int puffsDrawn() const { return puffsDrawn_; }
    [[nodiscard]] int streaksDrawn() const { return streaksDrawn_; }

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    float progress_ = 0;
    glm::vec2 origin_{0};
    int puffsDrawn_ = 0, streaksDrawn_ = 0;
};

}  // namespace game
