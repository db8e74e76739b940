// The lucky star's burst: four curved bands that shoot from an origin, two to an upper dock and two to
// a lower one, each bowing out to its own side, while the burst passes from 0.28 to the end of its
// progress. A band's head runs ahead along its curve and its tail follows, so each band is a tapered
// streak that travels from the origin into its dock and fades as it lands. Drawn in the graphic's own
// mesh, plain colours of the lucky-star palette tinted by the graphic's colour.
#pragma once

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace game {

class LuckyStarBurstGraphic : public engine::ComponentBase<LuckyStarBurstGraphic, engine::Graphic> {
  public:
    static constexpr int Bands = 4;
    // Cross-sections along the drawn part of a band (two vertices each).
    static constexpr int Sections = 25;
    static constexpr float Start = 0.28f;
    static const std::array<engine::Color, Bands> Palette;

    LuckyStarBurstGraphic() { SetRaycastTarget(false); }

    // Widest width of a band, in local units.
    float BandWidth = 26;
    // How far a band bows out to its side, as a share of the origin-to-dock distance.
    float Bend = 0.32f;

    // Progress 0..1 with the origin and the two docks given as world points.
    void SetProgress(float value, const glm::vec3& worldOrigin, const glm::vec3& worldUpperDock,
                     const glm::vec3& worldLowerDock);
    void ResetPresentation();
    [[nodiscard]] float progress() const { return progress_; }

    // The drawn part of every band at a progress: curve parameters of its tail and head (0 at the
    // origin, 1 at the dock) and its opacity; nothing is drawn outside (Start, 1).
    struct Span {
        float tail = 0, head = 0, alpha = 0;
    };
    [[nodiscard]] static Span SpanAt(float progress);
    // Band b's curve at s (0..1): bands 0 and 1 end at the upper dock, 2 and 3 at the lower; even
    // bands bow to the left of their way, odd ones to the right.
    [[nodiscard]] glm::vec2 BandPoint(int band, float s) const;
    [[nodiscard]] int bandsDrawn() const { return bandsDrawn_; }

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    float progress_ = 0;
    glm::vec2 origin_{0}, upper_{0, 300}, lower_{0, -300};
    int bandsDrawn_ = 0;
};

}  // namespace game
