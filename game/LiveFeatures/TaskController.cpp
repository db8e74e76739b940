/*
 * Derives a task's status from the user-action log and turns a claim into another entry of that
 * log. GetTaskDisplayModel finds the task, sums the counts of its records, looks for a
 * CompleteTask entry in the current period and compares the sum with the target. ClaimTask starts
 * from that model, then writes the entry through UpdateTaskDone and grants the reward inside one
 * journal claim, so both are kept or neither is. A daily or weekly task opens again once its time
 * range has moved past the old entry.
 */
#include "game/LiveFeatures/TaskController.h"

#include "game/Core/EventManager.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/LiveFeatures/UserActionsController.h"

#include "engine/json/Decimal.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

namespace {

using engine::DateTime;
using engine::Decimal;

// This name is the key of a CompleteTask entry, so the writer and the lookups must both take it
// from here or a claim would not be found again.
std::string KindName(UserActionsType type) {
    return std::string(engine::json::EnumName(type));
}

// Online time is logged in seconds; the description key says in which unit the target is counted.
Decimal InTaskUnit(Decimal seconds, const std::string& desc) {
    // The first match wins and the fraction is kept: 5400 seconds become 90 for a key with "Mins"
    // and 1.5 for one with "Hour".
    if (desc.find("Mins") != std::string::npos) return seconds / Decimal(60);
    if (desc.find("Hour") != std::string::npos) return seconds / Decimal(60) / Decimal(60);
    if (desc.find("Day") != std::string::npos) return seconds / Decimal(60) / Decimal(60) / Decimal(24);
    return seconds;
}

}  // namespace

std::pair<DateTime, DateTime> TaskController::GetTaskTimeRange(StatsWay statsWay) {
    DateTime start;
    DateTime end;
    switch (statsWay) {
        case StatsWay::Daily:
            UserActionsController::GetDailyRange(start, end);
            return {start, end};
        case StatsWay::Weekly:
            UserActionsController::GetWeeklyRange(start, end);
            return {start, end};
        default:
            // The widest possible range, so one claim of a permanent task counts for good.
            return {DateTime::MinValue(), DateTime::MaxValue()};
    }
}

bool TaskController::IsTaskDone(UserActionsType type, std::string_view key, std::string_view keyValue,
                                StatsWay statsWay) {
    auto [start, end] = GetTaskTimeRange(statsWay);
    return UserActionsController::GetUserAction(type, key, keyValue, start, end).has_value();
}

bool TaskController::UpdateTaskDone(const std::string& taskId, UserActionsType taskModelType,
                                    StatsWay statsWay) {
    // Looking before writing keeps a repeated call from logging a second claim in the same period.
    if (IsTaskDone(UserActionsType::CompleteTask, KindName(taskModelType), taskId, statsWay)) return true;
    EventManager::UserActionsEvent(UserActionsType::CompleteTask, 1, KindName(taskModelType), taskId, false);
    // The event call's outcome is not used here, so the log is read again to learn whether the
    // entry was taken.
    return IsTaskDone(UserActionsType::CompleteTask, KindName(taskModelType), taskId, statsWay);
}

TaskController::Claimed TaskController::ClaimTask(const std::string& taskId) {
    Claimed claimed;
    std::optional<TaskDisplayModel> model = GetTaskDisplayModel(taskId);
    // The status is computed afresh from the log, not taken from the caller, so a row that has
    // gone stale cannot claim twice.
    if (!model || model->status != TaskStatus::CanClaim) return claimed;
    const TaskModel& task = model->taskModel;
    // A task without a reward gets a default one, and CanPrize decides whether that may be paid.
    const Reward reward = task.Reward.value_or(Reward{});
    std::string why;
    if (!RewardController::CanPrize(reward, &why)) {
        engine::Debug::LogError(fmt::format(
            "[Task] The reward of task {0} cannot be paid ({1}); the claim is refused", taskId, why));
        claimed.result = ClaimResult::Refused;
        return claimed;
    }
    claimed.amount = RewardController::ParseAmount(reward.Value);
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        // The throw leaves the journal claim before the reward is granted.
        if (!UpdateTaskDone(taskId, task.Type, task.StatsWay))
            throw std::runtime_error("the task's claim could not be recorded");
        std::optional<bool> answer;
        RewardController::Prize(reward.Type, claimed.amount, reward.Key, GetRewardWay::TASK,
                                [&answer](bool ok, int) { answer = ok; });
        if (answer == false) throw std::runtime_error("the task's reward could not be saved");
    });
    if (!committed) {
        engine::Debug::LogError(
            fmt::format("[Task] The claim of task {0} was not saved; nothing is paid", taskId));
        claimed.result = ClaimResult::NotSaved;
        return claimed;
    }
    claimed.result = ClaimResult::Paid;
    return claimed;
}

std::optional<TaskDisplayModel> TaskController::GetTaskDisplayModel(std::string_view taskId) {
    const TaskModel* task = GetTaskById(taskId);
    if (!task) return std::nullopt;
    auto [start, end] = GetTaskTimeRange(task->StatsWay);
    const bool claimed = UserActionsController::GetUserAction(UserActionsType::CompleteTask,
                                                              KindName(task->Type), taskId, start, end)
                             .has_value();
    // Logins are counted with DailyDeduplication over the task's own period; the other kinds pass
    // the task's StatsWay and leave both dates at their default.
    std::vector<UserActionsModel> records =
        task->Type == UserActionsType::Login
            ? UserActionsController::GetUserActionsRecords(UserActionsType::Login, "",
                                                           StatsWay::DailyDeduplication, start, end, 0)
            : UserActionsController::GetUserActionsRecords(task->Type, "", task->StatsWay, DateTime(),
                                                           DateTime(), 0);
    Decimal sum;
    for (const UserActionsModel& r : records) sum += r.Count;
    if (task->Type == UserActionsType::OnlineTime) sum = InTaskUnit(sum, task->Desc.value_or(""));

    TaskDisplayModel model;
    model.taskModel = *task;
    model.StatsWay = task->StatsWay;
    // Progress is tested before the claim: a sum below the target gives InProgress even when the
    // period holds a CompleteTask entry.
    model.status = sum < Decimal(task->TargetProgress) ? TaskStatus::InProgress
                   : claimed                           ? TaskStatus::Claimed
                                                       : TaskStatus::CanClaim;
    // Cut down for display only; the status uses the exact sum. With a target of 2 hours, 1.9
    // hours shows as 1 and stays InProgress.
    model.currentProgress = Decimal::Truncate(sum).ToInt32();
    return model;
}

std::vector<TaskDisplayModel> TaskController::GetTaskDisplayModels(StatsWay statsWay) {
    std::vector<TaskDisplayModel> out;
    for (const TaskModel& task : GetTasksByType(statsWay)) {
        // The id is what the claim is logged under, so a task without one cannot be tracked and is
        // left out.
        if (!task.Id) continue;
        if (auto model = GetTaskDisplayModel(*task.Id)) out.push_back(std::move(*model));
    }
    return out;
}

}  // namespace game
