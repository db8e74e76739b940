// A rounded rectangle drawn in code for the tutorial's screens: filled, filled inside a gold rim, or a
// hollow ring. No texture; the graphic's colour tints it.
#pragma once

#include "engine/render/Rect.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>

namespace game {

class OnboardingPanelGraphic : public engine::ComponentBase<OnboardingPanelGraphic, engine::Graphic> {
  public:
    float Radius = 34;
    // Width of the rim; 0 or less: no rim.
    float Border = 2;
    // The rim only, no fill.
    bool Hollow = false;

    // A filled rounded rectangle as a triangle fan: the centre and 44 perimeter points.
    static void Rounded(engine::VertexHelper& mesh, const engine::Rect& rect, float radius,
                        const engine::Color& tint);
    // Centre of a corner circle: 0 top-right, 1 top-left, 2 bottom-left, 3 bottom-right.
    [[nodiscard]] static glm::vec2 Corner(const engine::Rect& rect, float radius, int corner);

    // Rebuilds the mesh when a field changed.
    void Refresh() { SetVerticesDirty(); }

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace game
