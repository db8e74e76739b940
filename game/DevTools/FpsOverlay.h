// The developer panel's frame-rate label: the frames per second of the last half second of real time,
// in the top-right corner over every screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game::Corvanta::DebugBox {

class FpsOverlay : public engine::ComponentBase<FpsOverlay> {
  public:
    // Its canvas under `parent`, inactive.
    static FpsOverlay* Build(engine::Transform* parent);

    engine::Ref<engine::Text> label;
    [[nodiscard]] float Fps() const { return fps_; }

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    float elapsed_ = 0;
    int frames_ = 0;
    float fps_ = 0;
};

}  // namespace game::Corvanta::DebugBox
