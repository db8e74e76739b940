// Facade of the business events as the home screen asks for them: the loaded entry records and the
// player's saved entry records. The content managers fill the loaded records once content is ready.
#pragma once

#include "game/Core/SaveRecords.h"
#include "game/LiveFeatures/BizEventEnterSO.h"
#include "game/LiveFeatures/BizEventSO.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BizEventController {
  public:
    BizEventController() = delete;

    static constexpr const char* kUserEnterSaveKey = "LocalUserBizEventEnterDatas";

    // Re-evaluates the reward progress of every loaded business event.
    static void CalculateTargetReward();
    // The loaded entry record with that id (the first for an empty id), or null; logged when no entry
    // record is loaded at all.
    [[nodiscard]] static std::shared_ptr<BizEventEnterSO> GetBizEventEnterConfig(std::string_view bizEventId);
    // The player's saved entry record, or null.
    [[nodiscard]] static std::shared_ptr<UserBizEventEnterModel> GetUserBizEventEnter(
        std::string_view bizEventId);
    // The badge count of an entry: 0 without its record, 1 until the player has chosen a role. The
    // claimable day tasks come with the event records.
    [[nodiscard]] static int GetEnterRedDotCount(std::string_view bizEventEnterId);
    // Adds (or replaces, by id) the player's record of an entry and stores the list.
    static void PutUserBizEventEnter(std::shared_ptr<UserBizEventEnterModel> record);
    // Stores the player's entry records (the whole list); false (logged) when they were not written.
    static bool SaveUserBizEventEnters();
    // Stores the role chosen on an entry, then answers (isNew, the event the choice leads to): isNew
    // false when a role was stored already, which stays. Without the entry record, or when the choice
    // was not saved (put back, logged), the answer is (false, null).
    using SelectedIdCallback = std::function<void(bool isNew, std::shared_ptr<BizEventSO> bizEvent)>;
    static void AddUserBizEventEnterSelectedId(std::string_view bizEventEnterId, std::string_view selectedId,
                                               std::string_view bizEventId,
                                               const SelectedIdCallback& onSuccess);

    // Set by the entry records' content manager when its load completes.
    static void SetLoadedEnterConfigs(std::vector<std::shared_ptr<BizEventEnterSO>> configs);

    // The first loaded event record with that id; null, logged, when none.
    [[nodiscard]] static std::shared_ptr<BizEventSO> GetBizEventConfigByID(std::string_view bizEventId);
    // Whether the event's record has loaded (no log line): rules may name an event before it arrives.
    [[nodiscard]] static bool HasBizEventConfig(std::string_view bizEventId);
    // False when no loaded event record has that id; otherwise whether the player completed the event
    // (kept by the event progress, which comes with the events' content).
    [[nodiscard]] static bool IsEventCompleted(std::string_view bizEventId);
    // Set by the event records' content manager when its load completes.
    static void SetLoadedEventConfigs(std::vector<std::shared_ptr<BizEventSO>> configs);
    // Marks an event as completed by the player (the event progress calls it).
    static void SetEventCompleted(std::string_view bizEventId);
    // Forgets the loaded and the read records (a new run, tests).
    static void Reset();

  private:
    static std::vector<std::shared_ptr<UserBizEventEnterModel>>& UserEnters();
    static inline std::vector<std::shared_ptr<BizEventEnterSO>> enterConfigs_;
    static inline std::vector<std::shared_ptr<BizEventSO>> eventConfigs_;
    static inline std::vector<std::string> completedEvents_;
    static inline CachedSaveRecord<std::vector<std::shared_ptr<UserBizEventEnterModel>>> userEnters_;
};

}  // namespace game
