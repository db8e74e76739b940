// An announcement of the common configuration: title and body are localisation keys; the seen mark
// and the reward box are keyed by its id.
#pragma once

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

enum class AnnouncementEnum : int {
    System = 0,
    Update = 1,
    Role = 2,
    Element = 3,
    Event = 4,
    Compensation = 5
};
ENGINE_JSON_ENUM(AnnouncementEnum, System, Update, Role, Element, Event, Compensation)

class GameAnnouncementModel {
  public:
    std::string AnnouncementId;
    game::AnnouncementEnum AnnouncementEnum = game::AnnouncementEnum::System;
    std::string AnnouncementEnumKey;
    std::string AnnouncementTitle;
    std::string AnnouncementContent;
    std::vector<std::string> UserId;  // empty: every player
    std::string AnnouncementBgUrl;
    std::string AnnouncementIconUrl;
    bool IsHasReward = false;
    std::string RewardBoxId;
    engine::DateTime StartTime;
    engine::DateTime EndTime;

    ENGINE_JSON_MEMBERS(GameAnnouncementModel, AnnouncementId, AnnouncementEnum, AnnouncementEnumKey,
                        AnnouncementTitle, AnnouncementContent, UserId, AnnouncementBgUrl,
                        AnnouncementIconUrl, IsHasReward, RewardBoxId, StartTime, EndTime)
};

}  // namespace game
