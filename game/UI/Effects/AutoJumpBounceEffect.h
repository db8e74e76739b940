// A repeating hop with squash and stretch (badges, the home start button's hint). One loop per
// component for its whole life, paused while it is disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class AutoJumpBounceEffect : public engine::ComponentBase<AutoJumpBounceEffect> {
  public:
    float bounceHeight = 14;
    float upDuration = 0.12f;
    float downDuration = 0.16f;
    float interval = 1.1f;
    bool resetOnDisable = true;

    // One hop and its pause.
    [[nodiscard]] float CycleSeconds() const { return upDuration + downDuration + 0.12f + interval; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Build();
    void PutBack() const;

    glm::vec3 localPosition_{0};
    glm::vec2 anchoredPosition_{0};
    glm::vec3 localScale_{1};
    bool isRect_ = false;
    engine::Sequence loop_;
};

}  // namespace game
