// The burst of a score popup's reward hit, drawn as one UI mesh: rounded stars for combo and lucky
// rewards, hearts for favourite gifts, a later echo of small hearts and, for a lucky hit, rainbow arcs.
// A fixed pool of 24 particles; each flight follows from its birth values and the popup's clock, so
// the same popup time always draws the same mesh and the burst freezes with the popup.
#pragma once

#include "game/Level/Score/GiftScoreMotionSettings.h"

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>

#include <array>
#include <memory>

namespace game {

class GiftScoreParticles : public engine::ComponentBase<GiftScoreParticles, engine::Graphic> {
  public:
    static constexpr int PoolSize = 24;

    struct Particle {
        bool Used = false;
        bool Heart = false;
        bool Main = false;
        float ClearWidth = 0;
        float Birth = 0;
        float Life = 0;
        float Angle = 0;
        float Reach = 0;
        float Size = 0;
        float Spin = 0;
        engine::Color Tint = engine::Color::white();
    };

    GiftScoreParticles() { SetRaycastTarget(false); }

    std::shared_ptr<const GiftScoreMotionSettings> Settings;

    // Launches one burst at popup time `at`.
    void Emit(float at, bool heart, bool lucky, int level, int magnitude, float force,
              const engine::Color& tint, bool echo, float halfWidth);
    // Advances to popup time `time`.
    void Sample(float time);
    void ResetEffect();

    // Particles alive and born at the last sample.
    [[nodiscard]] int VisibleCount() const { return visibleCount_; }
    [[nodiscard]] const std::array<Particle, PoolSize>& Particles() const { return particles_; }
    [[nodiscard]] float RainbowAt() const { return rainbowAt_; }
    [[nodiscard]] float RainbowSize() const { return rainbowSize_; }
    // Mesh builds so far (a popup at rest builds nothing).
    [[nodiscard]] int BuildCount() const { return buildCount_; }

    static engine::Color Pastel(int index);

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    [[nodiscard]] int Slot(float at, int limit) const;
    void DrawParticle(engine::VertexHelper& vh, const Particle& p);
    void Fan(engine::VertexHelper& vh, glm::vec2 centre, float size, float rotation,
             const engine::Color& inner, const engine::Color& edge);
    void Arc(engine::VertexHelper& vh, float radius, float start, float alpha, const engine::Color& color);
    static glm::vec2 StarPoint(int m);
    static engine::Color WithAlpha(const engine::Color& c, float a) { return c.WithAlpha(a); }
    [[nodiscard]] const GiftScoreMotionSettings& Tuning() const;

    std::array<Particle, PoolSize> particles_{};
    std::array<glm::vec2, 40> shape_{};
    float clock_ = 0;
    float rainbowAt_ = -10;
    float rainbowSize_ = 1;
    int visibleCount_ = 0;
    int buildCount_ = 0;
};

}  // namespace game
