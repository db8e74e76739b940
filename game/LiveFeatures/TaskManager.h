// Holds the task list of "Json/Task/0": taken from the loaded file at the first read that finds it and
// kept for the process. A task's progress is never stored; TaskController computes it from the log.
#pragma once

#include "game/Core/Singleton.h"
#include "game/LiveFeatures/TasksConfigData.h"

#include <string_view>
#include <vector>

namespace game {

class TaskManager : public Singleton<TaskManager> {
  public:
    [[nodiscard]] const std::vector<TaskModel>& TaskDatas();
    [[nodiscard]] const std::vector<TaskModel>& GetAllTaskConfigs() { return TaskDatas(); }
    [[nodiscard]] std::vector<TaskModel> GetTasksByType(StatsWay statsWay);
    [[nodiscard]] const TaskModel* GetTaskById(std::string_view taskId);

    // Replaces the list (tests); Reset reads the configuration again on next use.
    void SetTaskDatas(std::vector<TaskModel> tasks);
    void Reset();

  private:
    friend class Singleton<TaskManager>;
    TaskManager() = default;

    std::vector<TaskModel> taskDatas_;
    bool loaded_ = false;
};

}  // namespace game
