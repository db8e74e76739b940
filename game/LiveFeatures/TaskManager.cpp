/*
 * Caches the configured task list and answers lookups from it, by period or by id.
 */
#include "game/LiveFeatures/TaskManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

namespace game {

const std::vector<TaskModel>& TaskManager::TaskDatas() {
    if (loaded_) return taskDatas_;
    const auto& data = AppConfig::Data().TaskConfig.Data();
    // loaded_ stays false here, so a read made before the file is there returns an empty list and
    // a later one tries again.
    if (!data) return taskDatas_;
    loaded_ = true;
    if (data->tasksConfig) taskDatas_ = *data->tasksConfig;
    return taskDatas_;
}

std::vector<TaskModel> TaskManager::GetTasksByType(StatsWay statsWay) {
    std::vector<TaskModel> out;
    for (const TaskModel& task : TaskDatas())
        if (task.StatsWay == statsWay) out.push_back(task);
    return out;
}

// Returns the first match as a pointer into the held list; SetTaskDatas and Reset invalidate it.
const TaskModel* TaskManager::GetTaskById(std::string_view taskId) {
    for (const TaskModel& task : TaskDatas())
        if (task.Id && *task.Id == taskId) return &task;
    return nullptr;
}

void TaskManager::SetTaskDatas(std::vector<TaskModel> tasks) {
    taskDatas_ = std::move(tasks);
    loaded_ = true;
}

void TaskManager::Reset() {
    taskDatas_.clear();
    loaded_ = false;
}

}  // namespace game
