// The staged entrance of the level-complete panel: the upper ribbon drops in, the photos fan out
// with their light rays, the streamers slide in from the sides with their confetti, the ribbon
// bounces in and the title pops. Hiding the panel cancels it; showing it again starts over.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <glm/vec2.hpp>

#include <memory>

namespace engine {
class GameObject;
class RectTransform;
class UIParticle;
}  // namespace engine

namespace game {

class OutImage;

class CompletePanelEffect : public engine::ComponentBase<CompletePanelEffect> {
  public:
    engine::Ref<OutImage> outImage;
    engine::Ref<engine::GameObject> UpperRibbion, Ribbion, leftDai, rightDai, titleObj, lightBgObj;
    engine::Ref<engine::UIParticle> leftCaiDaiParticle, rightCaiDaiParticle, topCaiDaiParticle;
    float animationDuration = 0.3f;
    float ribbionUpDistance = 500;
    float leftDaiLeftDistance = 400;
    float rightDaiRightDistance = 400;

    // The entrance with the panel's own cancellation (nothing without one).
    engine::Task<void> PlayAnimation();
    engine::Task<void> PlayAnimation(engine::CancellationToken token);
    // Entrances started so far, and whether the last one reached its streamers.
    [[nodiscard]] int Entrances() const { return entrances_; }
    [[nodiscard]] bool ReachedStreamers() const { return reachedStreamers_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Part {
        engine::Ref<engine::RectTransform> rect;
        glm::vec2 original{0};
        bool captured = false;
    };
    void CancelAnimation();
    Part upperRibbion_, ribbion_, leftDai_, rightDai_;
    std::shared_ptr<engine::CancellationTokenSource> animationCancellationTokenSource;
    int entrances_ = 0;
    bool reachedStreamers_ = false;
};

}  // namespace game
