// The player's business-event records: the progress of every event joined ("LocalUserBizEventDatas")
// and the record of every entry ("LocalUserBizEventEnterDatas"), each list saved whole after a change;
// the day-by-day evaluation of the tasks and the figures the pages show. Reached through
// BizEventController. Main thread only.
#pragma once

#include "game/Core/SaveRecords.h"
#include "game/LiveFeatures/BizEventEnterSO.h"
#include "game/LiveFeatures/BizEventSO.h"
#include "game/LiveFeatures/UserBizEventModel.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class UserBizEventManager {
  public:
    static constexpr const char* kSaveKey = "LocalUserBizEventDatas";
    static constexpr const char* kEnterSaveKey = "LocalUserBizEventEnterDatas";

    using EventList = std::vector<std::shared_ptr<UserBizEventModel>>;
    using EnterList = std::vector<std::shared_ptr<UserBizEventEnterModel>>;

    static UserBizEventManager& Instance();

    // The lists, read on first use (an absent key is first saved empty).
    EventList& UserBizEvents();
    EnterList& BizEventEnters();
    // Write a list whole, then refresh the feature's badge; false (logged) when it was not written.
    bool SaveUserBizEventData();
    bool SaveBizEventEnterData();
    // The feature icon's badge, once the configuration and the entry records are there.
    static void RefreshEnterRedDot();

    // First record with that id (any version); null, with a warning for an empty id.
    [[nodiscard]] std::shared_ptr<UserBizEventModel> GetUserBizEvent(std::string_view id);
    // The open day with the highest number; null when none is open or there is no record.
    [[nodiscard]] UserBizEventRewardGroup* GetCurrentGroup(std::string_view id);
    [[nodiscard]] UserBizEventRewardGroup* GetGroup(std::string_view id, int groupId);
    // The day of the record of the event's id and version.
    [[nodiscard]] UserBizEventRewardGroup* GetEventGroup(const BizEventSO& eventData, int groupId);
    [[nodiscard]] bool IsEventCompleted(const BizEventSO& eventData);
    [[nodiscard]] bool IsEventGroupCompleted(const BizEventSO& eventData, int groupId);
    // Builds the event's record, or rebuilds its days for a new version; true when it was there
    // already or the list was saved.
    bool AddUserBizEventData(const BizEventSO* bizEvent);
    // Restarts the record of the event's id and version at today's server date.
    bool UnlockBizEvent(const BizEventSO* bizEvent);

    // The entry record with that id; the first one for an empty id.
    [[nodiscard]] std::shared_ptr<UserBizEventEnterModel> GetEventEnter(std::string_view id);
    // A new entry record starting now, saved; null when it was not saved (nothing kept).
    std::shared_ptr<UserBizEventEnterModel> AddEventEnter(const BizEventEnterSO& config);
    // Appends a record without saving.
    void AddEventEnter(std::shared_ptr<UserBizEventEnterModel> record);
    // Restarts the entry record for a new version (the chosen role stays), saved; null when there is
    // no record or it was not saved (the record is put back).
    std::shared_ptr<UserBizEventEnterModel> UpdateEventEnter(const BizEventEnterSO& config);
    // Stores the chosen role; false without the record or when it was not saved (put back).
    bool AddSelectedId(std::string_view id, std::string_view selectedId);
    // Marks the entry as shown once; false only when that could not be saved.
    bool MarkEventEnterPresented(std::string_view id);

    // ---- day progress -----------------------------------------------------------------------------

    // Evaluates the given events' open days and grand rewards, then saves the list once.
    void CalculateTargetReward(const std::vector<std::shared_ptr<BizEventSO>>& bizEvents);
    // Opens the next day once the leading completed day was opened before today, or completes the
    // event after its last day; saves when it changed anything.
    void HandleGroup(UserBizEventModel& existingEvent);
    struct GroupFigures {
        int done = 0;
        int target = 0;
        int claimable = 0;
    };
    // One day's (done, target, claimable), with targetValue as the stage task's Value.
    [[nodiscard]] GroupFigures CheckBizEventGroupCompleteStatus(const BizEventSO& bizEventData, int groupId,
                                                                int targetValue);
    // (completed days, days target), with targetValue as the grand rule's Value.
    [[nodiscard]] static std::pair<int, int> CheckBizEventCompleteStatus(const UserBizEventModel& existingEvent,
                                                                         int targetValue);
    [[nodiscard]] RewardStatus CheckRewardStatus(const BizEventSO* bizEventData, int groupId, int rewardId,
                                                 bool isGrandFinalReward);

    // Forgets what was read (a new run, tests).
    void Reset();

  private:
    UserBizEventModel* FindRecord(const BizEventSO& eventData);

    CachedSaveRecord<EventList> events_;
    CachedSaveRecord<EnterList> enters_;
};

// The stage task of a day: its rule kind is CompleteStageTask.
[[nodiscard]] bool IsStageTask(const LevelRewardModel& task);
// The day configuration with that sort, or null.
[[nodiscard]] const DayRewardGroupModel* FindDayConfig(const BizEventSO& bizEvent, int sort);
// The task of a day configuration with that reward id, or null.
[[nodiscard]] const LevelRewardModel* FindTaskConfig(const DayRewardGroupModel& day, int rewardId);

}  // namespace game
