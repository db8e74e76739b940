// A rainbow ribbon of the boost HUD: six coloured bands along a wave across its rectangle, a darker
// shadow side beneath the face and a gloss that travels along it, waving with a phase the lucky-star
// view advances; its "EdgeCloud" children bob with the phase. `Invert` mirrors the phase and the side
// it enters from.
#pragma once

#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <array>
#include <vector>

namespace game {

class LuckyStarRibbonGraphic : public engine::ComponentBase<LuckyStarRibbonGraphic, engine::Graphic> {
  public:
    // Phase units per second of boost (the view applies it).
    static constexpr float BeatsPerSecond = 3.0f;
    static constexpr int Sections = 73;
    static constexpr int Bands = 6;
    static constexpr int BandVertices = 7;
    static const std::array<engine::Color, 6> Palette;

    LuckyStarRibbonGraphic() { SetRaycastTarget(false); }

    bool Invert = false;
    float Phase = 0;

    void SetPhase(float value);
    // One cross-section of 6 bands x 7 vertices at `centre` across `normal`, joined to the section that
    // starts at `previous` (-1: none); answers the index of its first vertex.
    static int AddBarSection(engine::VertexHelper& vh, int side, int previous, glm::vec2 centre,
                             glm::vec2 normal, float width, const engine::Color& tint, float highlight);
    // The ribbon's wave centre at u (0..1 along it) for a phase (the mesh follows it).
    [[nodiscard]] glm::vec2 CentreAt(float u) const;

  protected:
    void OnEnable() override;
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    void CollectClouds();
    std::vector<engine::Ref<engine::RectTransform>> clouds;
    std::vector<glm::vec2> cloudPositions;
    bool cloudsCollected = false;
};

}  // namespace game
