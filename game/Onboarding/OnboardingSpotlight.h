// The guide's dimming layer: covers its rectangle except one hole with a soft inner edge, and swallows
// every touch except those inside the hole (the unclamped one, even where the drawing is clamped).
#pragma once

#include "engine/render/Rect.h"
#include "engine/ui/Graphic.h"

namespace game {

class OnboardingSpotlight : public engine::ComponentBase<OnboardingSpotlight, engine::Graphic> {
  public:
    // In the graphic's local coordinates.
    engine::Rect Hole{0, 0, 0, 0};
    bool HasHole = false;

    void SetHole(const engine::Rect& rect, bool visible) {
        Hole = rect;
        HasHole = visible;
        SetVerticesDirty();
    }

    void Quad(engine::VertexHelper& mesh, const engine::Rect& rect) const { Quad(mesh, rect, color()); }
    static void Quad(engine::VertexHelper& mesh, const engine::Rect& rect, const engine::Color& tint);
    // Four strips of width `width` along the inside of `rect`.
    static void Edge(engine::VertexHelper& mesh, const engine::Rect& rect, float width,
                     const engine::Color& tint);

    bool IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera* eventCamera) override;

  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
};

}  // namespace game
