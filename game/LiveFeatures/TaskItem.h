// One row of the task screen: the reward's icon and amount, the localised description, the progress
// bar and its "p/target" text, and the button by status. Its claim records the task and pays its
// reward in one claim; the row follows the answer.
#pragma once

#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/RedDot.h"
#include "game/LiveFeatures/TaskController.h"

#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"

#include <optional>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class RewardUnit;

class TaskItem : public engine::ComponentBase<TaskItem, RedDot> {
  public:
    engine::Ref<RewardUnit> rewardIcon;
    engine::Ref<engine::Text> descText;
    engine::Ref<engine::Image> progressFill;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> redDotPoint;
    engine::Color GreyColor = engine::Color{1, 1, 1, 168.0f / 255.0f};
    engine::Color NormalColor = engine::Color::white();

    void SetData(const TaskDisplayModel& model);
    // The button's press: the claim, then the row, the popup, the badges and the reload.
    void OnClickClaim();

    [[nodiscard]] const std::optional<TaskDisplayModel>& model() const { return model_; }

    [[nodiscard]] std::string Key() const override {
        return HongdianKeyController::TaskKey(model_ ? model_->taskModel.Id : std::nullopt);
    }
    [[nodiscard]] engine::GameObject* RedDotObj() const override { return redDotPoint.get(); }

  private:
    void ShowStatus(TaskStatus status);

    std::optional<TaskDisplayModel> model_;
};

}  // namespace game
