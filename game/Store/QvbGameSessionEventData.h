// Analytics record of a game session ("GameSessionEvent"): where the player got to and the running
// totals; once the session is ended also the end time, the reason and the date breakdown of both ends.
#pragma once

#include "game/Store/QvbBaseData.h"

#include "engine/json/DateTime.h"

#include <optional>
#include <string>

namespace game {

class QvbGameSessionEventData : public QvbBaseData {
  public:
    // Stamps the start with the current UTC time and the real time since the app started.
    explicit QvbGameSessionEventData(std::string sessionId);

    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::GameSessionEvent; }
    [[nodiscard]] engine::json::Json ToDictionary() const override;

    void UpdateTotalPlayTime(int playTimeSeconds) { TotalPlayTimeSeconds = playTimeSeconds; }
    void EndSession(const std::string& reason);

    std::string SessionId;
    engine::DateTime SessionStartTime;
    std::optional<engine::DateTime> SessionEndTime;
    double SessionStartRealtime = 0.0;
    std::optional<std::string> LastPackageId;
    int LastChapterId = 0;
    int LastSectionId = 0;
    int TotalPlayTimeSeconds = 0;
    int ChaptersCompleted = 0;
    int ChaptersAttempted = 0;
    int TotalScore = 0;
    int TotalStarsEarned = 0;
    std::optional<std::string> ExitReason;
};

// Analytics record of an image pack's completion ("PackageCompletionEvent"); nothing sends it yet.
class QvbPackageCompletionEventData : public QvbBaseData {
  public:
    explicit QvbPackageCompletionEventData(std::string packageId) : PackageId(std::move(packageId)) {}

    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::PackageCompletionEvent; }
    [[nodiscard]] engine::json::Json ToDictionary() const override;

    std::string PackageId;
    int TotalChapters = 0;
    int CompletedChapters = 0;
    int TotalLevels = 0;
    int CompletedLevels = 0;
    int TotalStars = 0;
    int StarsEarned = 0;
    engine::DateTime FirstPlayTime;
    engine::DateTime CompletionTime;
    bool IsFullyCompleted = false;
};

}  // namespace game
