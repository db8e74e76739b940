#include "game/LiveFeatures/ActivityController.h"

#include <algorithm>

namespace game {

std::shared_ptr<ActivitySO> ActivityController::GetActivityConfigByID(std::string_view festivalEventId) {
    for (const auto& config : configs_)
        if (config && config->id == festivalEventId) return config;
    return nullptr;
}

bool ActivityController::IsEventCompleted(std::string_view festivalEventId) {
    if (!GetActivityConfigByID(festivalEventId)) return false;
    return std::find(completed_.begin(), completed_.end(), festivalEventId) != completed_.end();
}

void ActivityController::SetLoadedActivityConfigs(std::vector<std::shared_ptr<ActivitySO>> configs) {
    configs_ = std::move(configs);
}

void ActivityController::SetEventCompleted(std::string_view festivalEventId) {
    if (std::find(completed_.begin(), completed_.end(), festivalEventId) == completed_.end())
        completed_.emplace_back(festivalEventId);
}

void ActivityController::Reset() {
    configs_.clear();
    completed_.clear();
}

}  // namespace game
