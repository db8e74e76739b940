/*
 * Rebuilds the task list of the selected tab and keeps its reset countdown running. Reload is the
 * centre: OnEnable calls it directly and a claimed row reaches it through itemClickEvent. It
 * fetches and sorts fresh models, restarts the countdown, and replaces the rows with new copies of
 * the template. OnDisable drops the subscription and cancels the countdown, so neither keeps
 * working on a closed panel.
 */
#include "game/LiveFeatures/TaskPanel.h"

#include "game/Audio/Audio.h"
#include "game/Core/Utils.h"
#include "game/LiveFeatures/TaskController.h"
#include "game/LiveFeatures/TaskItem.h"
#include "game/Locale/LocaleManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/object/Exceptions.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <stdexcept>

namespace game {

using engine::DateTime;

std::string TaskPanel::CountdownText(StatsWay tab, DateTime utcNow) {
    DateTime end;
    if (tab == StatsWay::Daily) {
        // The day ends at the next UTC midnight: at 22:30 there is an hour and a half left.
        end = DateTime::SpecifyKind(utcNow.Date(), engine::DateTimeKind::Utc).AddDays(1);
    } else if (tab == StatsWay::Weekly) {
        DateTime start;
        Utils::GetWeekOf(utcNow, start, end);
    } else {
        // Other tabs never reset, so they have no countdown.
        return "";
    }
    return LocaleManager::Text("ResetTimeLeft") + ": " +
           Utils::GetTimeDifference2(utcNow.ToString(Utils::format), end.ToString(Utils::format),
                                     Utils::format, true);
}

void TaskPanel::OnEnable() {
    BaseLayer::OnEnable();
    onItemClick_ = engine::Bind<&TaskPanel::Reload>(this);
    itemClickEvent.Subscribe(onItemClick_);
    Reload(tabType);
}

void TaskPanel::OnDisable() {
    itemClickEvent.Unsubscribe(onItemClick_);
    StopCountdown();
    BaseLayer::OnDisable();
}

void TaskPanel::StopCountdown() {
    if (countdown_) countdown_->Cancel();
    countdown_.reset();
}

engine::Task<void> TaskPanel::Countdown(engine::CancellationToken token) {
    // The step is fixed when the loop starts, one second for the daily tab and a minute for the
    // weekly one; changing tabs therefore needs the restart that Reload does.
    const double step = tabType == StatsWay::Daily ? 1.0 : 60.0;
    while (!token.IsCancellationRequested()) {
        if (engine::Text* text = countdownText.get())
            text->SetText(CountdownText(tabType, DateTime::UtcNow()));
        try {
            // Cancelling the token ends the wait with an exception, which is the normal way out
            // when the panel closes or reloads.
            co_await engine::Delay(step, engine::Clock::Realtime, token);
        } catch (const engine::OperationCanceledException&) {
            co_return;
        }
    }
}

// The argument is ignored: it is there to fit the event's signature, and the tab shown is the one
// in tabType.
void TaskPanel::Reload(StatsWay) {
    if (tabType != StatsWay::All && tabType != StatsWay::Daily && tabType != StatsWay::Weekly)
        throw std::out_of_range("tabType");
    std::vector<TaskDisplayModel> models = TaskController::GetTaskDisplayModels(tabType);
    // Sorts by the numeric status: claimable rows first, then those in progress, then claimed. The
    // stable sort keeps the configured order within each group.
    std::stable_sort(models.begin(), models.end(), [](const TaskDisplayModel& a, const TaskDisplayModel& b) {
        return static_cast<int>(a.status) < static_cast<int>(b.status);
    });

    // The old loop is cancelled before a new one starts; otherwise two would write to the same
    // text.
    StopCountdown();
    if (tabType == StatsWay::All) {
        if (engine::Text* text = countdownText.get()) text->SetText("");
    } else {
        countdown_ = std::make_shared<engine::CancellationTokenSource>();
        auto task = Countdown(countdown_->Token());
        task.BindTo(this).Forget();
    }
    if (engine::ScrollRect* scroll = scrollRect.get()) {
        scroll->SetVerticalNormalizedPosition(0.9f);
        // The tween can outlive the scroll view, so its callbacks go through a Ref and check it on
        // each step.
        engine::Ref<engine::ScrollRect> ref = scroll;
        engine::Tweens::To<float>(
            scroll, [ref] { return ref ? ref->verticalNormalizedPosition() : 1.0f; },
            [ref](const float& v) {
                if (engine::ScrollRect* s = ref.get()) s->SetVerticalNormalizedPosition(v);
            },
            1.0f, 0.35f)
            .SetEase(engine::Ease::OutCubic);
    }
    engine::Transform* list = content.get();
    if (!list) return;
    // Walking from the last child down keeps the remaining indices valid even if a destroyed child
    // leaves the list at once.
    for (int i = list->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(list->GetChild(i)->gameObject());
    if (Audio* audio = Audio::Instance()) audio->Play(audio->clickAudio);
    TaskItem* templ = taskItemTemplate.get();
    if (!templ) return;
    for (const TaskDisplayModel& model : models) {
        TaskItem* row = engine::Instantiate(templ, list);
        // Activated explicitly, since a copy takes over the template's active state and the
        // template may be hidden.
        row->gameObject()->SetActive(true);
        row->SetData(model);
    }
}

}  // namespace game
