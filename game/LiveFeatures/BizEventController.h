// Facade of the business events: the loaded entry and event records (filled by their content managers),
// the player's records through UserBizEventManager, where the feature leads, its badge, the day
// progress and the reward claims.
#pragma once

#include "game/LiveFeatures/BizEventEnterSO.h"
#include "game/LiveFeatures/BizEventSO.h"
#include "game/LiveFeatures/UserBizEventModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Built on request, never saved.
struct RoleActivityRunTimeData {
    std::string bizEventId;
    BizEventType bizEventType = BizEventType::RolesSelect;
    std::shared_ptr<BizEventSO> bizEventConfig;
    std::shared_ptr<UserBizEventModel> userActivity;
};

class BizEventController {
  public:
    BizEventController() = delete;

    static constexpr const char* kUserEnterSaveKey = "LocalUserBizEventEnterDatas";
    static constexpr const char* kUserEventSaveKey = "LocalUserBizEventDatas";

    // ---- loaded records ------------------------------------------------------------------------------

    // Set by the content managers when their loads complete.
    static void SetLoadedEnterConfigs(std::vector<std::shared_ptr<BizEventEnterSO>> configs);
    static void SetLoadedEventConfigs(std::vector<std::shared_ptr<BizEventSO>> configs);
    // Every loaded event record.
    [[nodiscard]] static std::vector<std::shared_ptr<BizEventSO>> GetBizEventConfig();
    // The loaded entry record with that id (the first for an empty id), or null; logged only when no
    // entry record is loaded at all.
    [[nodiscard]] static std::shared_ptr<BizEventEnterSO> GetBizEventEnterConfig(std::string_view bizEventId);
    // The first loaded event record with that id (and version); null, logged, when none.
    [[nodiscard]] static std::shared_ptr<BizEventSO> GetBizEventConfigByID(std::string_view bizEventId);
    [[nodiscard]] static std::shared_ptr<BizEventSO> GetBizEventConfigByID(std::string_view bizEventId,
                                                                           std::string_view bizEventVersion);
    // Whether the event's record has loaded (no log line): rules may name an event before it arrives.
    [[nodiscard]] static bool HasBizEventConfig(std::string_view bizEventId);

    // ---- the player's records ------------------------------------------------------------------------

    [[nodiscard]] static std::shared_ptr<UserBizEventModel> GetUserBizEventData(std::string_view bizEventId);
    [[nodiscard]] static std::shared_ptr<UserBizEventEnterModel> GetUserBizEventEnter(
        std::string_view bizEventId);
    // (day configuration, day record) of the open day with the highest number; nulls when none.
    [[nodiscard]] static std::pair<const DayRewardGroupModel*, UserBizEventRewardGroup*> GetCurrentGroup(
        std::string_view bizEventId);
    [[nodiscard]] static std::pair<const DayRewardGroupModel*, UserBizEventRewardGroup*> GetGroup(
        std::string_view bizEventId, int groupId);
    [[nodiscard]] static UserBizEventRewardGroup* GetEventGroup(const BizEventSO& bizEventData, int groupId);
    [[nodiscard]] static bool IsEventGroupCompleted(const BizEventSO& bizEventData, int groupId);
    [[nodiscard]] static bool IsEventCompleted(const BizEventSO& bizEventData);
    // False when no event record with that id (and version) is loaded.
    [[nodiscard]] static bool IsEventCompleted(std::string_view bizEventId);
    [[nodiscard]] static bool IsEventCompleted(std::string_view bizEventId, std::string_view bizEventVersion);
    static bool AddUserBizEventData(const BizEventSO* bizEvent);
    static bool UnlockBizEvent(const BizEventSO* bizEvent);
    [[nodiscard]] static std::shared_ptr<RoleActivityRunTimeData> GetBizEventRunTimeData(
        std::string_view bizEventId, std::string_view bizEventVersion);
    [[nodiscard]] static bool IsAllRewardGroupsCompleted(const UserBizEventModel* userEvent);
    // Stores the player's entry records (the whole list); false (logged) when they were not written.
    static bool SaveUserBizEventEnters();
    static bool SaveUserBizEventDatas();

    // ---- status and routing --------------------------------------------------------------------------

    [[nodiscard]] static BizEventStatus GetBizEventStatus(const BizEventSO& bizEventConfig);
    [[nodiscard]] static BizEventStatus GetBizEventEnterStatus(const BizEventEnterSO& bizEventEnterData);
    // Builds the event's record when it is not started or out of date: (record, status before).
    static std::pair<std::shared_ptr<UserBizEventModel>, BizEventStatus> ProcessBizEventDataStatus(
        const BizEventSO& bizEventConfig);
    static std::pair<std::shared_ptr<UserBizEventEnterModel>, BizEventStatus> ProcessBizEventEnterDataStatus(
        const BizEventEnterSO& bizEventEnterData);
    // (isNew, event configuration, event record): the role chosen on an entry is stored when none was,
    // with its event's record and the role given to the player, in one claim; with a role stored already
    // only the event of the role is prepared. Without the entry record, when the role's event is not
    // loaded or when the choice could not be saved, nothing is stored and the answer is (false, null, null).
    using SelectedIdCallback = std::function<void(bool isNew, std::shared_ptr<BizEventSO> bizEvent,
                                                  std::shared_ptr<UserBizEventModel> record)>;
    static void AddUserBizEventEnterSelectedId(std::string_view bizEventEnterId, std::string_view selectedId,
                                               std::string_view bizEventId,
                                               const SelectedIdCallback& onSuccess);
    // Where the feature leads: 0 the entry page, 1 the event page, 3 nothing.
    struct Where {
        int destination = 3;
        std::shared_ptr<UserBizEventEnterModel> entry;
        std::shared_ptr<UserBizEventModel> record;
        std::shared_ptr<BizEventSO> bizEvent;
    };
    static Where ToWhere(const BizEventEnterSO& bizEventEnterData);
    // The entry was shown (once per entry version); false only when that could not be saved.
    static bool MarkEventEnterPresented(std::string_view bizEventEnterId);
    // The feature's badge count; reads and changes nothing.
    [[nodiscard]] static int GetEnterRedDotCount(std::string_view bizEventEnterId);

    // ---- day progress and claims ---------------------------------------------------------------------

    // Re-evaluates the days and grand rewards of every loaded business event.
    static void CalculateTargetReward();
    struct ProgressData {
        int daysTarget = 0;
        int completedDays = 0;
        float taskFraction = 0.0f;
    };
    [[nodiscard]] static ProgressData GetBizEventProgressData(const BizEventSO* bizEventConfig);
    // Claims a day task (groupId, rewardId) or the grand reward: the payout, the task's Claimed state
    // and the save of the records are one claim of the journal. `onSuccess(true, record)` when paid;
    // (false, null) when refused (not claimable, missing, not saved), with nothing changed.
    using ClaimCallback =
        std::function<void(bool success, std::optional<UserBizEventRewardTaskRecord> record)>;
    static void ClaimReward(const BizEventSO& bizEventData, int groupId, int rewardId,
                            bool isGrandFinalReward, const ClaimCallback& onSuccess);

    // Forgets the loaded and the read records (a new run, tests).
    static void Reset();

  private:
    static inline std::vector<std::shared_ptr<BizEventEnterSO>> enterConfigs_;
    static inline std::vector<std::shared_ptr<BizEventSO>> eventConfigs_;
};

}  // namespace game
