// A rainbow frame for the lucky-star UI: six nested bands inside the rect, red outermost, each a sixth
// of `Thickness` deep, in the graphic's opacity.
#pragma once

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace game {

class AngelStarRainbowGraphic : public engine::ComponentBase<AngelStarRainbowGraphic, engine::Graphic> {
  public:
    static constexpr int Bands = 6;

    float Thickness = 18;

    AngelStarRainbowGraphic() { SetRaycastTarget(false); }

    // Band i (1 to 6): hue (i - 1) / 6 at saturation 0.55 and value 1, with the given opacity.
    [[nodiscard]] static engine::Color BandColor(int band, float alpha);

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace game
