// The task file "Json/Task/0": the daily, weekly and permanent tasks in display order.
#pragma once

#include "game/Config/Reward.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct TaskModel {
    std::optional<std::string> Id;
    std::optional<std::string> Name;
    std::optional<std::string> Desc;  // localisation key of a format whose {0} is TargetProgress
    int TargetProgress = 0;
    UserActionsType Type = UserActionsType::Login;
    game::StatsWay StatsWay = game::StatsWay::LatestEntry;
    std::optional<game::Reward> Reward;
};
ENGINE_JSON_RECORD(TaskModel, Id, Name, Desc, TargetProgress, Type, StatsWay, Reward)

struct TasksConfigData {
    std::optional<std::vector<TaskModel>> tasksConfig;
};
ENGINE_JSON_RECORD(TasksConfigData, tasksConfig)

}  // namespace game
