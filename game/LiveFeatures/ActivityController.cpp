/*
 * Forwards static calls to two singletons, ActivityManager for the loaded records and
 * UserActivityManager for the player's progress, and keeps no state of its own. Most methods pass
 * their arguments straight through. The ones that join both sides look up records first and then
 * hand them to the progress side, since progress is found by a record's id and version.
 */
#include "game/LiveFeatures/ActivityController.h"

#include "game/LiveFeatures/ActivityManager.h"

namespace game {

namespace {

ActivityManager& Activities() {
    return ActivityManager::Instance();
}
UserActivityManager& Progress() {
    return UserActivityManager::Instance();
}

}  // namespace

// The returned vector is the caller's own, but its elements are the shared records, so a change
// made through one is seen by every other holder.
ActivityController::ActivityList ActivityController::GetActivityConfig() {
    return Activities().GetAllFestivalEvents();
}

// Filters by kind alone: groups and activities outside their windows are included, unlike in
// GetNormalActivityConfig.
ActivityController::ActivityList ActivityController::GetActivityConfig(ActivityType eventType) {
    return Activities().GetFestivalEventsByType(eventType);
}

ActivityController::ActivityList ActivityController::GetNormalActivityConfig(ActivityType eventType) {
    return Activities().GetNormalFestivalEvents(eventType);
}

std::shared_ptr<ActivitySO> ActivityController::GetActivityConfigByID(std::string_view festivalEventId) {
    return Activities().GetFestivalEventByID(festivalEventId);
}

const LevelRewardModel* ActivityController::GetRewardLevel(std::string_view festivalEventId,
                                                           double accumulateValue) {
    return Activities().GetRewardLevel(festivalEventId, accumulateValue);
}

std::shared_ptr<ActivitySO> ActivityController::GetParentFestivalEventByID(std::string_view parentEventId,
                                                                           std::string_view childEventId) {
    return Activities().GetParentFestivalEventByID(parentEventId, childEventId);
}

ActivityController::ActivityList ActivityController::GetSubFestivalEvents(std::string_view parentEventId) {
    return Activities().GetSubFestivalEvents(parentEventId);
}

// Looks only at the record's own dates, so it also works for a record that is not in the loaded
// list.
bool ActivityController::IsResidentEvent(const ActivitySO& e) {
    return ActivityManager::IsResidentEvent(e);
}

ActivityController::ActivityList ActivityController::GetResidentFestivalEvents(ActivityType eventType) {
    return Activities().GetResidentFestivalEvents(eventType);
}

ActivityController::ActivityList ActivityController::GetResidentFestivalEvents() {
    return Activities().GetResidentFestivalEvents();
}

std::shared_ptr<ActivitySO> ActivityController::GetFestivalEventByImagePackId(std::string_view imagePackId) {
    return Activities().GetFestivalEventByImagePackId(imagePackId);
}

bool ActivityController::SaveUserActivityDataWhenHas(const ActivitySO* festivalEvent) {
    return Progress().SaveUserActivityDataWhenHas(festivalEvent);
}

std::shared_ptr<UserActivitySO> ActivityController::GetUserActivity(std::string_view festivalEventId,
                                                                    std::string_view activityVersion) {
    return Progress().GetUserActivityEvent(festivalEventId, activityVersion);
}

void ActivityController::CalculateTargetReward(ActivityType activityType, int value) {
    // The list is built at the moment of the call, so an activity of this kind that starts
    // tomorrow is not in it and this value is not passed on for it.
    Progress().CalculateTargetReward(activityType, value, GetNormalActivityConfig(activityType));
}

void ActivityController::ClaimReward(const ActivitySO* eventData, int rewardIndex, bool isShowToast,
                                     const UserActivityManager::RewardCallback& onSuccess) {
    Progress().ClaimReward(eventData, rewardIndex, isShowToast, onSuccess);
}

bool ActivityController::IsEventCompleted(const ActivitySO* eventData) {
    return Progress().IsEventCompleted(eventData);
}

bool ActivityController::IsEventCompleted(std::string_view festivalEventId) {
    std::shared_ptr<ActivitySO> activity = GetActivityConfigByID(festivalEventId);
    // The local shared pointer keeps the record alive while the progress side works with the raw
    // one.
    return activity && Progress().IsEventCompleted(activity.get());
}

ActivityGrandFinalRewardRuntimeData ActivityController::GetActivityGrandFinalRewardRuntimeData(
    std::shared_ptr<ActivitySO> activityData) {
    ActivityGrandFinalRewardRuntimeData data;
    // Null input gives a result with both pointers null.
    if (!activityData) return data;
    // A missing progress record is created before the read below. The lookup is done again there
    // because the save reports only a bool, not the record.
    if (!Progress().GetUserActivityEvent(activityData->id, activityData->activityVersion))
        Progress().SaveUserActivityDataWhenHas(activityData.get());
    data.userActivityData = Progress().GetUserActivityEvent(activityData->id, activityData->activityVersion);
    // The move comes last because the lines above still read the id and version through
    // activityData.
    data.activityData = std::move(activityData);
    return data;
}

}  // namespace game
