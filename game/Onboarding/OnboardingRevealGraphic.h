// A sparkle burst driven by time: a glow disc, two widening rings and radial stars around a target.
// The angel's encouragement and the reveal of a home entry sample it every frame.
#pragma once

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
}

namespace game {

class OnboardingRevealGraphic : public engine::ComponentBase<OnboardingRevealGraphic, engine::Graphic> {
  public:
    static inline const engine::Color Gold{1, 0.84f, 0.45f, 1};
    static inline const engine::Color Mint{0.56f, 1, 0.88f, 1};
    static inline const engine::Color Cream{1, 0.98f, 0.82f, 1};

    // The burst at `time` seconds around `target` (null: keeps the last centre and radius).
    void Sample(float time, const engine::RectTransform* target);
    // Tests and callers that place the burst themselves.
    void SampleAt(float time, glm::vec2 center, float radius);

    [[nodiscard]] static engine::Color Tint(const engine::Color& color, float alpha) {
        return color.WithAlpha(alpha);
    }
    static void Disc(engine::VertexHelper& mesh, glm::vec2 position, float size, const engine::Color& tint);
    static void Star(engine::VertexHelper& mesh, glm::vec2 position, float size, float rotation,
                     const engine::Color& tint);
    void Ring(engine::VertexHelper& mesh, float size, float width, const engine::Color& tint) const;

    [[nodiscard]] float Age() const { return age_; }
    [[nodiscard]] float BurstRadius() const { return radius_; }
    [[nodiscard]] glm::vec2 Center() const { return center_; }

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    float age_ = 0;
    glm::vec2 center_{0, 0};
    float radius_ = 38;
};

}  // namespace game
