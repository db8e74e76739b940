// A rainbow ribbon of the boost HUD: six coloured bands across its rectangle that wave with a phase
// the lucky-star view advances; `Invert` mirrors the phase and the side it enters from.
#pragma once

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

#include <array>

namespace game {

class LuckyStarRibbonGraphic : public engine::ComponentBase<LuckyStarRibbonGraphic, engine::Graphic> {
  public:
    // Phase units per second of boost (the view applies it).
    static constexpr float BeatsPerSecond = 3.0f;

    bool Invert = false;
    float Phase = 0;
    std::array<engine::Color, 6> Palette{engine::Color(1.0f, 0.42f, 0.52f), engine::Color(1.0f, 0.66f, 0.34f),
                                         engine::Color(1.0f, 0.9f, 0.4f),   engine::Color(0.52f, 0.9f, 0.5f),
                                         engine::Color(0.42f, 0.72f, 1.0f), engine::Color(0.7f, 0.52f, 1.0f)};

    void SetPhase(float value);

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace game
