// The badge of a lucky-star multiplied score: a rounded rectangle with a dark outline, a horizontal
// rainbow band, a cream inner line and a dark violet face, tinted by the graphic's colour.
#pragma once

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

#include <array>

namespace game {

class GiftScoreLuckyBadgeGraphic : public engine::ComponentBase<GiftScoreLuckyBadgeGraphic, engine::Graphic> {
  public:
    static constexpr int CornerSteps = 8;
    static constexpr int Points = 36;
    static constexpr int Rings = 5;
    static constexpr std::array<float, Rings> Insets{0, 1.1f, 5.2f, 5.8f, 6.4f};
    static const std::array<engine::Color, 5> Palette;

    GiftScoreLuckyBadgeGraphic() { SetRaycastTarget(false); }

    // The corner radius of a badge of that size.
    [[nodiscard]] static float CornerRadius(float width, float height);
    // The face colour at height share t (clamped).
    [[nodiscard]] static engine::Color Face(float t);
    // The rainbow band colour at width share t (clamped).
    [[nodiscard]] static engine::Color Rainbow(float t);

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace game
