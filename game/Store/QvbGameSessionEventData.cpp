/*
 * Builds the maps of the session and package-completion events from the fields set on each record.
 * A session is stamped when constructed, and its totals may be updated while it runs. EndSession
 * then sets the end time, whose presence is what adds the closing keys to the map. The same record
 * can thus be sent both during and after the session.
 */
#include "game/Store/QvbGameSessionEventData.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Time.h"

namespace game {

// The two stamps are taken one after the other: a UTC date for the event and a reading of the
// app's running time, which ToDictionary does not send.
QvbGameSessionEventData::QvbGameSessionEventData(std::string sessionId)
    : SessionId(std::move(sessionId)),
      SessionStartTime(engine::DeviceClock::UtcNow()),
      SessionStartRealtime(engine::Time::realtimeSinceStartup()) {}

// A second call overwrites both the end time and the reason, so the last one counts.
void QvbGameSessionEventData::EndSession(const std::string& reason) {
    SessionEndTime = engine::DeviceClock::UtcNow();
    ExitReason = reason;
}

engine::json::Json QvbGameSessionEventData::ToDictionary() const {
    using engine::json::Json;
    Json map = Json::object();
    map["session_id"] = SessionId;
    // Formats are fixed patterns, never the culture's.
    map["session_start_time"] = SessionStartTime.ToString("yyyy-MM-dd HH:mm:ss");
    // This is the figure last passed to UpdateTotalPlayTime; it is not worked out from the start
    // and end times.
    map["total_play_time_seconds"] = TotalPlayTimeSeconds;
    map["last_package_id"] = LastPackageId ? Json(*LastPackageId) : Json(nullptr);
    map["last_chapter_id"] = LastChapterId;
    map["last_section_id"] = LastSectionId;
    map["chapters_completed"] = ChaptersCompleted;
    map["chapters_attempted"] = ChaptersAttempted;
    map["total_score"] = TotalScore;
    map["total_stars_earned"] = TotalStarsEarned;
    // A running session leaves these keys out altogether rather than sending null for them.
    if (SessionEndTime) {
        const engine::DateTime& start = SessionStartTime;
        const engine::DateTime& end = *SessionEndTime;
        map["session_end_time"] = end.ToString("yyyy-MM-dd HH:mm:ss");
        map["exit_reason"] = ExitReason ? Json(*ExitReason) : Json(nullptr);
        // The parts are taken from the UTC stamps, so near midnight the day and hour can differ
        // from the player's local ones.
        map["session_start_date"] = start.ToString("yyyy-MM-dd");
        map["session_start_year"] = start.Year();
        map["session_start_month"] = start.Month();
        map["session_start_day"] = start.Day();
        map["session_start_hour"] = start.Hour();
        map["session_start_weekday"] = static_cast<int>(start.DayOfWeek());  // Sunday 0
        map["session_end_date"] = end.ToString("yyyy-MM-dd");
        map["session_end_year"] = end.Year();
        map["session_end_month"] = end.Month();
        map["session_end_day"] = end.Day();
        map["session_end_hour"] = end.Hour();
        // Same numbering as the start: a session from Saturday into Sunday sends 6 and then 0.
        map["session_end_weekday"] = static_cast<int>(end.DayOfWeek());
    }
    return map;
}

engine::json::Json QvbPackageCompletionEventData::ToDictionary() const {
    engine::json::Json map = engine::json::Json::object();
    map["package_id"] = PackageId;
    map["total_chapters"] = TotalChapters;
    map["completed_chapters"] = CompletedChapters;
    map["total_levels"] = TotalLevels;
    map["completed_levels"] = CompletedLevels;
    map["total_stars"] = TotalStars;
    map["stars_earned"] = StarsEarned;
    // "o" is the round-trip format with fractions of a second, unlike the whole-second text of the
    // session event.
    map["first_play_time"] = FirstPlayTime.ToString("o");
    map["completion_time"] = CompletionTime.ToString("o");
    // Sent as set on the record; it is not derived from the chapter and level counts, so whoever
    // fills those must set this too.
    map["is_fully_completed"] = IsFullyCompleted;
    return map;
}

}  // namespace game
