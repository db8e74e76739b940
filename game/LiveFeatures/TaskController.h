// The daily, weekly and permanent tasks as the task screen and the home badge ask for them: each
// task's progress is counted from the user-action log over its period, and a claim is itself a
// logged action (CompleteTask, key the counted kind's name, value the task id).
#pragma once

#include "game/LiveFeatures/TaskManager.h"

#include "engine/json/DateTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

enum class TaskStatus : int { CanClaim = 0, InProgress = 1, Claimed = 2 };
ENGINE_JSON_ENUM(TaskStatus, CanClaim, InProgress, Claimed)

struct TaskDisplayModel {
    TaskModel taskModel;
    int currentProgress = 0;
    TaskStatus status = TaskStatus::InProgress;
    game::StatsWay StatsWay = game::StatsWay::LatestEntry;
};

class TaskController {
  public:
    TaskController() = delete;

    [[nodiscard]] static std::vector<TaskModel> GetTasksByType(StatsWay statsWay) {
        return TaskManager::Instance().GetTasksByType(statsWay);
    }
    [[nodiscard]] static const TaskModel* GetTaskById(std::string_view taskId) {
        return TaskManager::Instance().GetTaskById(taskId);
    }
    // Daily: the current UTC day; Weekly: the current week from Monday 00:00 UTC; any other way: ever.
    // The end is exclusive.
    [[nodiscard]] static std::pair<engine::DateTime, engine::DateTime> GetTaskTimeRange(StatsWay statsWay);
    [[nodiscard]] static bool IsTaskDone(UserActionsType type, std::string_view key,
                                         std::string_view keyValue, StatsWay statsWay);
    // Records the claim unless the task's period already holds one; true when the period holds one
    // afterwards.
    static bool UpdateTaskDone(const std::string& taskId, UserActionsType taskModelType, StatsWay statsWay);

    enum class ClaimResult {
        Paid,          // recorded and paid, committed
        NotClaimable,  // unknown, below its target, or claimed in this period: nothing recorded
        Refused,       // a reward that cannot be paid (logged): nothing recorded
        NotSaved,      // the store refused a write: nothing recorded or paid, the task stays claimable
    };
    struct Claimed {
        ClaimResult result = ClaimResult::NotClaimable;
        int amount = 0;
    };
    // The claim record and the reward in one claim of the assets' journal.
    static Claimed ClaimTask(const std::string& taskId);
    [[nodiscard]] static std::optional<TaskDisplayModel> GetTaskDisplayModel(std::string_view taskId);
    [[nodiscard]] static std::vector<TaskDisplayModel> GetTaskDisplayModels(StatsWay statsWay);
};

}  // namespace game
