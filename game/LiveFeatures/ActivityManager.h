// The queries over the loaded festival activities: by kind, id, group and image pack, and the window
// tests, all on the device's UTC clock read afresh for each test. Every query answers a new list over
// the records of ActivitysAddressableManager.
#pragma once

#include "game/ChapterPackages/ImgPackageData.h"
#include "game/LiveFeatures/ActivitySO.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class ActivityManager {
  public:
    using ActivityList = std::vector<std::shared_ptr<ActivitySO>>;

    static ActivityManager& Instance();

    [[nodiscard]] ActivityList _festivalEvents() const { return GetAllFestivalEvents(); }
    [[nodiscard]] ActivityList LoadFestivalEvents() const { return GetAllFestivalEvents(); }
    [[nodiscard]] ActivityList GetAllFestivalEvents() const;

    [[nodiscard]] ActivityList GetFestivalEventsByType(ActivityType eventType) const;
    // Of that kind, running or resident, and no group.
    [[nodiscard]] ActivityList GetNormalFestivalEvents(ActivityType eventType) const;
    // Of that kind, within their effective windows (a member of a group that uses its window takes
    // the group's; a member whose group is not loaded is dropped). An unset date bounds nothing here.
    [[nodiscard]] ActivityList GetFestivalEventsByTypeAndTimeRange(ActivityType eventType) const;
    [[nodiscard]] std::shared_ptr<ActivitySO> GetFestivalEventByID(std::string_view festivalEventId) const;
    // The activity's level reward reached exactly at that value; null when none.
    [[nodiscard]] const LevelRewardModel* GetRewardLevel(std::string_view festivalEventId,
                                                         double accumulateValue) const;
    // The group `parentEventId` when it lists `childEventId`; else null.
    [[nodiscard]] std::shared_ptr<ActivitySO> GetParentFestivalEventByID(std::string_view parentEventId,
                                                                         std::string_view childEventId) const;
    [[nodiscard]] ActivityList GetSubFestivalEvents(std::string_view parentEventId) const;
    // The first activity, shown or resident, whose grand final reward is that image pack.
    [[nodiscard]] std::shared_ptr<ActivitySO> GetFestivalEventByImagePackId(
        std::string_view imagePackId) const;
    [[nodiscard]] std::vector<ImgPackageData> GetImgPackageDatasInGrandFinalReward(
        const ActivityList& festivalEvents) const;
    // The first activity of that kind that is running, or null.
    [[nodiscard]] std::shared_ptr<ActivitySO> GetSignInFestivalEvent(ActivityType eventType) const;
    [[nodiscard]] ActivityList GetResidentFestivalEvents(ActivityType eventType) const;
    [[nodiscard]] ActivityList GetResidentFestivalEvents() const;

    // The window test of a status; false for None and unknown values.
    [[nodiscard]] static bool IsValid(const ActivitySO& e, ActivityStatus validityPeriod);
    [[nodiscard]] static bool IsBeforeStartTimeAfterShowStartTimeEvent(const ActivitySO& e);
    [[nodiscard]] static bool IsDuringPeriodEvent(const ActivitySO& e);
    [[nodiscard]] static bool IsAfterEndTimeBeforeShowEndTimeEvent(const ActivitySO& e);
    // True once a set showEndTime has passed.
    [[nodiscard]] static bool IsAfterShowEndTimeEvent(const ActivitySO& e);
    // All four date-times unset.
    [[nodiscard]] static bool IsResidentEvent(const ActivitySO& e);
    [[nodiscard]] static bool IsDuringShowPeriodEvent(const ActivitySO& e);

  private:
    ActivityManager() = default;
};

}  // namespace game
