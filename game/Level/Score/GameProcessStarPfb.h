// A star item that opens: closed until asked, then it shakes, its two light layers flare up, it shows
// its open sprite and the lights fade. Kept for scenes that hold it; nothing in a level calls it.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>

namespace game {

class GameProcessStarPfb : public engine::ComponentBase<GameProcessStarPfb> {
  public:
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Sprite> openImageSp, closeImageSp;
    engine::Ref<engine::Image> lightImageback, lightImageFront;
    glm::vec3 initialPosition{0};
    glm::vec3 initialScale{1};
    float lightImageTargetScale = 1.5f;
    float lightImageScaleDuration = 1.0f;
    float lightImageFadeOutDuration = 0.5f;

    void Init();
    // Already open: onComplete(0) at once. Otherwise onComplete(scale + fade durations) once the lights
    // went out and the pose is back.
    void LightImageScaleUp(std::function<void(float)> onComplete);
    void ResetToInitialState();

    [[nodiscard]] const engine::Sequence& sequence() const { return sequence_; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Sequence sequence_;
};

}  // namespace game
