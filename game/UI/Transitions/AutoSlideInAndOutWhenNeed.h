// Slides its object out of the way when the level asks (before a preview of a newly unlocked photo or
// video) and back afterwards, on EventManager::OnAutoSlideInAndOut.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace game {

enum class AutoSlideScene { WhenProgressChanged = 0 };

class AutoSlideInAndOutWhenNeed : public engine::ComponentBase<AutoSlideInAndOutWhenNeed> {
  public:
    enum class SlideDirection { Up = 0, Down = 1 };

    SlideDirection slideDirection = SlideDirection::Up;
    AutoSlideScene autoSlideScene = AutoSlideScene::WhenProgressChanged;
    // true: along the local x axis; false: along the local y axis.
    bool isInWorldSpace = false;
    float slideDistance = 1000;
    float slideDuration = 1;
    int delayMSBeforeSlideIn = 0;
    int delayMSBeforeSlideOut = 0;

    void SlideIn();
    void SlideOut();
    [[nodiscard]] bool isOut() const { return originalPosition.has_value(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void HandleAutoSlideInAndOut(bool isSlideIn, int scene);
    float Coordinate() const;

    std::optional<float> originalPosition;
    engine::Tween delay_;
};

}  // namespace game
