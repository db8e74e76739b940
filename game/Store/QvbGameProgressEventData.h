// Analytics record of one step of play inside an image pack's chapter ("GameProgressEvent").
#pragma once

#include "game/Store/QvbBaseData.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <utility>

namespace game {

// Sent by name as "play_action".
enum class GamePlayAction : int {
    // The number is not sent, so the name is what must stay stable for the receiver.
    LevelSectionNext = 0,
    LevelSectionCompleted = 1,
    LevelResurrection = 2,
    LevelFailed = 3,
    ChapterEnter = 4,
    ChapterCompleted = 5,
};
ENGINE_JSON_ENUM(GamePlayAction, LevelSectionNext, LevelSectionCompleted, LevelResurrection, LevelFailed,
                 ChapterEnter, ChapterCompleted)

class QvbGameProgressEventData : public QvbBaseData {
  public:
    // Takes only what identifies the step. Score, time, attempts, success, totals and stars start
    // at zero or false and are to be set on the record before ToDictionary is called.
    QvbGameProgressEventData(std::optional<std::string> packageId, int chapterId, int sectionId,
                             GamePlayAction action)
        : PackageId(std::move(packageId)), ChapterId(chapterId), SectionId(sectionId), PlayAction(action) {}

    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::GameProgressEvent; }
    [[nodiscard]] engine::json::Json ToDictionary() const override {
        using engine::json::Json;
        Json map = Json::object();
        // A step without a package still sends the key, with null as its value.
        map["package_id"] = PackageId ? Json(*PackageId) : Json(nullptr);
        map["chapter_id"] = ChapterId;
        map["section_id"] = SectionId;
        // ChapterEnter is sent as the text "ChapterEnter", not as 4.
        map["play_action"] = std::string(engine::json::EnumName(PlayAction));
        map["score"] = Score;
        map["time_spent_seconds"] = TimeSpentSeconds;
        map["attempt_count"] = AttemptCount;
        map["is_success"] = IsSuccess;
        map["total_levels"] = TotalLevels;
        map["stars_earned"] = StarsEarned;
        map["resurrection"] = Resurrection ? Json(*Resurrection) : Json(nullptr);
        return map;
    }

    std::optional<std::string> PackageId;
    int ChapterId = 0;
    int SectionId = 0;
    GamePlayAction PlayAction = GamePlayAction::LevelSectionNext;
    // These results are sent even when nobody sets them, so a 0 or false in the event can mean
    // either a real result or one left unset.
    int Score = 0;
    int TimeSpentSeconds = 0;
    int AttemptCount = 0;
    bool IsSuccess = false;
    int TotalLevels = 0;
    int StarsEarned = 0;
    // Unlike the numbers above, an unset value can be told apart here: it is sent as null.
    std::optional<std::string> Resurrection;
};

}  // namespace game
