// The step guide of one screen: walks the player through the configured steps of that screen, one at a
// time. Each step dims the screen around its target, lifts the target above the dimming, points at it
// and waits for its button; a finished step is remembered on the device ("Guide_" + step id in the badge
// counts) and never shown again. The next step starts at the next enabling, or on the guide-step notice.
#pragma once

#include "game/Onboarding/GuideStepModel.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class GuideManager : public engine::ComponentBase<GuideManager> {
  public:
    // The canvas the targets live under.
    engine::Ref<engine::Canvas> canvas;
    // A scene object carrying a GuideMask, cloned for each step.
    engine::Ref<engine::GameObject> guideMaskTemplate;
    // The camera the canvas is drawn with (none for a screen-overlay canvas).
    engine::Ref<engine::Camera> mainCamera;
    LAYERS currentLayer = LAYERS::None;

    engine::Ref<engine::GameObject> currentMask;
    std::optional<GuideStepModel> currentStep;
    std::vector<GuideStepModel> pendingSteps;
    engine::Ref<engine::Button> targetButton;
    engine::Ref<engine::Transform> targetObj;
    engine::Ref<engine::Transform> parentTrans;
    engine::Ref<engine::GraphicRaycaster> canvasRaycaster;

    // The guide-step notice: starts the next step when `isShowNewPage` is false and steps remain.
    void StartNextStepAfterComplete(bool isShowNewPage);
    // The target's button was pressed.
    void OnStepCompleted();
    // The end of the wait of a step whose target has no button.
    void NoButton();
    // Whether the configuration holds a step of that screen that is not done.
    [[nodiscard]] static bool IsHaveGuideInfo(LAYERS layer);
    // Completion lives in the badge counts, read when the steps are chosen: nothing to load.
    void LoadCompletedSteps() {}

    [[nodiscard]] static std::string CompletionKey(const GuideStepModel& step);
    [[nodiscard]] static bool IsStepDone(const GuideStepModel& step);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void StartNextStep();
    // The configured steps of `currentLayer` not done yet, in ascending order.
    void LoadPendingSteps();
    // Puts a lifted target back where it was (same parent, same place among its siblings).
    void RestoreTarget();
    void DestroyMask();
    void DetachButton();
    void MarkDone();

    int siblingIndex_ = -1;
    engine::Tween noButtonWait_;
};

}  // namespace game
