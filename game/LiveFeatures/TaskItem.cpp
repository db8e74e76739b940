/*
 * Fills one task row and carries a press on its button through to the payout. SetData stores the
 * model and draws it, with ShowStatus setting the button, caption and opacity. OnClickClaim hands
 * the claim to TaskController and, once it is paid, marks the row, shows the reward popup, lowers
 * the badges and raises TaskPanel's event so that the list is rebuilt. The stored model decides
 * whether a press counts, so it has to be updated along with the view.
 */
#include "game/LiveFeatures/TaskItem.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/RewardUnit.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/TaskPanel.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace game {

namespace {

void PlayClick() {
    if (Audio* audio = Audio::Instance()) audio->Play(audio->clickAudio);
}

}  // namespace

void TaskItem::SetData(const TaskDisplayModel& model) {
    // Stored before the badge is touched, because Key() builds the badge's key from the id in
    // model_.
    model_ = model;
    const TaskModel& task = model.taskModel;
    if (model.status == TaskStatus::CanClaim) {
        HongdianManager::Instance().SetHongdianCount(Key(), 1);
        ReAddListener();
    }
    const Reward reward = task.Reward.value_or(Reward{});
    if (RewardUnit* unit = rewardIcon.get()) unit->SetData(reward, false, true);
    if (engine::Text* desc = descText.get()) {
        std::string format = LocaleManager::Text(task.Desc.value_or(""));
        std::string text;
        // The localised text is a format string filled with the target. If its placeholders do not
        // fit, the raw text is shown instead of the exception leaving the row half filled.
        try {
            text = fmt::format(fmt::runtime(format), task.TargetProgress);
        } catch (const std::exception&) {
            text = format;
        }
        desc->SetText(text);
    }
    // The floor of 1 avoids a division by zero. Progress 3 of 5 fills 0.6 of the bar, and 12 of 10
    // is clamped to 1 while the text still reads 12/10.
    const float target = static_cast<float>(std::max(task.TargetProgress, 1));
    const float fill = std::clamp(static_cast<float>(model.currentProgress) / target, 0.0f, 1.0f);
    if (engine::Image* bar = progressFill.get()) {
        // Starting from empty makes the bar grow to its value whenever the row is filled.
        bar->SetFillAmount(0);
        engine::DOFillAmount(bar, fill, 0.3f);
    }
    if (engine::Text* progress = progressText.get())
        progress->SetText(fmt::format("{0}/{1}", model.currentProgress, task.TargetProgress));
    ShowStatus(model.status);
}

void TaskItem::ShowStatus(TaskStatus status) {
    engine::Button* button = claimButton.get();
    engine::Text* caption = buttonText.get();
    const bool claimable = status == TaskStatus::CanClaim;
    if (button) {
        button->SetInteractable(claimable);
        if (auto* face = button->gameObject()->GetComponent<engine::Image>())
            face->SetColor(claimable ? engine::Color::white() : engine::Color{0.72f, 0.68f, 0.8f, 1});
    }
    if (caption) {
        caption->SetText(LocaleManager::Text(claimable                       ? "CanClaim"
                                             : status == TaskStatus::Claimed ? "HasClaimed"
                                                                             : "InProgress"));
        caption->SetColor(claimable ? NormalColor : GreyColor);
    }
    if (engine::CanvasGroup* group = canvasGroup.get())
        group->SetAlpha(status == TaskStatus::Claimed ? 0.5f : 1.0f);
}

void TaskItem::OnClickClaim() {
    // The status turns to Claimed after a paid claim, so a second press on the same row ends here.
    if (!model_ || model_->status != TaskStatus::CanClaim) return;
    const TaskModel task = model_->taskModel;
    const std::string id = task.Id.value_or("");
    // Held open across the claim and the popup, and released once the popup has been requested;
    // the early return below releases it through its destructor.
    auto batch = RewardPresentation::Begin();
    const TaskController::Claimed claimed = TaskController::ClaimTask(id);
    if (claimed.result != TaskController::ClaimResult::Paid) {
        // Nothing was recorded: the row shows what the log says now.
        if (claimed.result == TaskController::ClaimResult::NotSaved)
            ToastsManager::ShowError(LocaleManager::Text("Claim_failed"));
        // The log may have moved on since the row was drawn: a task claimed meanwhile comes back
        // as Claimed, and one whose period has rolled over as InProgress.
        if (auto fresh = TaskController::GetTaskDisplayModel(id)) {
            model_ = *fresh;
            ShowStatus(fresh->status);
        }
        return;
    }
    model_->status = TaskStatus::Claimed;
    // ShowStatus is not used here, so that the opacity can fade to the claimed level instead of
    // jumping.
    if (engine::Button* button = claimButton.get()) button->SetInteractable(false);
    if (engine::Text* caption = buttonText.get()) {
        caption->SetText(LocaleManager::Text("Claimed"));
        caption->SetColor(GreyColor);
    }
    if (engine::CanvasGroup* group = canvasGroup.get()) engine::DOFade(group, 0.5f, 0.5f);
    PlayClick();

    const Reward reward = task.Reward.value_or(Reward{});
    auto line = std::make_shared<NormalRewardModel>();
    line->getRewardWay = GetRewardWay::TASK;
    line->childKey = reward.Key;
    line->rewardType = reward.Type;
    // The amount ClaimTask paid, not the configured text parsed a second time.
    line->rewardNumber = claimed.amount;
    EventManager::ShowRewardsView({line}, false, false, LAYERS::None);
    batch.reset();

    HongdianManager& badges = HongdianManager::Instance();
    // The icon and the tab count several tasks and drop by one; the row's own badge stands for
    // this task alone and goes to zero.
    badges.DecreaseHongdian(HongdianKeyController::GetFunctionIconKey(FunctionEnum::TaskIcon), 1);
    badges.DecreaseHongdian(HongdianKeyController::TaskTabKey(task.StatsWay), 1);
    badges.SetHongdianCount(Key(), 0);

    const StatsWay way = task.StatsWay;
    // The delay matches the 0.5 second fade. The event makes the panel destroy its rows, this one
    // included, so the callback captures the tab's value and not this.
    engine::Tweens::DelayedCall(0.5f, [way] { TaskPanel::itemClickEvent.Raise(way); });
}

}  // namespace game
