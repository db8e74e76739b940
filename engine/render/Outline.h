// An outline around the meshes of an object and its children, a fixed number of screen pixels wide at
// any distance: all around (through other objects too), only where the object is visible, or only
// where it is hidden. The colour's alpha blends it.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

#include <vector>

namespace engine {

class MeshRenderer;

class Outline : public ComponentBase<Outline> {
  public:
    enum class Mode { OutlineAll, OutlineVisible, OutlineHidden };

    Outline() = default;
    Outline(const Outline& other);

    static const std::vector<Outline*>& all();

    Mode outlineMode() const { return mode_; }
    void SetOutlineMode(Mode m) { mode_ = m; }
    Color outlineColor() const { return color_; }
    void SetOutlineColor(const Color& c) { color_ = c; }
    // Pixels on the screen.
    float outlineWidth() const { return width_; }
    void SetOutlineWidth(float w) { width_ = w; }

    // The renderers outlined: enabled mesh renderers on this object and below (found again when the
    // hierarchy changes).
    const std::vector<MeshRenderer*>& renderers();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Mode mode_ = Mode::OutlineAll;
    Color color_ = Color::white();
    float width_ = 2.0f;
    std::vector<MeshRenderer*> renderers_;
    uint64_t renderersFrame_ = ~uint64_t(0);
};

}  // namespace engine
