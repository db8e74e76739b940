// The festival activities as the rest of the game asks about them: the loaded records and their
// queries (ActivityManager), the player's progress (UserActivityManager), and whether an activity is
// completed, which unlock rules of kind Activity ask.
#pragma once

#include "game/LiveFeatures/ActivitySO.h"
#include "game/LiveFeatures/UserActivityManager.h"
#include "game/LiveFeatures/UserActivityModel.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

// Built on request, never saved.
struct ActivityGrandFinalRewardRuntimeData {
    std::shared_ptr<ActivitySO> activityData;
    std::shared_ptr<UserActivitySO> userActivityData;
    bool isCompleted = false;
};

class ActivityController {
  public:
    ActivityController() = delete;
    using ActivityList = std::vector<std::shared_ptr<ActivitySO>>;

    [[nodiscard]] static ActivityList GetActivityConfig();
    [[nodiscard]] static ActivityList GetActivityConfig(ActivityType eventType);
    [[nodiscard]] static ActivityList GetNormalActivityConfig(ActivityType eventType);
    // The loaded record with that id, or null.
    [[nodiscard]] static std::shared_ptr<ActivitySO> GetActivityConfigByID(std::string_view festivalEventId);
    [[nodiscard]] static const LevelRewardModel* GetRewardLevel(std::string_view festivalEventId,
                                                                double accumulateValue);
    [[nodiscard]] static std::shared_ptr<ActivitySO> GetParentFestivalEventByID(
        std::string_view parentEventId, std::string_view childEventId);
    [[nodiscard]] static ActivityList GetSubFestivalEvents(std::string_view parentEventId);
    [[nodiscard]] static bool IsResidentEvent(const ActivitySO& e);
    [[nodiscard]] static ActivityList GetResidentFestivalEvents(ActivityType eventType);
    [[nodiscard]] static ActivityList GetResidentFestivalEvents();
    [[nodiscard]] static std::shared_ptr<ActivitySO> GetFestivalEventByImagePackId(
        std::string_view imagePackId);

    static bool SaveUserActivityDataWhenHas(const ActivitySO* festivalEvent);
    [[nodiscard]] static std::shared_ptr<UserActivitySO> GetUserActivity(std::string_view festivalEventId,
                                                                         std::string_view activityVersion);
    // Settles the value over the running and resident activities of that kind.
    static void CalculateTargetReward(ActivityType activityType, int value);
    // `rewardIndex` is the accumulated value of the level reward; `isShowToast` claims the grand final
    // reward instead.
    static void ClaimReward(const ActivitySO* eventData, int rewardIndex, bool isShowToast,
                            const UserActivityManager::RewardCallback& onSuccess = {});
    [[nodiscard]] static bool IsEventCompleted(const ActivitySO* eventData);
    // False when no loaded activity has that id.
    [[nodiscard]] static bool IsEventCompleted(std::string_view festivalEventId);
    // The activity with the player's record of its id and version (made first when missing).
    [[nodiscard]] static ActivityGrandFinalRewardRuntimeData GetActivityGrandFinalRewardRuntimeData(
        std::shared_ptr<ActivitySO> activityData);
};

}  // namespace game
