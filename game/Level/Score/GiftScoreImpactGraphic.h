// The impact of a score badge hitting its number, drawn as one UI mesh: a fading trail of soft dots
// behind the flying badge, an expanding elliptic ring at the contact point, spark triangles for strong
// hits and two rows of soft puffs to the sides. The mesh is rebuilt only when a sampled value changed,
// so a popup at rest costs nothing.
#pragma once

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>

#include <optional>

namespace game {

class GiftScoreImpactGraphic : public engine::ComponentBase<GiftScoreImpactGraphic, engine::Graphic> {
  public:
    GiftScoreImpactGraphic() { SetRaycastTarget(false); }

    void Sample(float impactAge, const engine::Color& color, float force, bool small, glm::vec2 trailPosition,
                float flightAlpha, std::optional<glm::vec2> contactPosition = std::nullopt);
    // Nothing drawn.
    void ResetEffect();

    [[nodiscard]] float Age() const { return age_; }
    [[nodiscard]] int BuildCount() const { return buildCount_; }
    // What the last build drew (for inspection).
    struct Drawn {
        bool trail = false, ring = false, sparks = false, puffs = false;
        int sparkCount = 0;
        float ringRadius = 0;
    };
    [[nodiscard]] const Drawn& LastDrawn() const { return drawn_; }

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    float age_ = 10;
    engine::Color tint_ = engine::Color::clear();
    float strength_ = 0;
    bool subtle_ = false;
    glm::vec2 trail_{0};
    float trailAlpha_ = 0;
    glm::vec2 contact_{12, 70};
    int buildCount_ = 0;
    Drawn drawn_;
};

}  // namespace game
